/*
 * Connects a Mixer to an SDL output device. Play and stop calls on the main thread go into the
 * mixer's queue, and SDL pulls sound by running Callback on its own audio thread, which calls Mix.
 * Open starts the subsystem if necessary, then the device; Close undoes this in reverse and
 * empties the mixer. While the device is open only the callback may run Mix, and Close calls it
 * directly only after the device has gone.
 */
#include "platform/audio/sdl_audio_player.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/core/debug.h"

namespace platform {

SdlAudioPlayer::SdlAudioPlayer() : mixer_(std::make_unique<Mixer>()) {}

// The identity test leaves another player in place if one has been set since.
SdlAudioPlayer::~SdlAudioPlayer() {
  if (&Audio::Player() == this) Audio::SetPlayer(nullptr);
  Close();
}

bool SdlAudioPlayer::Open() {
  if (device_ != 0) return true;
  // The subsystem may already be running for someone else; ownsSubsystem_ records that it was
  // started here, so that Close shuts down only what Open started.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Debug::LogWarning(std::string("Audio: no audio output (") + SDL_GetError() + "); sound is off");
      return false;
    }
    ownsSubsystem_ = true;
  }
  SDL_AudioSpec want;
  std::memset(&want, 0, sizeof want);
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioClip::kChannels;
  want.samples = 1024;
  want.callback = &SdlAudioPlayer::Callback;
  want.userdata = this;
  SDL_AudioSpec have;
  // No allowed changes: SDL converts to whatever the hardware takes, so the mixer always sees
  // its own format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Debug::LogWarning(std::string("Audio: cannot open the audio device (") + SDL_GetError() + "); sound is off");
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
  }
  // SDL opens a device paused; the callback starts running only from here.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioPlayer::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // returns after any running callback
    device_ = 0;
    // Drop the voices now, on this thread, so nothing sounds again on the next Open.
    mixer_->StopAll();
    // One frame is enough, as Mix drains the whole queue whatever the frame count, but zero would
    // make it return before doing so.
    float scratch[2 * AudioClip::kChannels];
    mixer_->Mix(scratch, 1);
  }
  if (ownsSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
  }
  if (&Audio::Player() == this) Audio::SetPlayer(nullptr);
}

// SDL gives the size in bytes while Mix wants frames: at 8 bytes per stereo float frame, 8192
// bytes are 1024 frames.
void SdlAudioPlayer::Callback(void* self, uint8_t* stream, int bytes) {
  auto* player = static_cast<SdlAudioPlayer*>(self);
  player->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * AudioClip::kChannels));
}

void SdlAudioPlayer::PlayOneShot(const AudioClip& clip, float pitch, AudioTrack track) {
  // With no callback to drain it, the queue would fill up while closed and its old requests would
  // all start at the next Open.
  if (IsOpen()) mixer_->PlayOneShot(clip, pitch, track);
}

void SdlAudioPlayer::PlayLooped(const AudioClip& clip, float pitch, float duration, AudioTrack track) {
  if (IsOpen()) mixer_->PlayLooped(clip, pitch, duration, track);
}

void SdlAudioPlayer::PlayMusic(const AudioClip& clip, bool loop) {
  if (IsOpen()) mixer_->PlayMusic(clip, loop);
}

void SdlAudioPlayer::StopMusic() {
  if (IsOpen()) mixer_->StopMusic();
}

// Needs no open device: the mixer exists from construction and keeps the value for later Mix
// calls, without using the queue.
void SdlAudioPlayer::SetVolume(AudioTrack track, float volume) { mixer_->SetVolume(track, volume); }

void SdlAudioPlayer::SetMute(AudioTrack track, bool mute) { mixer_->SetMute(track, mute); }

}  // namespace platform
