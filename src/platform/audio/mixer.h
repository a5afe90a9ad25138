#pragma once
// The software mixer under the SDL device: up to maxVoices effect voices and one music voice, each
// resampled by linear interpolation at pitch × the clip rate, summed per track with the track's
// volume and mute into interleaved float32 stereo at AudioClip::kSampleRate.
//
// Threads: the Play/Stop/Set calls belong to one game thread (the main thread); Mix belongs to one
// audio thread (the device callback, or the test itself). Play and stop requests cross over a
// fixed single-producer single-consumer ring; volume and mute are atomics read at every Mix.
// Mix never allocates, frees or locks. Sample buffers stay alive while a voice reads them: the
// game side holds a reference per request and drops it when the audio side reports the voice
// ended (over a second ring sized so that it cannot overflow).
//
// A muted track keeps playing silently, so unmuting resumes where the sound would be. A full voice
// table steals the oldest effect-track voice (the oldest voice if none is on the effect track).
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"

namespace platform {

class Mixer {
 public:
  static constexpr int kDefaultMaxVoices = 32;

  explicit Mixer(int maxVoices = kDefaultMaxVoices);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Game thread. A clip without samples plays nothing; a pitch or duration that is not a positive
  // finite number logs an error and plays nothing.
  void PlayOneShot(const AudioClip& clip, float pitch, AudioTrack track);
  void PlayLooped(const AudioClip& clip, float pitch, float duration, AudioTrack track);
  void PlayMusic(const AudioClip& clip, bool loop);
  void StopMusic();
  // Stops every effect voice and the music.
  void StopAll();
  // Clamped to 0..1; NaN counts as 0.
  void SetVolume(AudioTrack track, float volume);
  void SetMute(AudioTrack track, bool mute);
  float GetVolume(AudioTrack track) const { return volume_[Index(track)].load(std::memory_order_relaxed); }
  bool IsMuted(AudioTrack track) const { return muted_[Index(track)].load(std::memory_order_relaxed); }
  // Sample buffers referenced by requests whose voices have not been reported ended yet.
  std::size_t RetainedBufferCount();

  // Audio thread: writes `frames` interleaved stereo frames to `out` (overwrites, clamped to -1..1).
  void Mix(float* out, int frames);
  // Audio-thread state, for the thread that calls Mix (tests read it between Mix calls).
  int ActiveVoiceCount() const;
  bool MusicPlaying() const { return music_.active; }

  int maxVoices() const { return maxVoices_; }

 private:
  enum class Op : uint8_t { OneShot, Looped, Music, StopMusic, StopAll };
  struct Command {
    Op op = Op::OneShot;
    AudioTrack track = AudioTrack::SFX;
    bool loop = false;
    const std::vector<float>* buffer = nullptr;  // retirement key; data stays valid while retained
    const float* data = nullptr;
    int64_t frames = 0;
    double pitch = 1;
    int64_t durationFrames = -1;  // output frames for a timed loop; -1: until the clip or music ends
  };
  struct Voice {
    bool active = false;
    AudioTrack track = AudioTrack::SFX;
    bool loop = false;
    const std::vector<float>* buffer = nullptr;
    const float* data = nullptr;
    int64_t frames = 0;
    double position = 0;  // in source frames
    double step = 1;
    int64_t remaining = -1;
    uint64_t order = 0;
  };
  template <class T, std::size_t N>
  class Ring {  // single producer, single consumer; N is a power of two
   public:
    bool Push(const T& item);
    bool Pop(T& item);

   private:
    std::array<T, N> items_{};
    std::atomic<std::size_t> head_{0};  // next to pop
    std::atomic<std::size_t> tail_{0};  // next to push
  };
  static constexpr std::size_t kCommandCapacity = 1024;
  static constexpr std::size_t kRetireCapacity = 2048;  // > commands in flight + voices + music

  static std::size_t Index(AudioTrack track) { return track == AudioTrack::Music ? 0 : 1; }
  void Enqueue(const AudioClip& clip, Command command);
  void EnqueueControl(Op op);
  void CollectRetired();
  void Apply(const Command& command);  // audio thread
  void StartVoice(const Command& command);
  void Retire(Voice& voice);
  static bool MixVoice(Voice& voice, float* out, int frames, float gain);  // false when it ended

  int maxVoices_;
  std::atomic<float> volume_[2] = {1.0f, 1.0f};
  std::atomic<bool> muted_[2] = {false, false};
  Ring<Command, kCommandCapacity> commands_;
  Ring<const std::vector<float>*, kRetireCapacity> retired_;
  // Game thread: the buffers requests point to, with the number of requests not yet retired.
  struct Retained {
    std::shared_ptr<const std::vector<float>> buffer;
    int uses = 0;
  };
  std::unordered_map<const std::vector<float>*, Retained> retained_;
  bool overflowReported_ = false;
  // Audio thread.
  std::vector<Voice> voices_;  // sized once in the constructor
  Voice music_;
  uint64_t nextOrder_ = 0;
};

}  // namespace platform
