// The move-towers tutorial over the real battle: when it may start, the drag it asks for under its
// own pause reason, the battle running on before the closing text, and a walk by the bot's action.
#include "tutorials/move_towers_tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "support/fake_tutorial.h"
#include "toolkit/time_manager.h"
#include "towers/tower_drag_behaviour.h"
#include "tutorials/battle_tutorial_fixture.h"

namespace wktest {
namespace {

using platform::Input;
using platform::PointerEvent;
using platform::Vector2;
using platform::Vector3;

class MoveTowersTutorialTest : public BattleTutorialTest {
 protected:
  // "GameScene" with one idle tower in slot 0 and a manager holding only this tutorial.
  void Build() {
    EnterScene("GameScene");
    tower = AddIdleTower();
    MakeManager({}, {"MoveTowersTutorial"});
  }
  MoveTowersTutorial* StartIt() { return live = Start<MoveTowersTutorial>(manager->independentTutorials[0]); }
  platform::Transform* Slot(int i) const { return battle.playerCastle->towerPositions[static_cast<size_t>(i)]; }

  // Past level 2 and 1 s of game time: the tutorial asks for the drag.
  void ReachTheDrag() {
    SetBattleLevel(3);
    world.Step(1.1);
    ASSERT_TRUE(live->WaitingForDrag());
  }

  // The player's drag of the tower to slot `to` (world points pushed as the pointer).
  void Push(PointerEvent::Type type, Vector3 at) {
    const Vector3 s = battle.camera->WorldToScreenPoint({at.x, at.y, 0});
    Input::Push(PointerEvent{type, {s.x, s.y}, 0});
    world.StepFrame();
  }
  void DragTo(int to) {
    const Vector3 p = tower->transform()->position();
    Push(PointerEvent::Type::Down, {p.x, p.y + 0.4f, 0});
    Push(PointerEvent::Type::Move, {p.x, p.y + 0.05f, 0});
    const Vector3 over{Slot(to)->position().x, p.y + 0.2f, 0};
    Push(PointerEvent::Type::Move, over);
    Push(PointerEvent::Type::Up, over);
  }

  Tower* tower = nullptr;
  MoveTowersTutorial* live = nullptr;
};

// ---- start conditions ----

struct StartCase {
  const char* name;
  const char* scene;
  int towers;
  bool otherTutorialRuns;
  bool starts;
};

class MoveTowersStartTest : public MoveTowersTutorialTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MoveTowersStartTest, StartsInTheBattleWithATowerWhenNoOtherTutorialRuns) {
  const StartCase& c = GetParam();
  EnterScene(c.scene);
  StartQuietBattle();
  for (int i = 0; i < c.towers; ++i) AddIdleTower();
  MakeManager({}, {"MoveTowersTutorial"});
  if (c.otherTutorialRuns) {
    manager->AddTutorial(FakeTutorialPrefab(Id(900), std::make_shared<FakeTutorialRecord>()), true);
    manager->StartTutorial(com::Velmo::Tools::UniqueID(Id(900)));
    ASSERT_TRUE(manager->IsATutorialActive());
  }
  EXPECT_EQ(manager->independentTutorials[0]->CanStartTutorial(), c.starts);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveTowersStartTest,
                         ::testing::Values(StartCase{"InTheBattleWithATower", "GameScene", 1, false, true},
                                           StartCase{"NotInTheBattleScene", "MenuScene", 1, false, false},
                                           StartCase{"NoTowerYet", "GameScene", 0, false, false},
                                           StartCase{"AnotherTutorialRuns", "GameScene", 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the steps ----

TEST_F(MoveTowersTutorialTest, WaitsForLevelThreeAndARunningBattleThenAllowsTheDragUnderItsPauseReason) {
  Build();
  ASSERT_NE(StartIt(), nullptr);
  SetBattleLevel(2);
  world.Step(3);
  EXPECT_FALSE(live->WaitingForDrag());
  EXPECT_FALSE(Shown(live->pointer));
  EXPECT_FALSE(Shown(live->background));
  EXPECT_TRUE(Reasons().empty());

  // Level 3 while something else holds the game: it waits for the battle to run, then 1 s of game time.
  com::Velmo::Tools::TimeManager::AddReasonForPause("OptionsPanel");
  SetBattleLevel(3);
  world.Step(2);
  EXPECT_FALSE(live->WaitingForDrag());
  com::Velmo::Tools::TimeManager::RemoveReasonForPause("OptionsPanel");
  world.Step(0.9);
  EXPECT_FALSE(live->WaitingForDrag()) << "1 s of game time first";
  world.Step(0.2);
  ASSERT_TRUE(live->WaitingForDrag());

  EXPECT_EQ(Reasons(), std::vector<std::string>{MoveTowersTutorial::kPauseReason});
  EXPECT_EQ(live->tower, tower);
  EXPECT_EQ(live->originalSlot.Get(), Slot(0));
  EXPECT_EQ(live->targetSlot.Get(), Slot(1)) << "the first slot that is not the tower's";
  EXPECT_TRUE(Shown(live->background));
  EXPECT_FLOAT_EQ(live->background->color().a, 0.8f);
  EXPECT_TRUE(Shown(live->textSteps[0]));
  EXPECT_TRUE(Shown(live->pointer));
  EXPECT_FALSE(Shown(live->invisibleButton));
  // The hand travels from above the tower's slot towards the target slot (to the right), in real time.
  const float x0 = live->pointer->transform()->position().x;
  world.Step(0.5);
  EXPECT_GT(live->pointer->transform()->position().x, x0);

  // Only this reason holds the game: the player's drag works through the dim.
  EXPECT_TRUE(tower->GetComponent<TowerDragBehaviour>()->CanDrag());
  DragTo(1);
  EXPECT_EQ(tower->transform()->parent(), Slot(1));
  world.StepFrame();
  EXPECT_FALSE(live->WaitingForDrag());
  EXPECT_TRUE(Reasons().empty());
}

TEST_F(MoveTowersTutorialTest, AfterTheDragTheBattleRunsOnForOneAndAHalfRealSecondsBeforeTheClosingTextPausesItAgain) {
  Build();
  StartIt();
  ReachTheDrag();
  DragTo(2);
  world.StepFrame();
  ASSERT_TRUE(Reasons().empty());
  EXPECT_FALSE(Shown(live->background));
  EXPECT_FALSE(Shown(live->pointer));
  EXPECT_FALSE(Shown(live->textSteps[0]));
  // The battle running at double speed shows that the wait is on real time.
  auto* clock = com::Velmo::Tools::TimeManager::Instance();
  ASSERT_NE(clock, nullptr);
  clock->normalTimescale = 2;
  world.StepFrame();
  const double gameTime = platform::Time::timeAsDouble;

  world.Step(1.3);
  EXPECT_TRUE(Reasons().empty()) << "the battle still runs";
  EXPECT_FALSE(Shown(live->textSteps[1]));
  world.Step(0.25);
  EXPECT_EQ(Reasons(), std::vector<std::string>{MoveTowersTutorial::kEndPauseReason});
  EXPECT_NEAR(platform::Time::timeAsDouble - gameTime, 3.0, 0.1) << "twice the real time ran in the battle";
  clock->normalTimescale = 1;
  EXPECT_TRUE(Shown(live->background));
  EXPECT_TRUE(Shown(live->textSteps[1]));
  ASSERT_NE(live->HighlightedButton(), nullptr) << "a press anywhere goes on";
  EXPECT_TRUE(Shown(live->invisibleButton));

  platform::Button* go = live->HighlightedButton();
  go->Press();
  go->Press();  // a second press in the same frame changes nothing
  world.StepFrame();
  EXPECT_TRUE(Reasons().empty());
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_TRUE(Complete(manager->independentTutorials[0]));
  EXPECT_EQ(platform::SceneManager::FindObjectOfType<MoveTowersTutorial>(), nullptr);
}

TEST_F(MoveTowersTutorialTest, TheBotsActionsAloneDragTheTowerAndFinishTheTutorial) {
  Build();
  StartIt();
  platform::Ref<MoveTowersTutorial> ref(live);
  SetBattleLevel(3);
  int actions = 0;
  for (int i = 0; i < 20 && ref; ++i) {
    world.Step(0.6);
    if (MoveTowersTutorial* t = ref.Get(); t && t->PerformHighlightedAction()) ++actions;
  }
  EXPECT_FALSE(ref) << "ended";
  EXPECT_GE(actions, 2);
  EXPECT_EQ(tower->transform()->parent(), Slot(1)) << "dragged to the slot the hand showed";
  EXPECT_TRUE(Reasons().empty());
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_TRUE(Complete(manager->independentTutorials[0]));
}

TEST_F(MoveTowersTutorialTest, GoingMidStepLeavesTheBattleUnpausedAndTheTutorialOpen) {
  Build();
  StartIt();
  ReachTheDrag();
  platform::Object::Destroy(live->gameObject());
  world.StepFrame();
  EXPECT_TRUE(Reasons().empty());
  EXPECT_FALSE(Complete(manager->independentTutorials[0]));
}

}  // namespace
}  // namespace wktest
