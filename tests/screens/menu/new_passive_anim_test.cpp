/*
 * Follows the unlock presentation of a passive skill from taps to saved unlock. TowersManager
 * starts the animation, taps open it, and the unlock is stored when the passive is revealed, not
 * when the opening begins. While the animation lives it holds a mute reason on the SoundManager,
 * which has to be gone however the animation ends: by a closing tap, by destruction or by
 * InstaFinish.
 */
#include "screens/menu/new_passive_anim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "content/passive_skill_card_data.h"
#include "platform/app/screen.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "progression/progression_fixture.h"
#include "progression/towers_manager.h"
#include "screens/chest/chest_feedback.h"
#include "screens/chest/chest_presentation.h"
#include "screens/effects/sound_manager.h"
#include "screens/menu/unlock_presentation_prefab.h"

namespace {

using platform::SceneManager;

class NewPassiveAnimTest : public wktest::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    platform::Screen::SetSize(1080, 1920);
    sound = platform::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    // The manager keeps pointers to these elements; a deque does not move its elements when more
    // are added at the end, as a vector could.
    PassiveSkillCardData& walls = passives.emplace_back();
    walls.skillName = "Thick Walls";
    walls.unlockType = UnlockType::Progression;
    walls.lore = "Stone upon stone.";
    walls.levels.push_back({"+10% health", {}});
    manager = wktest::MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const auto& p : passives) m.allPassives.push_back(&p);
      m.towerOpeningPresentation = wardkeep::NewTowerAnimPrefab();
      m.passiveUnlockPresentation = wardkeep::NewPassiveAnimPrefab();
    });
    platform::Audio::Recorder().Clear();
  }
  bool Unlocked() const { return TowersManager::IsPassiveUnlocked(passives[0]); }
  // Returns null when no animation appeared, so callers assert on it. The extra frame lets the
  // animation start before the first tap.
  NewPassiveAnim* Start() {
    manager->StartSkillUnlockAnimation(passives[0]);
    auto* anim = SceneManager::FindObjectOfType<NewPassiveAnim>();
    if (anim) world.StepFrame();
    return anim;
  }
  void Tap() { world.Tap({300, 1500}); }
  // Each animation mutes under its own id, so the test looks for one reason rather than for
  // silence in general.
  bool MusicMuted(const std::string& reason) const {
    const auto& r = sound->reasonsForMuteMusic;
    return std::find(r.begin(), r.end(), reason) != r.end();
  }

  SoundManager* sound = nullptr;
  TowersManager* manager = nullptr;
  std::deque<PassiveSkillCardData> passives;
};

TEST_F(NewPassiveAnimTest, FifthTapOpensShowPassiveStoresAndTheNextTapCloses) {
  NewPassiveAnim* anim = Start();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->passiveName->text, "Thick Walls");
  EXPECT_EQ(anim->passiveDescription->text, "Stone upon stone.");
  // Copied now because the animation object is gone by the time the reason is checked again.
  const std::string reason = anim->uniqueID.ToString();
  EXPECT_TRUE(MusicMuted(reason));
  EXPECT_TRUE(platform::Audio::Recorder().IsMuted(platform::AudioTrack::Music));

  // Starts at 1, so it makes one tap fewer than needed: four, as the count below confirms.
  for (int tap = 1; tap < wardkeep::kTapsToOpen; ++tap) Tap();
  EXPECT_EQ(anim->clickCount, 4);
  world.Step(1.0);
  EXPECT_FALSE(Unlocked());
  EXPECT_FALSE(anim->passiveObj->activeSelf());

  Tap();
  // Stops 0.1 s short of the opening's end; the next step reaches it, which pins the store to that
  // moment.
  world.Step(ChestFeedback::kOpenDuration - 0.1);
  EXPECT_FALSE(Unlocked());
  world.Step(0.1);
  EXPECT_TRUE(Unlocked());
  world.StepFrames(2);
  EXPECT_TRUE(anim->passiveObj->activeSelf());
  world.Step(NewPassiveAnim::kPromptDelay + 0.05);
  ASSERT_TRUE(anim->completedAnimation);

  // A tap closes the presentation now that completedAnimation is set, and the mute reason goes
  // with it.
  Tap();
  EXPECT_FALSE(MusicMuted(reason));
  EXPECT_FALSE(platform::Audio::Recorder().IsMuted(platform::AudioTrack::Music));
  EXPECT_EQ(SceneManager::FindObjectOfType<NewPassiveAnim>(true), nullptr);
}

TEST_F(NewPassiveAnimTest, DestroyedBeforeShowPassiveItStaysLockedAndInstaFinishStoresAtOnce) {
  NewPassiveAnim* anim = Start();
  ASSERT_NE(anim, nullptr);
  const std::string reason = anim->uniqueID.ToString();
  for (int tap = 0; tap < wardkeep::kTapsToOpen; ++tap) Tap();
  platform::Destroy(anim->gameObject());
  // Longer than the opening would have taken, so a store left running after the destruction would
  // show up.
  world.Step(2.0);
  EXPECT_FALSE(Unlocked());
  EXPECT_FALSE(MusicMuted(reason));

  // The passive is still locked, so the presentation can be started a second time, this time with
  // a new object.
  NewPassiveAnim* again = Start();
  ASSERT_NE(again, nullptr);
  again->InstaFinish();
  EXPECT_TRUE(Unlocked());
  world.StepFrame();
  EXPECT_EQ(SceneManager::FindObjectOfType<NewPassiveAnim>(true), nullptr);
  EXPECT_TRUE(sound->reasonsForMuteMusic.empty());
}

}  // namespace
