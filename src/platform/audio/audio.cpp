/*
 * Implements the recording player, whose play and stop calls go through Record into one bounded
 * list, and the choice of the current player. Audio::Player returns the shared recorder while no
 * other player is set.
 */
#include "platform/audio/audio.h"

#include <cmath>
#include <utility>

namespace platform {

void RecordingAudioPlayer::Record(Request request) {
  ++totalRequests;
  if (maxRequests > 0 && requests.size() >= maxRequests) {
    // At the default limit of 4096, the next request first erases the oldest 2049 and keeps 2047.
    // The added 1 makes sure that even a list of one shrinks. A maxRequests of 0 means no limit.
    requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(requests.size() / 2 + 1));
  }
  requests.push_back(std::move(request));
}

void RecordingAudioPlayer::PlayOneShot(const AudioClip& clip, float pitch, AudioTrack track) {
  Record({Kind::OneShot, clip.name, pitch, track, false, 0});
}

void RecordingAudioPlayer::PlayLooped(const AudioClip& clip, float pitch, float duration, AudioTrack track) {
  Record({Kind::Looped, clip.name, pitch, track, true, duration});
}

void RecordingAudioPlayer::PlayMusic(const AudioClip& clip, bool loop) {
  Record({Kind::Music, clip.name, 1, AudioTrack::Music, loop, 0});
}

void RecordingAudioPlayer::StopMusic() { Record({Kind::StopMusic, "", 1, AudioTrack::Music, false, 0}); }

void RecordingAudioPlayer::SetVolume(AudioTrack track, float v) {
  // NaN fails both range comparisons and would pass through unchanged, so it is tested first.
  volume[Index(track)] = std::isnan(v) ? 0.0f : (v < 0 ? 0.0f : (v > 1 ? 1.0f : v));
}

void RecordingAudioPlayer::SetMute(AudioTrack track, bool mute) { muted[Index(track)] = mute; }

void RecordingAudioPlayer::Clear() {
  requests.clear();
  totalRequests = 0;
}

namespace {
AudioPlayer* g_player = nullptr;
}  // namespace

RecordingAudioPlayer& Audio::Recorder() {
  static RecordingAudioPlayer recorder;
  return recorder;
}

AudioPlayer& Audio::Player() { return g_player ? *g_player : Recorder(); }

void Audio::SetPlayer(AudioPlayer* player) { g_player = player; }

}  // namespace platform
