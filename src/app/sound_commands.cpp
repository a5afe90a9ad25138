/*
 * Renders named sounds of the content library to 16-bit stereo WAV files from the command line.
 * The registered subcommand keeps its options in shared storage and, once parsed, runs the
 * renderer, which loads the library, checks the names, makes the folder and writes one file per
 * name. An unknown name or unusable folder ends the run before anything is written, while a load
 * error or a failed write sets the exit code to 1 and lets the run go on.
 */
#include "app/sound_commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <ostream>

#include "content/sound_library.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"

namespace wardkeep {
namespace {

// Low byte first, as WAV requires, whatever the host's byte order: 0x1234 goes out as 34 12.
void Put16(std::ofstream& out, uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool WriteStereoWav(const std::filesystem::path& file, const std::vector<float>& interleaved, int rate) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // Drops an odd last sample so the data holds whole left/right pairs: 5 floats give 4 samples and
  // 8 data bytes.
  const std::size_t samples = interleaved.size() - interleaved.size() % 2;
  const uint32_t dataBytes = static_cast<uint32_t>(samples * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte chunk header, so the 44 header bytes count as 36.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 2);
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate) * 4);
  Put16(out, 4);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (std::size_t i = 0; i < samples; ++i) {
    // Without the clamp, 2.0 would scale to 65534 and wrap to -2 in 16 bits.
    const float v = std::clamp(interleaved[i], -1.0f, 1.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
  }
  // Flushing first lets a write error still held in the buffer show in the result.
  out.flush();
  return static_cast<bool>(out);
}

int RunSounds(std::ostream& out, std::ostream& err, const std::filesystem::path& outDir,
              const std::vector<std::string>& names, const std::filesystem::path& contentDir) {
  SoundLibrary::LoadResult loaded = SoundLibrary::Load(contentDir);
  int code = 0;
  for (const std::string& message : loaded.ErrorMessages()) err << message << '\n';
  if (!loaded.ok()) code = 1;
  const SoundLibrary& library = *loaded.library;
  std::vector<std::string> wanted = names.empty() ? library.Names() : names;
  bool unknown = false;
  for (const std::string& name : wanted) {
    if (library.Defines(name)) continue;
    err << "sounds: no sound named \"" << name << "\" in " << (contentDir / SoundLibrary::kFileName).string()
        << (loaded.ok() ? "" : " (or it has errors, above)") << '\n';
    unknown = true;
  }
  // Checked after the loop, so one run reports every unknown name.
  if (unknown) return 1;
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (!std::filesystem::is_directory(outDir, ec)) {
    err << "sounds: cannot create the folder " << outDir.string() << '\n';
    return 1;
  }
  for (const std::string& name : wanted) {
    const std::vector<float> samples = library.Render(name);
    // A name with a folder in it ("ui/click") becomes a file name without one.
    std::string fileName = name;
    std::replace(fileName.begin(), fileName.end(), '/', '_');
    const std::filesystem::path file = outDir / (fileName + ".wav");
    if (!WriteStereoWav(file, samples, platform::AudioClip::kSampleRate)) {
      err << "sounds: cannot write " << file.string() << '\n';
      code = 1;
      continue;
    }
    const double seconds = static_cast<double>(samples.size() / 2) / platform::AudioClip::kSampleRate;
    out << "wrote " << file.string() << " (" << std::fixed << std::setprecision(2) << seconds << " s)";
    // With the error code passed in, a failed lookup counts as no file instead of throwing.
    if (std::filesystem::exists(platform::Assets::Path(platform::AudioClip::RelativePath(name)), ec))
      out << "; the game plays " << platform::AudioClip::RelativePath(name) << " instead";
    out << '\n';
  }
  return code;
}

void AddSoundCommands(CLI::App& app, int& exitCode) {
  CLI::App* sounds = app.add_subcommand("sounds", "Render the sounds of content/sounds.json to WAV files");
  // The callback runs during parsing, after this function has returned, so it shares ownership of
  // the option values; exitCode is held by reference and must outlive the parse.
  auto outDir = std::make_shared<std::string>();
  auto names = std::make_shared<std::vector<std::string>>();
  sounds->add_option("--out", *outDir, "Folder to write <name>.wav into")->required()->type_name("DIR");
  sounds->add_option("names", *names, "Clip names (all sounds when none)")->type_name("NAME");
  sounds->callback([&exitCode, outDir, names] {
    exitCode = RunSounds(std::cout, std::cerr, *outDir, *names, platform::Assets::Path("content"));
  });
}

}  // namespace wardkeep
