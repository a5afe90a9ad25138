#include "screens/effects/sound_manager.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "support/test_world.h"

namespace {

using platform::AudioTrack;

class SoundManagerTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    // The recorder's volume and mute outlive a test; each starts from a plain, audible player.
    for (AudioTrack t : {AudioTrack::Music, AudioTrack::SFX}) {
      recorder().SetMute(t, false);
      recorder().SetVolume(t, 1);
    }
    manager = platform::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  }
  void TearDown() override { SetUp(); }
  static platform::RecordingAudioPlayer& recorder() { return platform::Audio::Recorder(); }
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, IsFoundAndSurvivesSceneLoads) {
  EXPECT_EQ(SoundManager::Instance(), manager);
  EXPECT_EQ(manager->gameObject()->scene(), &platform::SceneManager::PersistentScene());
}

// A mute outweighs a lower; lifting the mute leaves the lower in force until it is lifted too.
TEST_F(SoundManagerTest, MuteHoldsOverALowerAndTheLowerOutlastsIt) {
  manager->MuteMusic("settings");
  manager->LowerMusic("chest-1");
  EXPECT_TRUE(recorder().IsMuted(AudioTrack::Music));

  manager->RestoreMusic("settings");
  EXPECT_FALSE(recorder().IsMuted(AudioTrack::Music));
  EXPECT_FLOAT_EQ(recorder().GetVolume(AudioTrack::Music), SoundManager::kLoweredVolume);

  manager->RestoreMusic("chest-1");
  EXPECT_FLOAT_EQ(recorder().GetVolume(AudioTrack::Music), 1);
  EXPECT_TRUE(manager->reasonsForMuteMusic.empty());
  EXPECT_TRUE(manager->reasonsForLowerMusic.empty());
  // The other channel was never touched.
  EXPECT_FALSE(recorder().IsMuted(AudioTrack::SFX));
}

// Reasons are a set per list, and a restore clears a reason from both lists of its channel.
TEST_F(SoundManagerTest, ReasonsAreKeptOnceAndRestoreClearsBothListsOfTheChannel) {
  manager->MuteSFX("settings");
  manager->MuteSFX("settings");
  manager->LowerSFX("settings");
  EXPECT_EQ(manager->reasonsForMuteSFX.size(), 1u);
  EXPECT_TRUE(recorder().IsMuted(AudioTrack::SFX));

  manager->RestoreSFX("settings");
  EXPECT_TRUE(manager->reasonsForMuteSFX.empty());
  EXPECT_TRUE(manager->reasonsForLowerSFX.empty());
  EXPECT_FALSE(recorder().IsMuted(AudioTrack::SFX));
  EXPECT_FLOAT_EQ(recorder().GetVolume(AudioTrack::SFX), 1);
}

// Restoring an unknown reason changes no list but still writes the channel's state, so a volume
// set behind the manager's back is put right.
TEST_F(SoundManagerTest, RestoringAnUnknownReasonReappliesTheChannel) {
  manager->LowerMusic("chest-2");
  recorder().SetVolume(AudioTrack::Music, 0.6f);
  recorder().SetMute(AudioTrack::Music, true);
  manager->RestoreMusic("never-added");
  EXPECT_EQ(manager->reasonsForLowerMusic, std::vector<std::string>{"chest-2"});
  EXPECT_FALSE(recorder().IsMuted(AudioTrack::Music));
  EXPECT_FLOAT_EQ(recorder().GetVolume(AudioTrack::Music), SoundManager::kLoweredVolume);
}

// Going back to the menu lifts the end-of-battle mute, and only that one; other scenes lift none.
TEST_F(SoundManagerTest, LoadingTheMenuLiftsOnlyTheEndOfBattleMute) {
  platform::SceneManager::RegisterScene("MenuScene", [](platform::Scene&) {});
  platform::SceneManager::RegisterScene("OtherScene", [](platform::Scene&) {});
  manager->MuteMusic("EOG");
  platform::SceneManager::LoadScene("OtherScene");
  EXPECT_TRUE(recorder().IsMuted(AudioTrack::Music));

  manager->MuteMusic("settings");
  platform::SceneManager::LoadScene("MenuScene");
  EXPECT_EQ(manager->reasonsForMuteMusic, std::vector<std::string>{"settings"});
  EXPECT_TRUE(recorder().IsMuted(AudioTrack::Music));

  manager->RestoreMusic("settings");
  manager->MuteMusic("EOG");
  platform::SceneManager::LoadScene("MenuScene");
  EXPECT_FALSE(recorder().IsMuted(AudioTrack::Music));
}

// A destroyed manager no longer listens to scene loads.
TEST_F(SoundManagerTest, ADestroyedManagerStopsListening) {
  platform::SceneManager::RegisterScene("MenuScene", [](platform::Scene&) {});
  manager->MuteMusic("EOG");
  platform::Destroy(manager->gameObject());
  world.StepFrame();
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  platform::SceneManager::LoadScene("MenuScene");  // would crash on a dangling listener
  EXPECT_TRUE(recorder().IsMuted(AudioTrack::Music));
}

}  // namespace
