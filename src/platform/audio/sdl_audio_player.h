#pragma once
// The device player: a Mixer fed by the SDL audio device (float32 stereo at
// AudioClip::kSampleRate; SDL converts if the hardware differs). Main thread only, like every
// AudioPlayer. While closed, play requests are ignored and volume and mute are still kept.
//
// The window driver:
//   static SdlAudioPlayer player;
//   if (player.Open()) Audio::SetPlayer(&player);   // else the recorder stays
//   ... at shutdown: Audio::SetPlayer(nullptr); player.Close();
// Destroying or closing the current player puts the recorder back.
#include <cstdint>
#include <memory>

#include "platform/audio/audio.h"

namespace platform {

class Mixer;

class SdlAudioPlayer : public AudioPlayer {
 public:
  SdlAudioPlayer();
  ~SdlAudioPlayer() override;
  SdlAudioPlayer(const SdlAudioPlayer&) = delete;
  SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

  // Starts the audio subsystem if needed and opens the default output device. False, with a
  // logged warning naming the reason, when there is no usable device. Opening twice is a no-op.
  bool Open();
  // Stops the device (waits for a running callback) and silences every voice.
  void Close();
  bool IsOpen() const { return device_ != 0; }
  Mixer& mixer() { return *mixer_; }

  void PlayOneShot(const AudioClip& clip, float pitch, AudioTrack track) override;
  void PlayLooped(const AudioClip& clip, float pitch, float duration, AudioTrack track) override;
  void PlayMusic(const AudioClip& clip, bool loop) override;
  void StopMusic() override;
  void SetVolume(AudioTrack track, float volume) override;
  void SetMute(AudioTrack track, bool mute) override;

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);

  std::unique_ptr<Mixer> mixer_;
  uint32_t device_ = 0;
  bool ownsSubsystem_ = false;
};

}  // namespace platform
