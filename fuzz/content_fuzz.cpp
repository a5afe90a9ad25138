// The content loaders on one file at a time. The first byte picks the file (A, B, C, ... in the
// order of kFiles); the rest is written over that file in a scratch copy of the shipped content,
// which is then loaded whole, so references into the other files resolve as in the game. The copy
// keeps the first few records of each list at the top of a file and one world (the whole
// content takes a tenth of a second to load under the sanitizers). The sound file goes through its own parser and every
// parsed sound is rendered.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/chest_data.h"
#include "content/content_database.h"
#include "content/level_data_scriptable.h"
#include "content/sound_library.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "fuzz_support.h"
#include "platform/core/assets.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFiles[] = {
    "enemies.json",   "towers.json",   "cards/towers.json",  "cards/passives.json", "talents.json", "powers.json",
    "items.json",     "chests.json",   "worlds/world1.json", "daily_rewards.json",  "offers.json",  "quick_shops.json",
    "tutorials.json", "settings.json", "battlefield.json",   "sounds.json",
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];
constexpr size_t kRecordsKept = 4;

struct Scratch {
  fs::path dir;
  std::map<std::string, std::string> original;  // file name → shipped text, put back after each input
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

Scratch& Setup() {
  static Scratch scratch = [] {
    fuzz::QuietLog();
    Scratch s;
    s.dir = fuzz::ScratchDir() / "content";
    fs::copy(platform::Assets::Path("content"), s.dir, fs::copy_options::recursive);
    // One world is enough to resolve against; the others would only slow every load.
    for (const auto& entry : fs::directory_iterator(s.dir / "worlds"))
      if (entry.path().filename() != "world1.json") fs::remove(entry.path());
    for (const char* name : kFiles) {
      nlohmann::json j = nlohmann::json::parse(ReadFile(s.dir / name));
      for (auto& [key, value] : j.items())
        if (value.is_array() && value.size() > kRecordsKept) value.erase(value.begin() + kRecordsKept, value.end());
      s.original[name] = j.dump();
      WriteFile(s.dir / name, s.original[name]);
    }
    return s;
  }();
  return scratch;
}

template <class T>
bool NoNulls(const std::vector<T*>& list) {
  for (T* p : list)
    if (!p) return false;
  return true;
}

// The database's promise after any load: its lists hold no nulls.
void CheckLists(const ContentDatabase& db) {
  FUZZ_CHECK(NoNulls(db.worlds) && NoNulls(db.levels) && NoNulls(db.enemies) && NoNulls(db.towers));
  FUZZ_CHECK(NoNulls(db.towerCards) && NoNulls(db.passiveCards) && NoNulls(db.powers) && NoNulls(db.talents));
  FUZZ_CHECK(NoNulls(db.smallTalents) && NoNulls(db.bigTalents) && NoNulls(db.items) && NoNulls(db.chests));
  FUZZ_CHECK(NoNulls(db.offers) && NoNulls(db.shop.offers));
  for (const LevelDataScriptable* level : db.levels)
    for (const Wave& wave : level->waves) FUZZ_CHECK(NoNulls(wave.enemies));
  for (const ChestData* chest : db.chests) FUZZ_CHECK(NoNulls(chest->possibleRewards));
  for (const WorldDataScriptable* world : db.worlds) FUZZ_CHECK(NoNulls(world->levels));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scratch& s = Setup();
  if (size == 0) return 0;
  const std::string name = kFiles[static_cast<uint8_t>(data[0] - 'A') % kFileCount];
  const std::string text(fuzz::Text(data + 1, size - 1));

  if (name == SoundLibrary::kFileName) {
    SoundLibrary::LoadResult sounds = SoundLibrary::Parse(text);
    for (const std::string& sound : sounds.library->Names()) sounds.library->Render(sound);
    return 0;
  }
  WriteFile(s.dir / name, text);
  ContentDatabase::LoadResult result = ContentDatabase::Load(s.dir);
  CheckLists(*result.content);
  for (const ContentError& e : result.errors) FUZZ_CHECK(!e.message.empty() && !e.file.empty());
  WriteFile(s.dir / name, s.original[name]);
  return 0;
}
