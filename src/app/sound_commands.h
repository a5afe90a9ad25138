#pragma once
// `wardkeep sounds --out DIR [NAME...]`: renders the sounds of content/sounds.json to WAV files
// (16-bit PCM stereo at the mixer rate), so that whoever tunes a sound can listen to it.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace wardkeep {

// Writes <outDir>/<name>.wav for each name (every sound of the library when `names` is empty),
// one line per file. A name the library does not define fails the command before anything is
// written, naming it; errors in the sounds file are printed and fail the command, and the sounds
// that loaded are still written. Returns 0 on success, 1 otherwise.
int RunSounds(std::ostream& out, std::ostream& err, const std::filesystem::path& outDir,
              const std::vector<std::string>& names, const std::filesystem::path& contentDir);

// 16-bit PCM WAV of interleaved stereo float samples (clamped to -1..1) at `rate`. False when the
// file cannot be written.
bool WriteStereoWav(const std::filesystem::path& file, const std::vector<float>& interleaved, int rate);

// Registers the `sounds` subcommand; it stores its exit code in `exitCode`.
void AddSoundCommands(CLI::App& app, int& exitCode);

}  // namespace wardkeep
