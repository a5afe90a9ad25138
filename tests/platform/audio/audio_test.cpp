/*
 * Checks the process-wide current audio player and the player that only records requests. One test
 * installs a local player, sends a request through the shared access point and puts the default
 * back; the others drive a recorder directly and read its request list and settings.
 */
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

namespace {

using platform::Audio;
using platform::AudioClip;
using platform::AudioTrack;
using platform::RecordingAudioPlayer;

TEST(AudioTest, RecorderIsTheDefaultAndNullRestoresIt) {
  EXPECT_EQ(&Audio::Player(), &Audio::Recorder());
  RecordingAudioPlayer other;
  Audio::SetPlayer(&other);
  EXPECT_EQ(&Audio::Player(), &other);
  Audio::Player().PlayMusic(AudioClip{"theme", 60}, true);
  EXPECT_EQ(other.requests.size(), 1u);
  // The slot refers to a local object, so it must be reset before the test returns or later users
  // would reach a destroyed player.
  Audio::SetPlayer(nullptr);
  EXPECT_EQ(&Audio::Player(), &Audio::Recorder());
}

TEST(AudioTest, RecordsMusicRequestsAndTrackSettings) {
  RecordingAudioPlayer player;
  player.PlayMusic(AudioClip{"theme", 60}, true);
  player.StopMusic();
  ASSERT_EQ(player.requests.size(), 2u);
  EXPECT_EQ(player.requests[0].kind, RecordingAudioPlayer::Kind::Music);
  EXPECT_EQ(player.requests[0].track, AudioTrack::Music);
  EXPECT_TRUE(player.requests[0].looped);
  EXPECT_EQ(player.requests[1].kind, RecordingAudioPlayer::Kind::StopMusic);

  // Volumes are capped at 1, so 1.7 reads back as exactly 1.
  player.SetVolume(AudioTrack::Music, 1.7f);
  player.SetVolume(AudioTrack::SFX, 0.25f);
  player.SetMute(AudioTrack::SFX, true);
  EXPECT_EQ(player.GetVolume(AudioTrack::Music), 1.0f);
  EXPECT_EQ(player.GetVolume(AudioTrack::SFX), 0.25f);
  EXPECT_TRUE(player.IsMuted(AudioTrack::SFX));
  EXPECT_FALSE(player.IsMuted(AudioTrack::Music));
}

TEST(AudioTest, RequestListStaysBoundedAndKeepsTheNewest) {
  RecordingAudioPlayer player;
  player.maxRequests = 8;
  for (int i = 0; i < 100; ++i) player.PlayOneShot(AudioClip{std::to_string(i), 0}, 1, AudioTrack::SFX);
  EXPECT_LE(player.requests.size(), 8u);
  // The total also counts requests already dropped from the bounded list.
  EXPECT_EQ(player.totalRequests, 100u);
  EXPECT_EQ(player.requests.back().clipName, "99");
  EXPECT_EQ(player.requests[player.requests.size() - 2].clipName, "98");
}

}  // namespace
