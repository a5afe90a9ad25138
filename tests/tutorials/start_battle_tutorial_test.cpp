/*
 * Checks the tutorial that lays a copy of the menu's play button over the real one and ends when
 * the copy is pressed. The tutorials manager has to exist before the menu is loaded, because the
 * battle tab's first showing is what offers the tutorial. Tests then reach the running tutorial
 * through the manager, press through PerformHighlightedAction and ask for the saved completion by
 * id. The later tests pin down the order of events around a scene load: the reset of the chain,
 * the offer, and how often that offer is made.
 */
#include "tutorials/start_battle_tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/battle_fixture.h"
#include "content/tutorial_data.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/start_button.h"
#include "screens/menu_scene.h"
#include "support/fake_tutorial.h"
#include "tutorials/menu_tutorial_fixture.h"
#include "tutorials/tutorial_prefab.h"
#include "tutorials/tutorials_manager.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::SceneManager;

// Completion is saved and looked up under this id, so the tutorial's data, Complete and the tests
// that save a completion beforehand must all use the same one.
constexpr const char* kStartBattleID = "44444444-0000-0000-0000-000000000001";

// The real menu over test content, entered by a scene load (so the scene is "MenuScene" and the
// manager's after-load reset runs); "GameScene" is an empty scene counted by the test.
class StartBattleTutorialTest : public MenuTutorialTest {
 protected:
  void SetUp() override {
    MenuTutorialTest::SetUp();
    content.AddWorld(3);
  }

  // With savesProgress true the tutorial is a checkpoint and its completion survives a scene load;
  // with false the manager's after-load reset opens it again.
  static TutorialData Data(bool savesProgress = true) {
    TutorialData data;
    data.id = com::Velmo::Tools::UniqueID(kStartBattleID);
    data.kind = "StartBattleTutorial";
    data.savesProgress = savesProgress;
    return data;
  }
  // The manager with the start-battle tutorial as its chain, before any scene load.
  void MakeManager(bool savesProgress = true) {
    CreateManagers();
    GameObject* go = GameObject::Create("TutorialsManager");
    // The object stays inactive until the tutorial is added, so the manager becomes active with
    // its chain already in place.
    go->SetActive(false);
    manager = go->AddComponent<TutorialsManager>();
    manager->AddTutorial(TutorialPrefab(Data(savesProgress)), false);
    go->SetActive(true);
  }
  // The run's managers, then the menu.
  void OpenMenu() {
    // After MakeManager this is a second call, so CreateManagers has to bear being repeated. The
    // qualified call below is needed too: a plain OpenMenu would call this method again without
    // end.
    CreateManagers();
    MenuTutorialTest::OpenMenu();
  }
  // Null covers three cases: no manager made, no tutorial running, or one of another type running.
  StartBattleTutorial* Live() const {
    return manager ? dynamic_cast<StartBattleTutorial*>(manager->GetCurrentTutorial()) : nullptr;
  }
  // Asks the saved record and not the live object, so it still answers after the tutorial has
  // ended.
  static bool Complete() { return TutorialsManager::IsTutorialComplete(com::Velmo::Tools::UniqueID(kStartBattleID)); }

  TutorialsManager* manager = nullptr;
};

struct SceneCase {
  const char* scene;
  bool canStart;
};

class StartBattleConditionTest : public StartBattleTutorialTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(StartBattleConditionTest, StartsOnlyOnTheMenu) {
  CreateManagers();
  SceneManager::LoadScene(GetParam().scene);
  // The tutorial sits on a bare object with no manager, so its own condition is asked alone. The
  // scene is loaded first because the answer depends on it.
  auto* tutorial = GameObject::Create("Tutorial")->AddComponent<StartBattleTutorial>();
  EXPECT_EQ(tutorial->CanStartTutorial(), GetParam().canStart);
}

INSTANTIATE_TEST_SUITE_P(Scenes, StartBattleConditionTest,
                         ::testing::Values(SceneCase{"MenuScene", true}, SceneCase{"GameScene", false}));

TEST_F(StartBattleTutorialTest, ThePlayButtonIsFoundByItsName) {
  OpenMenu();
  auto* tab = SceneManager::FindObjectOfType<BattleTab>(true);
  ASSERT_NE(tab, nullptr);
  // The tab's own field is the yardstick: the lookup must return that very object, not just a
  // button that looks like it.
  EXPECT_EQ(StartBattleTutorial::FindPlayButton(), tab->battleButton);
}

TEST_F(StartBattleTutorialTest, TheMenuOffersItAndACopyOfThePlayButtonLiesOverTheRealOne) {
  MakeManager();
  OpenMenu();
  StartBattleTutorial* tutorial = Live();
  ASSERT_NE(tutorial, nullptr) << "the battle tab's first showing offers the chain's first tutorial";
  auto* tab = SceneManager::FindObjectOfType<BattleTab>(true);
  ASSERT_EQ(tutorial->startBattleButton, tab->battleButton);

  platform::Button* copy = tutorial->startBattleTutorialButton;
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, tab->battleButton);
  EXPECT_TRUE(copy->transform()->IsChildOf(tutorial->transform()));
  EXPECT_EQ(tutorial->HighlightedButton(), copy) << "the copy is what the player and the bot press";

  // The copy hangs under the tutorial and not beside the real button, so centres and sizes are
  // compared through the shared helpers instead of local positions. Half a unit of slack absorbs
  // rounding.
  const auto* real = static_cast<const platform::RectTransform*>(tab->battleButton->transform());
  const auto* look = static_cast<const platform::RectTransform*>(copy->transform());
  const platform::Vector3 realCentre = GuidedTutorial::CentreOf(real), copyCentre = GuidedTutorial::CentreOf(look);
  EXPECT_NEAR(copyCentre.x, realCentre.x, 0.5f);
  EXPECT_NEAR(copyCentre.y, realCentre.y, 0.5f);
  EXPECT_NEAR(GuidedTutorial::SizeOf(look).x, GuidedTutorial::SizeOf(real).x, 0.5f);
  EXPECT_NEAR(GuidedTutorial::SizeOf(look).y, GuidedTutorial::SizeOf(real).y, 0.5f);
  // Its label reads as the real one's does.
  const auto* realLabel = real->gameObject()->GetComponentInChildren<platform::Text>(true);
  const auto* copyLabel = look->gameObject()->GetComponentInChildren<platform::Text>(true);
  ASSERT_NE(copyLabel, nullptr);
  EXPECT_EQ(copyLabel->text, realLabel->text);

  // Ring and hand on the button, the hand drawn over the copy and pulsing; no text, no dim.
  ASSERT_EQ(tutorial->arrow, tutorial->pointer);
  EXPECT_TRUE(tutorial->circle->gameObject()->activeSelf());
  EXPECT_TRUE(tutorial->arrow->gameObject()->activeSelf());
  // A later sibling is drawn on top, which only means something while the hand and the copy share
  // a parent.
  EXPECT_GT(tutorial->arrow->GetSiblingIndex(), copy->transform()->GetSiblingIndex());
  const platform::Vector3 tip = tutorial->arrow->position();
  EXPECT_NEAR(tip.x, realCentre.x, 0.5f);
  EXPECT_NEAR(tip.y, realCentre.y, 0.5f);
  for (GameObject* text : tutorial->textSteps) EXPECT_FALSE(text->activeSelf());
  EXPECT_EQ(tutorial->background->color().a, 0);
  // The pulse is sampled at a single moment, so a change to its period or size can fail this check
  // even though the hand still moves.
  world.Step(0.5);
  EXPECT_GT(tutorial->arrow->localScale().x, 1.05f) << "the hand pulses";
}

TEST_F(StartBattleTutorialTest, PressingTheCopyStartsTheBattleAndCompletesTheTutorialInTheSamePress) {
  MakeManager();
  OpenMenu();
  StartBattleTutorial* tutorial = Live();
  ASSERT_NE(tutorial, nullptr);
  auto* starter = SceneManager::FindObjectOfType<BattleTab>(true)->battleButton->GetComponent<StartButton>();
  ASSERT_NE(starter, nullptr);

  // No frame is stepped between the press and the three checks, so completion has to happen inside
  // the press and not in a later update. The tutorial pointer is not used again after this.
  ASSERT_TRUE(tutorial->PerformHighlightedAction());
  EXPECT_TRUE(starter->Starting()) << "the real button's press ran";
  EXPECT_TRUE(Complete());
  EXPECT_FALSE(manager->IsATutorialActive());

  world.Step(0.3);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "GameScene");
  // One build shows that the copy's press reached the real button once and did not start the
  // battle twice.
  EXPECT_EQ(gameBuilds, 1);
  EXPECT_TRUE(Complete()) << "a checkpoint stays complete across the load";
}

TEST_F(StartBattleTutorialTest, ACompletedTutorialIsNotOfferedAgain) {
  MakeManager();
  // Saved after the manager is made and before the menu loads. The tutorial is a checkpoint here,
  // so the after-load reset leaves the completion alone.
  TutorialsManager::SaveTutorialCompletion(com::Velmo::Tools::UniqueID(kStartBattleID));
  OpenMenu();
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_TRUE(SceneManager::FindObjectsOfType<StartBattleTutorial>().empty()) << "no live copy";
}

// The battle tab offers tutorials after the load has finished: a completed tutorial that is no
// checkpoint is re-opened by the manager's after-load reset and then offered on the same load.
TEST_F(StartBattleTutorialTest, TheBattleTabOffersAfterTheLoadHasReopenedTheChain) {
  MakeManager(/*savesProgress=*/false);
  // Same steps as the test above with only savesProgress turned off, and the opposite result. If
  // the tab made its offer before the reset, the tutorial would still count as complete and Live
  // would be null.
  TutorialsManager::SaveTutorialCompletion(com::Velmo::Tools::UniqueID(kStartBattleID));
  OpenMenu();
  EXPECT_NE(Live(), nullptr);
}

TEST_F(StartBattleTutorialTest, TheBattleTabOffersOncePerMenuVisit) {
  CreateManagers();
  // The record is shared with the fake tutorial, so the test can go on counting starts across both
  // menu loads.
  auto record = std::make_shared<FakeTutorialRecord>();
  GameObject* go = GameObject::Create("TutorialsManager");
  go->SetActive(false);
  manager = go->AddComponent<TutorialsManager>();
  manager->AddTutorial(FakeTutorialPrefab("44444444-0000-0000-0000-000000000002", record), true);
  go->SetActive(true);

  OpenMenu();
  EXPECT_EQ(record->starts, 1);
  // Leaving the battle page and coming back is the same visit.
  auto* bar = SceneManager::FindObjectOfType<BottomBar>(true);
  bar->SelectButton(static_cast<int>(wardkeep::MenuPage::Hunts));
  world.StepFrame();
  bar->SelectButton(static_cast<int>(wardkeep::MenuPage::Battle));
  // The extra frames give the tab time to make a second offer if it were going to, so a count
  // still at 1 means something.
  world.StepFrames(2);
  EXPECT_EQ(record->starts, 1);
  // A new visit offers again.
  OpenMenu();
  EXPECT_EQ(record->starts, 2);
}

}  // namespace
}  // namespace wktest
