// The bytes as a prefs.sqlite file: opened by the store, read, changed, saved, closed, then
// reopened to check that a save that reported success kept every value.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/storage/prefs.h"

namespace {

using platform::Prefs;

// Keys the game keeps, of each type, and one it never wrote.
constexpr const char* kKeys[] = {"gold",   "gems",     "lives", "LoseLifeOnLoad", "LivesTimer", "TodayOffer_3",
                                 "volume", "tutorial", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    fuzz::QuietLog();
    return fuzz::ScratchDir() / "prefs";
  }();
  fuzz::EmptyDir(dir);
  const std::string path = (dir / "prefs.sqlite").string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  Prefs::OpenFile(path);
  for (const char* key : kKeys) {
    Prefs::GetInt(key);
    Prefs::GetFloat(key);
    Prefs::GetString(key);
  }
  const int gold = Prefs::GetInt("gold", 0);
  Prefs::SetInt("gold", gold == 1 ? 2 : 1);
  Prefs::SetFloat("volume", 0.5f);
  Prefs::SetString("fuzz", std::string(fuzz::Text(data, size < 64 ? size : 64)));
  Prefs::DeleteKey("gems");
  const bool saved = Prefs::Save();
  Prefs::Close();

  if (saved) {
    // What a successful save wrote must read back.
    Prefs::OpenFile(path);
    FUZZ_CHECK(Prefs::GetInt("gold", 0) == (gold == 1 ? 2 : 1));
    FUZZ_CHECK(Prefs::GetFloat("volume", 0) == 0.5f);
    FUZZ_CHECK(Prefs::GetString("fuzz") == fuzz::Text(data, size < 64 ? size : 64));
    FUZZ_CHECK(!Prefs::HasKey("gems"));
    Prefs::Close();
  }
  return 0;
}
