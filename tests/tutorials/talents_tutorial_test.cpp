/*
 * Checks a three-step guided walk that leads a new player from the menu's bottom bar to buying the
 * first small talent. Bought counts and gold are set before the menu opens, and the tutorials
 * manager is made before it too, since opening the menu is what starts the tutorial. Steps appear
 * after a delay, so tests run frames until the wanted step shows and then press through
 * PerformHighlightedAction. The last tests change the pop-up between a step and its press, and the
 * walk must still end at the first small talent.
 */
#include "tutorials/talents_tutorial.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "content/talent_data.h"
#include "content/tutorial_data.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/features/unlockable_feature.h"
#include "progression/talents_manager.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu/talent_ui.h"
#include "screens/menu/talents_tab.h"
#include "screens/menu_scene.h"
#include "support/tutorial_fixture.h"
#include "tutorials/menu_tutorial_fixture.h"
#include "tutorials/tutorial_prefab.h"
#include "tutorials/tutorials_manager.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::SceneManager;

// Given to the tutorial in MakeTutorials and asked for in Complete; the two must match or
// completion would be looked up under the wrong id.
constexpr const char* kTutorialID = "44444444-0000-0000-0000-000000000021";

// The real menu over talent lines made in the test (8 small, 2 big), entered by a scene load;
// "GameScene" is an empty scene.
class TalentsTutorialTest : public MenuTutorialTest {
 protected:
  void SetUp() override {
    MenuTutorialTest::SetUp();
    content.AddWorld(3);
  }

  // The run's managers with the bought counts and the gold given.
  void MakeManagers(int small, int big, int gold) {
    // Must come first, because the lines below already use the talents manager and the player data
    // it sets up.
    CreateManagers();
    for (int i = 0; i < 8; ++i) talents->smallTalents.push_back(&AddTalent("Small " + std::to_string(i)));
    for (int i = 0; i < 2; ++i) talents->bigTalents.push_back(&AddTalent("Big " + std::to_string(i)));
    talents->SetSmallTalentsUnlocked(small);
    talents->SetBigTalentsUnlocked(big);
    // Emptying the purse first makes `gold` the exact balance, whatever a new player starts with.
    playerData->RemoveCurrency(CurrencyType::Gold, playerData->Gold());
    playerData->AddCurrency(CurrencyType::Gold, gold);
  }
  TalentData& AddTalent(const std::string& name) {
    TalentData& t = records.emplace_back();
    t.talentName = name;
    t.talentEffect = TalentEffect::Health;
    t.valuePerLevel = 1;
    return t;
  }
  // The first list becomes the manager's chain, which the walk reads back as tutorials.front();
  // the second is left empty.
  void MakeTutorials() { manager = MakeTutorialsManager({AuthoredTutorial(kTutorialID, "TalentsTutorial")}, {}); }
  // The menu with the tutorial running on a new player (nothing bought).
  TalentsTutorial* Start(int gold = 0) {
    // The order matters: the managers hold the state the start condition reads, the tutorials
    // manager must be there for the menu's offer, and the tab and bar can only be found once the
    // menu is loaded. The result is null if the tutorial did not start, so callers assert on it.
    MakeManagers(0, 0, gold);
    MakeTutorials();
    OpenMenu();
    tab = SceneManager::FindObjectOfType<TalentsTab>(true);
    bar = SceneManager::FindObjectOfType<BottomBar>(true);
    return Live();
  }
  TalentsTutorial* Live() const {
    return manager ? dynamic_cast<TalentsTutorial*>(manager->GetCurrentTutorial()) : nullptr;
  }
  // The limit of 180 frames makes a step that does not come fail the test instead of hanging it.
  // The tutorial is read on every frame, so it must still be running.
  bool WaitForStep(TalentsTutorial* tutorial, int step) {
    for (int frame = 0; frame < 180 && tutorial->CurrentStep() != step; ++frame) world.StepFrame();
    return tutorial->CurrentStep() == step;
  }
  // Both halves are needed: the sockets share one pop-up, so its being open does not tell whose
  // talent it shows.
  bool PopupOn(const TalentUI* socket) const { return tab->popup->activeSelf() && tab->selectedTalent == socket; }
  static bool Complete() { return TutorialsManager::IsTutorialComplete(com::Velmo::Tools::UniqueID(kTutorialID)); }

  LogCapture log;
  // A deque, because the talents manager keeps pointers to these records and adding at the end of
  // a deque leaves earlier elements where they are. A vector would move them as it grows.
  std::deque<TalentData> records;
  TutorialsManager* manager = nullptr;
  TalentsTab* tab = nullptr;
  BottomBar* bar = nullptr;
};

struct ConditionCase {
  const char* name;
  bool onMenu;
  int small, big;
  bool canStart;
};

class TalentsConditionTest : public TalentsTutorialTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(TalentsConditionTest, StartsOnTheMenuWhileNoSmallTalentIsBought) {
  const ConditionCase& c = GetParam();
  MakeManagers(c.small, c.big, 0);
  SceneManager::LoadScene(c.onMenu ? "MenuScene" : "GameScene");
  auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TalentsTutorial>();
  EXPECT_EQ(tutorial->CanStartTutorial(), c.canStart);
}

// Each refusing case differs from NewPlayer in one value, so it shows which condition refuses. The
// case with one big talent still starts: only the small count matters.
INSTANTIATE_TEST_SUITE_P(Cases, TalentsConditionTest,
                         ::testing::Values(ConditionCase{"NewPlayer", true, 0, 0, true},
                                           ConditionCase{"OnlyABigTalentBought", true, 0, 1, true},
                                           ConditionCase{"ASmallTalentBought", true, 1, 0, false},
                                           ConditionCase{"NotOnTheMenu", false, 0, 0, false}),
                         [](const ::testing::TestParamInfo<ConditionCase>& info) {
                           // The text becomes part of the test's name, so each case name must be
                           // unique and made of letters and digits only.
                           return std::string(info.param.name);
                         });

TEST_F(TalentsTutorialTest, AWalkThroughEveryStepBuysTheFirstTalent) {
  TalentsTutorial* tutorial = Start();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("talents")) << "unlocked on start";
  EXPECT_EQ(manager->tutorials.front()->FeaturesUnlocked(), std::vector<std::string>{"talents"});
  TalentUI* first = tab->smallTalentSockets.front();
  world.Step(0.4);
  EXPECT_EQ(tutorial->CurrentStep(), 0) << "the first step waits 0.5 s";

  struct Expected {
    platform::Button* target;
    float circle;
    float turn;
  };
  // Row 0 belongs to step 1, hence steps[step - 1] below. The targets are taken before the walk
  // begins, so these same buttons must still be the ones in use after the page changes and the
  // pop-up opens.
  const Expected steps[] = {
      {bar->buttons[static_cast<size_t>(wardkeep::MenuPage::Talents)]->button, 250, 220},
      {first->GetComponentInChildren<platform::Button>(true), 250, 0},
      {tab->popupUpgradeButton, 500, 0},
  };
  for (int step = 1; step <= TalentsTutorial::kSteps; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_TRUE(WaitForStep(tutorial, step));
    world.StepFrame();  // the typewriter shows its text on its second frame
    const Expected& e = steps[step - 1];
    EXPECT_FLOAT_EQ(tutorial->background->color().a, 0.9f);
    EXPECT_FLOAT_EQ(tutorial->circle->sizeDelta().x, e.circle);
    EXPECT_FLOAT_EQ(tutorial->circle->sizeDelta().y, e.circle);
    EXPECT_FLOAT_EQ(tutorial->pointer->localEulerAngles().z, e.turn);
    for (size_t k = 0; k < tutorial->textSteps.size(); ++k)
      EXPECT_EQ(tutorial->textSteps[k]->activeSelf(), static_cast<int>(k) == step - 1) << "text " << k;
    const platform::Vector3 on = GuidedTutorial::CentreOf(static_cast<platform::RectTransform*>(e.target->transform()));
    // The player presses an invisible button laid over the real control, so the two centres have
    // to agree for the highlight to point at what gets pressed.
    const platform::Vector3 button = GuidedTutorial::CentreOf(tutorial->invisibleButtonRect);
    EXPECT_NEAR(button.x, on.x, 0.5f);
    EXPECT_NEAR(button.y, on.y, 0.5f);

    ASSERT_TRUE(tutorial->PerformHighlightedAction());
    // The last press ends the tutorial, so the loop is left before the pointer is used again; its
    // effects are checked after the loop.
    if (step == TalentsTutorial::kSteps) break;
    EXPECT_EQ(tutorial->HighlightedButton(), nullptr) << "nothing to press between steps";
    if (step == 1) {
      EXPECT_EQ(bar->selectedButtonIndex, static_cast<int>(wardkeep::MenuPage::Talents));
      EXPECT_TRUE(tab->isActiveAndEnabled());
    } else {
      EXPECT_TRUE(PopupOn(first));
    }
  }

  // Start gave no gold, so the purchase also shows that the first small talent can be had with an
  // empty purse.
  EXPECT_EQ(talents->SmallTalentsUnlocked(), 1) << "the first talent is bought";
  EXPECT_EQ(talents->BigTalentsUnlocked(), 0);
  EXPECT_TRUE(Complete());
  EXPECT_FALSE(manager->IsATutorialActive());
}

// The talents page opens pop-ups of its own; the tutorial's presses still buy the first talent.
TEST_F(TalentsTutorialTest, APopupAlreadyOpenOnTheFirstSocketStaysOpen) {
  TalentsTutorial* tutorial = Start();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(WaitForStep(tutorial, 1));
  tutorial->PerformHighlightedAction();
  ASSERT_TRUE(WaitForStep(tutorial, 2));
  TalentUI* first = tab->smallTalentSockets.front();
  // Opened after step 2 shows and before its press, so the press finds the very state it is meant
  // to bring about and has to leave it so.
  tab->ShowPopup(first);
  tutorial->PerformHighlightedAction();
  EXPECT_TRUE(PopupOn(first)) << "the forwarded press must not toggle it shut";
}

TEST_F(TalentsTutorialTest, APopupMovedToAnotherSocketStillBuysTheFirstTalent) {
  // With 100 gold in hand a charge would show in the balance, which a walk with an empty purse
  // could not tell.
  TalentsTutorial* tutorial = Start(100);
  ASSERT_NE(tutorial, nullptr);
  for (int step = 1; step <= 2; ++step) {
    ASSERT_TRUE(WaitForStep(tutorial, step));
    tutorial->PerformHighlightedAction();
  }
  ASSERT_TRUE(WaitForStep(tutorial, 3));
  // The upgrade button belongs to the shared pop-up, which now shows a big talent. The press must
  // still end at the first small one: 1 small and 0 big bought.
  tab->ShowPopup(tab->bigTalentSockets.front());
  ASSERT_TRUE(tutorial->PerformHighlightedAction());
  EXPECT_EQ(talents->SmallTalentsUnlocked(), 1);
  EXPECT_EQ(talents->BigTalentsUnlocked(), 0);
  EXPECT_EQ(playerData->Gold(), 100) << "the first small talent is free";
  EXPECT_TRUE(Complete());
}

}  // namespace
}  // namespace wktest
