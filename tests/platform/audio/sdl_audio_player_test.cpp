#include "platform/audio/sdl_audio_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "support/test_world.h"

namespace {

using platform::Audio;
using platform::AudioClip;
using platform::AudioTrack;
using platform::SdlAudioPlayer;

// Picks SDL's audio driver for one test and puts the previous choice back.
class AudioDriverEnv {
 public:
  explicit AudioDriverEnv(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverEnv() {
    if (old_) {
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(SdlAudioPlayerTest, NoDeviceGivesFalseAndAWarning) {
  AudioDriverEnv env("no_such_audio_driver");
  wktest::LogCapture log;
  SdlAudioPlayer player;
  EXPECT_FALSE(player.Open());
  EXPECT_FALSE(player.IsOpen());
  EXPECT_EQ(log.Count(platform::LogType::Warning), 1u);
  EXPECT_EQ(&Audio::Player(), &Audio::Recorder());
  // Closed, it takes requests without playing them and keeps the settings.
  player.PlayOneShot(AudioClip::FromSamples("x", std::vector<float>(20, 0.5f)), 1, AudioTrack::SFX);
  player.SetVolume(AudioTrack::Music, 0.3f);
  EXPECT_FLOAT_EQ(player.mixer().GetVolume(AudioTrack::Music), 0.3f);
  EXPECT_EQ(player.mixer().RetainedBufferCount(), 0u);
}

TEST(SdlAudioPlayerTest, OpensOnTheDummyDriverAndClosingRestoresTheRecorder) {
  AudioDriverEnv env("dummy");
  const AudioClip click = AudioClip::FromSamples("click", std::vector<float>(2 * 480, 0.25f));
  const AudioClip music = AudioClip::FromSamples("music", std::vector<float>(2 * 4800, 0.1f));
  {
    SdlAudioPlayer player;
    ASSERT_TRUE(player.Open());
    EXPECT_TRUE(player.Open());  // a second Open keeps the device
    Audio::SetPlayer(&player);
    Audio::Player().PlayOneShot(click, 1, AudioTrack::SFX);
    Audio::Player().PlayMusic(music, true);
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(&Audio::Player(), &Audio::Recorder());
    EXPECT_EQ(player.mixer().RetainedBufferCount(), 0u);  // closing drops every voice

    ASSERT_TRUE(player.Open());  // and it can open again
    Audio::SetPlayer(&player);
  }
  EXPECT_EQ(&Audio::Player(), &Audio::Recorder());  // destroyed while current
}

}  // namespace
