// The card-picking tutorial and the card screen: when it may start (with its log lines), the
// screen starting it as it opens, the hand sliding between the first two cards, and the pick
// ending it.
#include "tutorials/pick_card_tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/time.h"
#include "screens/ui_manager.h"
#include "skills/card_selection_ui.h"
#include "skills/skills_manager.h"
#include "tutorials/battle_tutorial_fixture.h"

namespace wktest {
namespace {

class PickCardTutorialTest : public BattleTutorialTest {
 protected:
  // The quiet battle with three tower cards in its draft; its first choice opens the card screen
  // 1 s in.
  void StartWithCards() {
    std::vector<const TowerSkillCardData*> towers;
    for (int i = 0; i < 3; ++i) {
      TowerSkillCardData& card = AddCard(AddTowerData());
      card.unlockType = UnlockType::Start;
      towers.push_back(&card);
    }
    StartQuietBattle();
    battle.skillsManager->allTowers = towers;
    ui = battle.uiManager->cardSelectionUI;
  }
  bool WaitForPick() {
    for (int i = 0; i < 450 && !ui->AwaitingPick(); ++i) world.StepFrame();
    return ui->AwaitingPick();
  }

  CardSelectionUI* ui = nullptr;
};

// ---- start conditions ----

struct StartCase {
  const char* name;
  const char* scene;
  bool battle;
  bool screenOpen;
  bool starts;
  const char* log;  // the refusal's line; none when it starts
};

class PickCardStartTest : public PickCardTutorialTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PickCardStartTest, StartsOnlyInTheBattleWhileTheCardScreenIsShown) {
  const StartCase& c = GetParam();
  EnterScene(c.scene);
  if (c.battle) {
    StartWithCards();
  }
  if (c.screenOpen) {
    ASSERT_TRUE(WaitForPick());
  }
  // The answer reads only the scene, so a bare copy of the behaviour (never started) is asked.
  auto* tutorial = platform::GameObject::Create("PickCard")->AddComponent<PickCardTutorial>();
  LogCapture log;
  EXPECT_EQ(tutorial->CanStartTutorial(), c.starts);
  if (c.log) {
    EXPECT_TRUE(log.Contains(c.log, platform::LogType::Log)) << c.log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickCardStartTest,
    ::testing::Values(StartCase{"TheCardScreenIsShown", "GameScene", true, true, true, nullptr},
                      StartCase{"NotInTheBattleScene", "MenuScene", true, true, false, "Not in GameScene"},
                      StartCase{"NoCardScreen", "GameScene", false, false, false, "CardSelectionUI not found"},
                      StartCase{"TheCardScreenIsClosed", "GameScene", true, false, false,
                                "CardSelectionUI not active"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- with the card screen ----

TEST_F(PickCardTutorialTest, TheCardScreenStartsItAsItOpensAndThePickEndsIt) {
  EnterScene("GameScene");
  MakeManager({"PickCardTutorial"}, {});
  StartWithCards();
  world.StepFrame();
  EXPECT_FALSE(manager->IsATutorialActive()) << "no card screen yet";
  for (int i = 0; i < 270 && !manager->IsATutorialActive(); ++i) world.StepFrame();
  auto* live = dynamic_cast<PickCardTutorial*>(manager->GetCurrentTutorial());
  ASSERT_NE(live, nullptr) << "started when the screen opened";
  EXPECT_TRUE(ui->gameObject()->activeInHierarchy());
  const double started = platform::Time::unscaledTimeAsDouble;
  platform::Ref<PickCardTutorial> ref(live);
  EXPECT_FALSE(Shown(live->background)) << "nothing may catch the pick";
  EXPECT_EQ(live->PerformHighlightedAction(), false) << "the bot picks the card itself";
  world.StepFrames(2);
  EXPECT_TRUE(Shown(live->tutorialText));

  // A second after it started, the hand shows on the first card and slides to the second, in real time.
  EXPECT_FALSE(Shown(live->pointer));
  for (int i = 0; i < 180 && !Shown(live->pointer); ++i) world.StepFrame();
  ASSERT_TRUE(Shown(live->pointer));
  EXPECT_NEAR(platform::Time::unscaledTimeAsDouble - started, 1.0, 0.03);
  const float first = GuidedTutorial::CentreOf(ui->cards[0].rectTransform).x;
  const float second = GuidedTutorial::CentreOf(ui->cards[1].rectTransform).x;
  ASSERT_GT(second, first);
  EXPECT_NEAR(live->pointer->transform()->position().x, first, 0.05f * (second - first));
  world.Step(0.5);
  const float halfway = live->pointer->transform()->position().x;
  EXPECT_NEAR(halfway, (first + second) / 2, 0.1f * (second - first));
  world.Step(0.5);
  EXPECT_NEAR(live->pointer->transform()->position().x, second, 0.05f * (second - first));
  world.Step(1.0);
  EXPECT_NEAR(live->pointer->transform()->position().x, first, 0.05f * (second - first)) << "and back";

  ASSERT_TRUE(ui->AwaitingPick());
  ui->SelectCard(1);
  world.StepFrame();
  EXPECT_FALSE(ref) << "the pick ended it";
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_TRUE(Complete(manager->tutorials[0]));
}

TEST_F(PickCardTutorialTest, APickWhileAnotherTutorialRunsLeavesThatOneRunning) {
  EnterScene("GameScene");
  MakeManager({}, {"MoveTowersTutorial"});
  StartWithCards();
  AddIdleTower();
  ASSERT_TRUE(WaitForPick());
  TutorialObject* running = manager->GetCurrentTutorial();
  ASSERT_NE(running, nullptr) << "the opening started the move-towers tutorial";
  ui->SelectCard(0);
  world.StepFrame();
  EXPECT_EQ(manager->GetCurrentTutorial(), running);
  EXPECT_FALSE(Complete(manager->independentTutorials[0]));
}

}  // namespace
}  // namespace wktest
