#include <SDL.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/core/debug.h"

namespace platform {
namespace {

// SDL_AudioCVT converts a whole buffer in place and needs no audio device or subsystem, so clips
// load the same headless. (SDL 2.26 loses the last resampler block of a flushed SDL_AudioStream.)
bool ConvertToMixerFormat(const SDL_AudioSpec& wavFormat, const Uint8* data, Uint32 length, std::vector<float>& out,
                          std::string& error) {
  SDL_AudioCVT cvt;
  int needed = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                                 AudioClip::kChannels, AudioClip::kSampleRate);
  if (needed < 0) {
    error = SDL_GetError();
    return false;
  }
  // Whole source frames only; a torn last frame would shift the channels.
  const Uint32 frameBytes = static_cast<Uint32>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels);
  if (frameBytes == 0) {
    error = "no channels";
    return false;
  }
  length -= length % frameBytes;
  if (length == 0) return true;  // the caller reports the empty clip
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(buffer.data(), data, length);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (needed > 0 && SDL_ConvertAudio(&cvt) != 0) {
    error = SDL_GetError();
    return false;
  }
  const std::size_t bytes = needed > 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;
  const std::size_t samples = bytes / sizeof(float);
  out.resize(samples - samples % AudioClip::kChannels);
  std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
  return true;
}

std::mutex g_clipsMutex;
const AudioClipSource* g_source = nullptr;

// Failed names map to nullptr so that the error is logged once and the file is not read again.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Clips() {
  static auto* clips = new std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>();
  return *clips;
}

}  // namespace

AudioClip AudioClip::FromSamples(std::string name, std::vector<float> interleavedStereo) {
  interleavedStereo.resize(interleavedStereo.size() - interleavedStereo.size() % kChannels);
  AudioClip clip;
  clip.name = std::move(name);
  clip.length = static_cast<float>(static_cast<double>(interleavedStereo.size() / kChannels) / kSampleRate);
  clip.samples = std::make_shared<const std::vector<float>>(std::move(interleavedStereo));
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
  const std::string fileText = file.string();
  SDL_RWops* rw = SDL_RWFromFile(fileText.c_str(), "rb");
  if (!rw) {
    Debug::LogError("AudioClip: cannot open sound file \"" + fileText + "\": " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec wavFormat;
  std::memset(&wavFormat, 0, sizeof wavFormat);
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &length)) {
    Debug::LogError("AudioClip: sound file \"" + fileText + "\" is not a readable WAV file: " + SDL_GetError());
    return nullptr;
  }
  std::vector<float> samples;
  std::string error;
  bool converted = ConvertToMixerFormat(wavFormat, data, length, samples, error);
  SDL_FreeWAV(data);
  if (!converted) {
    Debug::LogError("AudioClip: cannot convert sound file \"" + fileText + "\": " + error);
    return nullptr;
  }
  if (samples.empty()) {
    Debug::LogError("AudioClip: sound file \"" + fileText + "\" holds no samples");
    return nullptr;
  }
  return std::make_shared<const AudioClip>(FromSamples(std::move(name), std::move(samples)));
}

namespace {

// The source's sound of the name; null when the source has none (`defined` false) or when making it
// failed, which is logged: whatever goes wrong in the source (a refused render, out of memory) costs
// the game that sound, never the game.
std::shared_ptr<const AudioClip> MadeClip(const AudioClipSource& source, std::string_view name, bool& defined) {
  const std::string clipName(name);
  defined = false;
  try {
    double length = 0;
    if (!source.Defines(name, length)) return nullptr;
    defined = true;
    if (Application::isHeadless) return std::make_shared<const AudioClip>(clipName, static_cast<float>(length));
    std::vector<float> samples = source.Render(name);
    if (samples.size() < AudioClip::kChannels) {
      Debug::LogError("AudioClip: the sound \"" + clipName + "\" was made without samples; it plays as silence");
      return nullptr;
    }
    return std::make_shared<const AudioClip>(AudioClip::FromSamples(clipName, std::move(samples)));
  } catch (const std::exception& e) {
    defined = true;
    Debug::LogError("AudioClip: cannot make the sound \"" + clipName + "\": " + e.what() + "; it plays as silence");
    return nullptr;
  }
}

}  // namespace

const AudioClip* AudioClip::Load(std::string_view name) {
  std::lock_guard lock(g_clipsMutex);
  auto& clips = Clips();
  if (auto it = clips.find(name); it != clips.end()) return it->second.get();
  if (name.empty() || name.find("..") != std::string_view::npos) {
    Debug::LogError("AudioClip: invalid sound name \"" + std::string(name) + "\"");
    return nullptr;
  }
  const std::string relative = RelativePath(name);
  const std::filesystem::path file = Assets::Path(relative);
  std::error_code ec;
  const bool hasFile = std::filesystem::exists(file, ec);
  std::shared_ptr<const AudioClip> clip;
  if (hasFile) clip = LoadFile(file, std::string(name));
  // A file that cannot be read (its error logged) leaves the made sound of the name, if any.
  bool defined = false;
  if (!clip && g_source) {
    clip = MadeClip(*g_source, name, defined);
    if (hasFile && clip)
      Debug::Log("AudioClip: playing the made sound \"" + std::string(name) + "\" instead of " + relative);
  }
  if (!hasFile && !defined) {
    Debug::LogError("AudioClip: no sound \"" + std::string(name) + "\": no file " + relative +
                    (g_source ? " and no sound of that name in the clip source" : ""));
  }
  return clips.emplace(std::string(name), std::move(clip)).first->second.get();
}

void AudioClip::SetSource(const AudioClipSource* source) {
  std::lock_guard lock(g_clipsMutex);
  g_source = source;
}

const AudioClipSource* AudioClip::Source() {
  std::lock_guard lock(g_clipsMutex);
  return g_source;
}

}  // namespace platform
