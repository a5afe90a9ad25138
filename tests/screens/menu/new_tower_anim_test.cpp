#include "screens/menu/new_tower_anim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "content/tower_skill_card_data.h"
#include "platform/app/screen.h"
#include "platform/audio/haptics.h"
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

class NewTowerAnimTest : public wktest::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    platform::Screen::SetSize(1080, 1920);
    sound = platform::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    TowerSkillCardData& start = towers.emplace_back();
    start.skillName = "Archer";
    start.unlockType = UnlockType::Start;
    TowerSkillCardData& cannon = towers.emplace_back();
    cannon.skillName = "Cannon";
    cannon.unlockType = UnlockType::Progression;
    for (int i = 0; i < 5; ++i) cannon.levels.push_back({"Level " + std::to_string(i + 1) + " boom", {}});
    manager = wktest::MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const auto& t : towers) m.allTowers.push_back(&t);
      m.towerOpeningPresentation = wardkeep::NewTowerAnimPrefab();
      m.passiveUnlockPresentation = wardkeep::NewPassiveAnimPrefab();
    });
  }
  TowerSkillCardData& Cannon() { return towers[1]; }
  bool CannonUnlocked() const { return manager->IsTowerUnlocked(towers[1]); }

  // The presentation TowersManager makes for the cannon, past its first frame.
  NewTowerAnim* Start() {
    manager->StartSkillUnlockAnimation(Cannon());
    auto* anim = SceneManager::FindObjectOfType<NewTowerAnim>();
    if (anim) world.StepFrame();
    return anim;
  }
  void Tap() { world.Tap({540, 400}); }
  bool MusicMuted(const std::string& reason) const {
    const auto& r = sound->reasonsForMuteMusic;
    return std::find(r.begin(), r.end(), reason) != r.end();
  }

  SoundManager* sound = nullptr;
  TowersManager* manager = nullptr;
  std::deque<TowerSkillCardData> towers;
};

TEST_F(NewTowerAnimTest, TheManagerMakesTheFilledPresentationWithoutUnlocking) {
  NewTowerAnim* anim = Start();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->towerData, &Cannon());
  EXPECT_EQ(anim->towerID, &Cannon().skillID);
  EXPECT_EQ(anim->towerName->text, "Cannon");
  EXPECT_EQ(anim->towerDescription->text, "Level 1 boom");
  ASSERT_TRUE(anim->builder0 && anim->builder1);
  EXPECT_FALSE(anim->towerObj->activeSelf());
  EXPECT_FALSE(anim->tapToContinue->activeSelf());
  EXPECT_TRUE(MusicMuted(anim->uniqueID.ToString()));
  EXPECT_FALSE(CannonUnlocked());
}

TEST_F(NewTowerAnimTest, BuildersHammerInTurnAndTheUnlockWaitsForShowTower) {
  NewTowerAnim* anim = Start();
  ASSERT_NE(anim, nullptr);
  const std::string reason = anim->uniqueID.ToString();
  for (int tap = 1; tap < wardkeep::kTapsToOpen; ++tap) {
    SCOPED_TRACE(tap);
    const int swings0 = anim->builder0->swings, swings1 = anim->builder1->swings;
    Tap();
    EXPECT_EQ(anim->clickCount, tap);
    // Odd taps: the second builder; even taps: the first.
    EXPECT_EQ(anim->builder1->swings, swings1 + (tap % 2 ? 1 : 0));
    EXPECT_EQ(anim->builder0->swings, swings0 + (tap % 2 ? 0 : 1));
    EXPECT_EQ((tap % 2 ? anim->builder1 : anim->builder0)->state, "build");
    EXPECT_EQ(platform::Haptics::Requests().back().preset, platform::HapticPreset::LightImpact);
  }
  world.Step(2.0);
  EXPECT_FALSE(CannonUnlocked());

  Tap();
  EXPECT_EQ(anim->builder0->state, "build_loop");
  EXPECT_EQ(anim->builder1->state, "build_loop");
  EXPECT_EQ(platform::Haptics::Requests().back().preset, platform::HapticPreset::Success);
  EXPECT_FALSE(CannonUnlocked());
  world.Step(ChestFeedback::kOpenDuration - 0.1);
  EXPECT_FALSE(CannonUnlocked());
  EXPECT_FALSE(anim->towerObj->activeSelf());

  // ShowTower: the unlock at once, the tower a frame later, the prompt 0.5 s after that.
  world.Step(0.1);
  EXPECT_TRUE(CannonUnlocked());
  EXPECT_TRUE(anim->showingItems);
  world.StepFrames(2);
  EXPECT_TRUE(anim->towerObj->activeSelf());
  EXPECT_FALSE(anim->completedAnimation);
  world.Step(NewTowerAnim::kPromptDelay + 0.05);
  ASSERT_TRUE(anim->completedAnimation);
  EXPECT_TRUE(anim->tapToContinue->activeSelf());
  EXPECT_TRUE(MusicMuted(reason));

  Tap();
  EXPECT_FALSE(MusicMuted(reason));
  EXPECT_EQ(SceneManager::FindObjectOfType<NewTowerAnim>(true), nullptr);
  EXPECT_TRUE(CannonUnlocked());
}

TEST_F(NewTowerAnimTest, APresentationDestroyedBeforeShowTowerLeavesTheTowerLocked) {
  // Destroyed after some taps, and after the fifth while the open effect still plays.
  for (int taps : {2, wardkeep::kTapsToOpen}) {
    SCOPED_TRACE(taps);
    NewTowerAnim* anim = Start();
    ASSERT_NE(anim, nullptr);
    const std::string reason = anim->uniqueID.ToString();
    for (int i = 0; i < taps; ++i) Tap();
    platform::Destroy(anim->gameObject());
    world.Step(2.0);
    EXPECT_FALSE(CannonUnlocked());
    EXPECT_FALSE(MusicMuted(reason));
  }
  // It is offered again: a new presentation can still store it.
  NewTowerAnim* again = Start();
  ASSERT_NE(again, nullptr);
  again->InstaFinish();
  EXPECT_TRUE(CannonUnlocked());
}

TEST_F(NewTowerAnimTest, InstaFinishStoresAtOnceAndCloses) {
  NewTowerAnim* anim = Start();
  ASSERT_NE(anim, nullptr);
  const std::string reason = anim->uniqueID.ToString();
  int modified = 0;
  const auto token = TowersManager::TowersModified.Subscribe([&](TowersManager&) { ++modified; });
  anim->InstaFinish();
  EXPECT_TRUE(CannonUnlocked());
  EXPECT_EQ(modified, 1);
  EXPECT_FALSE(MusicMuted(reason));
  world.StepFrame();
  EXPECT_EQ(SceneManager::FindObjectOfType<NewTowerAnim>(true), nullptr);
  TowersManager::TowersModified.Unsubscribe(token);
}

TEST_F(NewTowerAnimTest, ATowerWithFewerThanFiveLevelsStillLoads) {
  TowerSkillCardData& small = towers.emplace_back();
  small.skillName = "Tiny";
  small.levels.push_back({"One level", {}});
  NewTowerAnim* anim = wardkeep::NewTowerAnimPrefab().Build(nullptr)->GetComponent<NewTowerAnim>();
  ASSERT_NE(anim, nullptr);
  anim->LoadTowerData(small);
  EXPECT_EQ(anim->towerDescription->text, "One level");
  TowerSkillCardData none;
  none.skillName = "Bare";
  anim->LoadTowerData(none);
  EXPECT_EQ(anim->towerDescription->text, "");
}

TEST_F(NewTowerAnimTest, WithoutALoadedTowerTheRevealLogsAndStoresNothing) {
  NewTowerAnim* anim = wardkeep::NewTowerAnimPrefab().Build(nullptr)->GetComponent<NewTowerAnim>();
  ASSERT_NE(anim, nullptr);
  world.StepFrame();
  wktest::LogCapture log;
  anim->ShowTower();
  EXPECT_TRUE(log.AnyErrorContains("NewTowerAnim", "no tower was loaded"));
  EXPECT_FALSE(anim->UnlockStored());
  EXPECT_FALSE(CannonUnlocked());
}

}  // namespace
