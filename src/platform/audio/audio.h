#pragma once
// Sound playback: a music track and a sound-effect track, each with volume and mute; one-shot
// effects with pitch, looped effects for a duration. Game code talks to Audio::Player(); the
// process starts with a RecordingAudioPlayer (plays nothing, remembers every request), and the
// SDL driver plugs its mixer in with Audio::SetPlayer. Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class AudioClipSource;

// A sound by name. Clips made by hand (tests, tools) have no samples and play as silence; clips
// from Load carry their samples in the mixer format (interleaved float32 stereo at
// kSampleRate), shared and immutable so that a voice may read them while the clip is copied.
struct AudioClip {
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  AudioClip() = default;
  // AudioClip{"theme", 60}: a named clip of that length without samples.
  AudioClip(std::string name, float length = 0, std::shared_ptr<const std::vector<float>> samples = nullptr)
      : name(std::move(name)), length(length), samples(std::move(samples)) {}

  std::string name;
  float length = 0;  // seconds
  std::shared_ptr<const std::vector<float>> samples;

  // Frames of sample data (0 without samples).
  std::size_t FrameCount() const { return samples ? samples->size() / kChannels : 0; }

  // assets/sounds/<name>.wav, decoded and converted once and kept for the life of the process;
  // the pointer stays valid. Without that file, the clip source's sound of the name (a recorded
  // file dropped in therefore replaces a made one): rendered once in a window run; a headless run
  // (which plays nothing) gets the name and length without samples. Neither a file nor a source's
  // sound logs an error naming the file (once) and gives nullptr, which the sound shortcuts
  // treat as "play nothing". An unreadable file is logged and the source's sound of the name plays
  // instead, if there is one; a source that fails to render is logged and gives silence. An empty
  // name or one holding ".." is refused with an error.
  static const AudioClip* Load(std::string_view name);
  // The source Load asks for names without a file; nullptr: none. The caller keeps it alive
  // while it is set. Clips already loaded stay as they are.
  static void SetSource(const AudioClipSource* source);
  static const AudioClipSource* Source();
  // The file Load reads for `name`, relative to the data root ("assets/sounds/<name>.wav").
  static std::string RelativePath(std::string_view name) { return "assets/sounds/" + std::string(name) + ".wav"; }
  // Decodes a WAV file without caching; nullptr with a logged error naming the file on failure.
  static std::shared_ptr<const AudioClip> LoadFile(const std::filesystem::path& file, std::string name);
  // A clip over samples already in the mixer format (interleaved stereo at kSampleRate); an odd
  // trailing sample is dropped.
  static AudioClip FromSamples(std::string name, std::vector<float> interleavedStereo);
};

// Sounds that code makes rather than files hold (the game's synthesiser over its content).
class AudioClipSource {
 public:
  virtual ~AudioClipSource() = default;
  // True with the clip's length in seconds when the source makes a sound of that name.
  virtual bool Defines(std::string_view name, double& lengthSeconds) const = 0;
  // The samples of a defined name: interleaved stereo at AudioClip::kSampleRate.
  virtual std::vector<float> Render(std::string_view name) const = 0;
};

enum class AudioTrack { Music, SFX };

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  // Plays the clip once; the source is not reused for another clip before this one has finished.
  virtual void PlayOneShot(const AudioClip& clip, float pitch, AudioTrack track) = 0;
  // Plays the clip repeatedly for `duration` seconds of real time.
  virtual void PlayLooped(const AudioClip& clip, float pitch, float duration, AudioTrack track) = 0;
  // Replaces whatever music is playing.
  virtual void PlayMusic(const AudioClip& clip, bool loop) = 0;
  virtual void StopMusic() = 0;
  // Volume is clamped to 0..1.
  virtual void SetVolume(AudioTrack track, float volume) = 0;
  virtual void SetMute(AudioTrack track, bool mute) = 0;
};

// The headless player: plays nothing and keeps what it was asked to do for tests and tools.
class RecordingAudioPlayer : public AudioPlayer {
 public:
  enum class Kind { OneShot, Looped, Music, StopMusic };
  struct Request {
    Kind kind = Kind::OneShot;
    std::string clipName;  // empty for StopMusic
    float pitch = 1;
    AudioTrack track = AudioTrack::SFX;
    bool looped = false;
    float duration = 0;  // Looped: the requested duration; otherwise 0
  };

  // Oldest first. Bounded: past maxRequests the older half is dropped, so a long headless run
  // does not grow without end.
  std::vector<Request> requests;
  std::size_t maxRequests = 4096;
  uint64_t totalRequests = 0;  // every request since construction or Clear, dropped ones included

  void PlayOneShot(const AudioClip& clip, float pitch, AudioTrack track) override;
  void PlayLooped(const AudioClip& clip, float pitch, float duration, AudioTrack track) override;
  void PlayMusic(const AudioClip& clip, bool loop) override;
  void StopMusic() override;
  void SetVolume(AudioTrack track, float volume) override;
  void SetMute(AudioTrack track, bool mute) override;

  float GetVolume(AudioTrack track) const { return volume[Index(track)]; }
  bool IsMuted(AudioTrack track) const { return muted[Index(track)]; }
  // Forgets the requests; volume and mute stay.
  void Clear();

 private:
  static std::size_t Index(AudioTrack track) { return track == AudioTrack::Music ? 0 : 1; }
  void Record(Request request);

  float volume[2] = {1, 1};
  bool muted[2] = {false, false};
};

class Audio {
 public:
  // Never null: the process-wide recorder unless another player has been set.
  static AudioPlayer& Player();
  // nullptr restores the recorder. The caller keeps `player` alive while it is set.
  static void SetPlayer(AudioPlayer* player);
  // The process-wide recorder, whether or not it is the current player.
  static RecordingAudioPlayer& Recorder();
};

}  // namespace platform
