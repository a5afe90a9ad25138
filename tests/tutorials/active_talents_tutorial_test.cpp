// The soldiers power's tutorial over the real battle: when it may start, the gate on the power's
// button (locked: hidden; unlocked: shown only with the power), and a walk by the bot's actions
// that presses the power and drops the squad while the tutorial holds the game.
#include "tutorials/active_talents_tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/talent_effect.h"
#include "platform/ui/button.h"
#include "progression/features/unlockable_feature.h"
#include "skills/soldiers_power.h"
#include "support/fake_tutorial.h"
#include "toolkit/time_manager.h"
#include "tutorials/battle_tutorial_fixture.h"

namespace wktest {
namespace {

using State = ActivePower::State;

// Puts the soldiers power into the battle tutorial fixture. Call AddSoldiers before the battle
// starts, and Soldiers() or ButtonShown() only once it runs, since both dereference the battle's
// soldiers power without a check.
class ActiveTalentsTutorialTest : public BattleTutorialTest {
 protected:
  // The soldiers power as the game ships it: unlocked by the DeployArmy talent.
  void AddSoldiers() {
    ActivePowerData& data = AddPower("soldiers");
    // With this off, having the power hangs on the talent, which is what lets a case without
    // DeployArmy stand for a player without the power.
    data.alwaysUnlocked = false;
    data.assignTalent = true;
    data.talent = TalentEffect::DeployArmy;
  }
  SoldiersPower& Soldiers() { return *battle.powers.soldiers; }
  // Looks at the whole hierarchy, so a button under a hidden parent counts as hidden too.
  bool ButtonShown() { return Soldiers().button->gameObject()->activeInHierarchy(); }
};

// ---- start conditions ----

struct StartCase {
  const char* name;
  const char* scene;
  // Talent value to give; 0 gives no talent and only creates the managers.
  float deployArmy;
  bool chainComplete;
  bool otherTutorialRuns;
  bool starts;
};

// Each case sets the scene, the talent, the chain and a rival tutorial independently, then asks
// the tutorial's template whether it may start, without starting it.
class ActiveTalentsStartTest : public ActiveTalentsTutorialTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ActiveTalentsStartTest, StartsInTheBattleWithTheTalentOnceTheChainIsCompleteAndNothingElseRuns) {
  const StartCase& c = GetParam();
  EnterScene(c.scene);
  if (c.deployArmy != 0)
    GiveTalents({{TalentEffect::DeployArmy, c.deployArmy}});
  else
    CreateManagers();
  // The chain is left empty here, and the fake tutorial added next becomes its one entry, so the
  // case alone decides whether the chain is complete.
  MakeManager({}, {"ActiveTalentsTutorial"});
  manager->AddTutorial(FakeTutorialPrefab(Id(800), std::make_shared<FakeTutorialRecord>()), false);
  // Stores the completion directly by id; the fake never has to run.
  if (c.chainComplete) TutorialsManager::SaveTutorialCompletion(com::Velmo::Tools::UniqueID(Id(800)));
  if (c.otherTutorialRuns) {
    // Added as independent, so it does not leave the chain incomplete, and added last, so index 0
    // below is still the tutorial under test.
    manager->AddTutorial(FakeTutorialPrefab(Id(900), std::make_shared<FakeTutorialRecord>()), true);
    manager->StartTutorial(com::Velmo::Tools::UniqueID(Id(900)));
  }
  EXPECT_EQ(manager->independentTutorials[0]->CanStartTutorial(), c.starts);
  // The feature list does not depend on the start conditions, so it is expected in the refused
  // cases as well.
  EXPECT_EQ(manager->independentTutorials[0]->FeaturesUnlocked(), std::vector<std::string>{"active_talents"});
}

// The first case meets every condition and each later one breaks exactly one, so a failing name
// points at the condition that is not respected.
INSTANTIATE_TEST_SUITE_P(Cases, ActiveTalentsStartTest,
                         ::testing::Values(StartCase{"AllHold", "GameScene", 1, true, false, true},
                                           StartCase{"NotInTheBattleScene", "MenuScene", 1, true, false, false},
                                           StartCase{"NoDeployArmyTalent", "GameScene", 0, true, false, false},
                                           StartCase{"TheChainIsNotComplete", "GameScene", 1, false, false, false},
                                           StartCase{"AnotherTutorialRuns", "GameScene", 1, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the gate on the power's button ----

struct GateCase {
  const char* name;
  bool unlockedBefore;  // the feature's key is stored before the battle
  bool talent;          // the player has the power (DeployArmy bought)
  bool unlockInBattle;  // the feature is unlocked while the battle runs
  bool shown;
};

// Covers both moments at which the feature can be unlocked, before the battle is built and while
// it runs, each with and without the power.
class SoldiersButtonGateTest : public ActiveTalentsTutorialTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(SoldiersButtonGateTest, TheButtonShowsOnlyWhenTheFeatureIsUnlockedAndThePlayerHasThePower) {
  const GateCase& c = GetParam();
  EnterScene("GameScene");
  if (c.talent)
    GiveTalents({{TalentEffect::DeployArmy, 1}});
  else
    CreateManagers();
  // Comes before StartQuietBattle so that the button is built with the feature already unlocked.
  if (c.unlockedBefore) UnlockableFeature::UnlockFeature("active_talents");
  AddSoldiers();
  StartQuietBattle();
  world.StepFrame();
  if (c.unlockInBattle) {
    UnlockableFeature::UnlockFeature("active_talents");
    // Gives the button a frame to react to the unlock before it is checked.
    world.StepFrame();
    EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("active_talents"));
  }
  EXPECT_EQ(ButtonShown(), c.shown);
}

// The button is expected exactly where an unlock, early or late, meets the talent. The last case
// makes sure that unlocking in mid-battle does not show a button for a power the player lacks.
INSTANTIATE_TEST_SUITE_P(Cases, SoldiersButtonGateTest,
                         ::testing::Values(GateCase{"LockedWithThePower", false, true, false, false},
                                           GateCase{"UnlockedWithThePower", true, true, false, true},
                                           GateCase{"UnlockedWithoutThePower", true, false, false, false},
                                           GateCase{"UnlockedInBattleWithThePower", false, true, true, true},
                                           GateCase{"UnlockedInBattleWithoutThePower", false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the walk ----

TEST_F(ActiveTalentsTutorialTest, TheBotsActionsAlonePressThePowerAndDropTheSquadWhileTheGameIsHeld) {
  EnterScene("GameScene");
  GiveTalents({{TalentEffect::DeployArmy, 1}});
  AddSoldiers();
  StartQuietBattle();
  MakeManager({}, {"ActiveTalentsTutorial"});
  auto* live = Start<ActiveTalentsTutorial>(manager->independentTutorials[0]);
  ASSERT_NE(live, nullptr);
  // Becomes empty when the tutorial is destroyed, so the end can be tested without touching the
  // raw pointer, which is dangling by then.
  platform::Ref<ActiveTalentsTutorial> ref(live);
  // The squad's drop is aimed at an enemy, so one must be there. It stands still at x = 1, which
  // fixes the position expected at the end.
  ASSERT_NE(SpawnStill({1.0f, 6, 0}), nullptr);
  world.StepFrame();
  EXPECT_FALSE(ButtonShown()) << "locked until the tutorial";

  // One level short: two seconds pass with nothing highlighted and no pause. Level 3 below is the
  // first that lets the tutorial go on.
  SetBattleLevel(2);
  world.Step(2);
  EXPECT_EQ(live->HighlightedButton(), nullptr);
  EXPECT_TRUE(Reasons().empty());
  SetBattleLevel(3);
  // Past the level, it waits for the battle to run: nothing while the options hold it.
  com::Velmo::Tools::TimeManager::AddReasonForPause("OptionsPanel");
  world.Step(2);
  EXPECT_EQ(Reasons(), std::vector<std::string>{"OptionsPanel"});
  EXPECT_FALSE(Shown(live->circle));
  com::Velmo::Tools::TimeManager::RemoveReasonForPause("OptionsPanel");
  // The two seconds spent under the options pause must not count. From its removal, 0.9 s is still
  // too early and 1.1 s is past the one-second wait.
  world.Step(0.9);
  EXPECT_TRUE(Reasons().empty()) << "then a second of the running battle";
  world.Step(0.2);
  // Compares the whole list, so a leftover reason from the options would fail here too.
  ASSERT_EQ(Reasons(), std::vector<std::string>{ActiveTalentsTutorial::kPauseReason});
  EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("active_talents"));
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(Soldiers().MyState(), State::Idle) << "made ready at once";
  EXPECT_TRUE(Shown(live->circle));
  EXPECT_TRUE(Shown(live->textSteps[0]));

  // The first highlighted action presses the power's button; after a frame the power has gone from
  // Idle to Channeling and waits for a place to drop.
  ASSERT_TRUE(live->PerformHighlightedAction());
  world.StepFrame();
  EXPECT_EQ(Soldiers().MyState(), State::Channeling);
  EXPECT_TRUE(live->WaitingForDrop());
  EXPECT_FALSE(Shown(live->background)) << "the field takes the drop";
  // The second text has to appear while the battle is held, so its delay must not depend on the
  // battle's clock.
  world.Step(0.6);
  EXPECT_TRUE(Shown(live->textSteps[1]));
  EXPECT_EQ(Reasons(), std::vector<std::string>{ActiveTalentsTutorial::kPauseReason}) << "still held";

  // The second action is the drop itself. The squad is checked before another frame runs, so it
  // must be active as soon as the call returns.
  ASSERT_TRUE(live->PerformHighlightedAction());
  EXPECT_TRUE(Soldiers().SoldiersActive());
  EXPECT_FLOAT_EQ(Soldiers().soldiersPosition.x, 1.0f) << "on the enemy nearest the castle";
  // The tutorial is gone after this frame; from here on use ref, the manager or the template, not
  // live.
  world.StepFrame();
  EXPECT_FALSE(ref) << "ended";
  EXPECT_TRUE(Reasons().empty());
  EXPECT_FALSE(manager->IsATutorialActive());
  // Completion is looked up by the template's id, which outlives the destroyed copy.
  EXPECT_TRUE(Complete(manager->independentTutorials[0]));
}

}  // namespace
}  // namespace wktest
