#pragma once
// SoundLibrary: the game's sounds as synthesiser parameters, read from content/sounds.json, one
// entry per clip name: an effect ("layers") or a looping tune ("tune"). Installed as the clip
// source, it makes every named clip that has no readable recorded file under assets/sounds/ (a
// recorded <name>.wav, dropped in, wins over the entry of the same name).
//
// The file: {"sounds": {"<name>": {...}, ...}}. A mistake (unknown field, missing field, bad
// waveform, negative duration, a note that does not parse, a sound past the limits on its length,
// notes and releases that keep rendering cheap) is reported with the file, the JSON path and what
// was expected; the sound it belongs to is left out, the others load.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_database.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

class SoundLibrary : public platform::AudioClipSource {
 public:
  static constexpr const char* kFileName = "sounds.json";

  struct LoadResult {
    std::unique_ptr<SoundLibrary> library;  // never null: the sounds that loaded
    std::vector<ContentError> errors;
    bool ok() const { return errors.empty(); }
    std::vector<std::string> ErrorMessages() const;
  };

  // `contentDir`/sounds.json; no file is an empty library without errors. Never logs.
  static LoadResult Load(const std::filesystem::path& contentDir);
  // The same from a file's text; `fileName` is what the messages call it.
  static LoadResult Parse(const std::string& text, const std::string& fileName = kFileName);

  // The shipped library (platform::Assets::Path("content")), loaded on first use; each error is
  // logged with Debug::LogError.
  static SoundLibrary& Instance();
  // Makes the shipped library AudioClip's source. It already is from start-up on (set during the
  // static initialisation of sound_library.cpp); calling this again puts it back after someone set
  // another source. Cheap: the file is read the first time a clip without a recorded file is asked
  // for, once per data root.
  static void InstallClipSource();

  bool Defines(std::string_view name) const;
  bool Defines(std::string_view name, double& lengthSeconds) const override;
  // Empty for a name it does not define.
  std::vector<float> Render(std::string_view name) const override;
  // Every defined name, sorted.
  std::vector<std::string> Names() const;
  // Null when the name is not an effect (or not a tune).
  const platform::SynthEffect* FindEffect(std::string_view name) const;
  const platform::SynthTune* FindTune(std::string_view name) const;

 private:
  friend class SoundReader;
  struct Sound {
    bool isTune = false;
    platform::SynthEffect effect;
    platform::SynthTune tune;
  };
  std::map<std::string, Sound, std::less<>> sounds_;
};
