#include "tutorials/hunts_tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_scene.h"
#include "battle/battle_fixture.h"
#include "content/tutorial_data.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/features/unlockable_feature.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu/hunt_banner_ui.h"
#include "screens/menu/hunts_tab.h"
#include "screens/menu_scene.h"
#include "support/fake_tutorial.h"
#include "support/tutorial_fixture.h"
#include "tutorials/menu_tutorial_fixture.h"
#include "tutorials/tutorial_prefab.h"
#include "tutorials/tutorials_manager.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::SceneManager;
using platform::Vector2;

constexpr const char* kId = "04a7160d-0488-46d6-a3ba-cbc50949ef26";
constexpr const char* kChainId = "33333333-0000-0000-0000-000000000001";

// The real menu, loaded as "MenuScene" over a first world of 16 battles and two hunts and a second
// world, with a tutorials manager holding the hunts tutorial as an independent one (and, when a
// test asks, one chain tutorial before it). "GameScene" is an empty scene that counts its loads.
class HuntsTutorialTest : public MenuTutorialTest {
 protected:
  void SetUp() override {
    MenuTutorialTest::SetUp();
    content.AddWorld(16, 2);
    content.AddWorld(16, 1);
  }

  void WinBattles(int count) {
    for (int i = 0; i < 16; ++i) content.worlds[0]->levels[i]->SetCompleted(i < count);
  }
  void SetTickets(int amount) {
    playerData->RemoveCurrency(CurrencyType::BossModeTicket, Tickets());
    playerData->AddCurrency(CurrencyType::BossModeTicket, amount);
  }
  int Tickets() { return playerData->GetCurrencyAmount(CurrencyType::BossModeTicket); }
  const Hunt& FirstHunt() const { return content.worlds[0]->hunts.front(); }

  // The managers and the tutorial templates.
  void MakeManagers(bool withChain = false) {
    CreateManagers();
    manager = MakeTutorialsManager({}, {AuthoredTutorial(kId, "HuntsTutorial")}, [&](TutorialsManager& m) {
      if (withChain) m.AddTutorial(FakeTutorialPrefab(kChainId, chain), false);
    });
  }
  // The managers, then the menu (as "MenuScene" unless told otherwise).
  void Build(bool withChain = false, bool asMenuScene = true) {
    MakeManagers(withChain);
    if (asMenuScene) {
      OpenMenu();
    } else {
      wardkeep::BuildMenuScene();
      world.StepFrame();
    }
    tab = SceneManager::FindObjectOfType<HuntsTab>(true);
    bar = SceneManager::FindObjectOfType<BottomBar>(true);
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(bar, nullptr);
  }
  TutorialObject* Template() const { return manager->independentTutorials.front(); }
  HuntsTutorial* Live() const { return dynamic_cast<HuntsTutorial*>(manager->GetCurrentTutorial()); }
  HuntsTutorial* Start() {
    // The menu may have offered it already when its page was first shown: start afresh.
    if (TutorialObject* running = manager->GetCurrentTutorial()) {
      platform::Object::Destroy(running->gameObject());
      world.StepFrame();
    }
    manager->StartTutorial(com::Velmo::Tools::UniqueID(kId));
    return Live();
  }

  bool Follow(int tries = 5) { return FollowTutorial(world, *manager, tries); }
  static void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 0.5f);
    EXPECT_NEAR(a.y, b.y, 0.5f);
  }
  static Vector2 Size(const platform::RectTransform* rt) { return GuidedTutorial::SizeOf(rt); }

  TutorialsManager* manager = nullptr;
  HuntsTab* tab = nullptr;
  BottomBar* bar = nullptr;
  std::shared_ptr<FakeTutorialRecord> chain = std::make_shared<FakeTutorialRecord>();
};

struct StartCase {
  const char* name;
  int battlesWon;  // of the first world, from its first
  int selectedWorld;
  bool chainComplete;  // the one chain tutorial
  bool expected;
};

TEST_F(HuntsTutorialTest, StartsOnTheFirstWorldFromItsFifteenthBattleOnceTheChainIsDone) {
  Build(true);
  content.worlds[1]->SetWorldUnlocked(true);
  // The second world as far on as the first: only being the selected world tells them apart.
  for (int i = 0; i < 15; ++i) content.worlds[1]->levels[i]->SetCompleted(true);
  const StartCase cases[] = {
      {"at battle index 14", 14, 0, true, true},   {"past it", 15, 0, true, true},
      {"every battle won", 16, 0, true, true},     {"at battle index 13", 13, 0, true, false},
      {"chain not complete", 14, 0, false, false}, {"second world selected", 14, 1, true, false},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    WinBattles(c.battlesWon);
    levelManager->SetSelectedWorld(c.selectedWorld);
    platform::Prefs::SetInt(TutorialsManager::CompletionKey(com::Velmo::Tools::UniqueID(kChainId)),
                            c.chainComplete ? 1 : 0);
    EXPECT_EQ(Template()->CanStartTutorial(), c.expected);
  }
}

TEST_F(HuntsTutorialTest, OutsideTheMenuSceneItNeverStarts) {
  WinBattles(14);
  Build(false, false);
  EXPECT_FALSE(Template()->CanStartTutorial());
}

TEST_F(HuntsTutorialTest, StartedWhereThereIsNoHuntsPageItSaysSoAndStepsAsideUnfinished) {
  MakeManagers();
  SetTickets(0);
  LogCapture log;
  manager->StartTutorial(com::Velmo::Tools::UniqueID(kId));
  world.Step(1);
  EXPECT_TRUE(log.ContainsError("HuntsTutorial: the scene has no hunts button; the tutorial does not run"));
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_FALSE(TutorialsManager::IsTutorialComplete(com::Velmo::Tools::UniqueID(kId))) << "offered again later";
  EXPECT_EQ(Tickets(), 0) << "nothing is given for a tutorial that does not run";
}

struct TopUpCase {
  const char* name;
  int stars;  // of the first hunt
  int held;
  int expected;
};

TEST_F(HuntsTutorialTest, TopsTheTicketsUpToExactlyOneAdmissionOfTheFirstHunt) {
  const TopUpCase cases[] = {
      {"none held", 0, 0, 1},
      {"enough held", 0, 1, 1},
      {"more held", 0, 5, 5},
      {"three stars double the fee", 3, 0, 2},
      {"one short of the doubled fee", 3, 1, 2},
      {"two stars do not double it", 2, 0, 1},
  };
  WinBattles(14);
  Build();
  for (const TopUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    FirstHunt().SetStarsCompleted(c.stars);
    SetTickets(c.held);
    HuntsTutorial* t = Start();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Tickets(), c.expected);
    platform::Object::Destroy(t->gameObject());
    world.StepFrame();
  }
}

// The edge case the bot depends on: with no ticket at all, the highlighted presses lead to the hunts
// page, the first hunt's pop-up and its start, which pays the one ticket given and loads the hunt.
TEST_F(HuntsTutorialTest, TheHighlightedPressesStartTheFirstHuntOnAPlayerWithNoTickets) {
  WinBattles(14);
  Build();
  SetTickets(0);
  // The hunts button locked behind its feature, as the menu has it for a new player: greyed out.
  BottomBarButton* huntsEntry = bar->buttons[3];
  huntsEntry->featureID = "bosses";
  huntsEntry->isUnlockedFromStart = false;
  huntsEntry->DeactivateForNow();
  ASSERT_FALSE(huntsEntry->button->interactable());
  const int gems = playerData->Gems();
  HuntsTutorial* t = Start();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Tickets(), 1);
  EXPECT_FALSE(t->PerformHighlightedAction()) << "nothing is asked during the first pause";

  // Steps 1-2: the hunts button, ringed 100 wider and 70 taller, the hand turned.
  world.Step(0.6);
  EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("bosses"));
  EXPECT_TRUE(huntsEntry->button->interactable()) << "unlocked for the player to press";
  ASSERT_NE(t->HighlightedButton(), nullptr);
  ASSERT_EQ(t->huntsButton, bar->buttons[3]->button);
  const auto* huntsRect = dynamic_cast<platform::RectTransform*>(t->huntsButton->transform());
  ExpectNear(t->circle->sizeDelta(), Size(huntsRect) + Vector2(100, 70));
  EXPECT_FLOAT_EQ(t->background->color().a, 0.9f);
  EXPECT_FLOAT_EQ(t->pointer->localEulerAngles().z, 220);
  EXPECT_TRUE(t->textSteps[0]->activeSelf());
  ASSERT_TRUE(t->PerformHighlightedAction());
  EXPECT_EQ(bar->selectedButtonIndex, 3);
  EXPECT_FALSE(t->invisibleButton->gameObject()->activeSelf());

  // Step 3: the first banner, showing the first world's first hunt.
  ASSERT_TRUE(Follow());
  HuntBannerUI* banner = tab->GetHuntBanner(0);
  EXPECT_EQ(banner->hunt(), &FirstHunt());
  EXPECT_TRUE(t->textSteps[1]->activeSelf());
  EXPECT_FLOAT_EQ(t->pointer->localEulerAngles().z, 0);
  world.Step(0.3);
  ASSERT_TRUE(tab->popup.Active());
  EXPECT_EQ(tab->popup.hunt(), &FirstHunt());

  // Step 4: the ticket counter and the start button, both ringed; a press anywhere goes on.
  ASSERT_TRUE(Follow());
  EXPECT_TRUE(t->circle->gameObject()->activeSelf());
  EXPECT_TRUE(t->circle2->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(t->background->color().a, 0.96f);
  EXPECT_TRUE(t->textSteps[2]->activeSelf());
  ExpectNear(t->invisibleButtonRect->sizeDelta(), {100000, 100000});
  const auto* startRect = dynamic_cast<platform::RectTransform*>(tab->popup.startButton->transform());
  ExpectNear(t->circle2->sizeDelta(), Size(startRect) + Vector2(100, 100));
  EXPECT_EQ(gameBuilds, 0);

  // Step 5: the start button pays the ticket, starts the hunt and ends the tutorial.
  ASSERT_TRUE(Follow());
  EXPECT_TRUE(t->textSteps[3]->activeSelf());
  EXPECT_FALSE(t->circle->gameObject()->activeSelf());
  EXPECT_TRUE(t->circle2->gameObject()->activeSelf()) << "the start button stays ringed";
  EXPECT_EQ(Tickets(), 0) << "the admission was paid in tickets";
  EXPECT_EQ(playerData->Gems(), gems);
  EXPECT_TRUE(tab->popup.starting());
  EXPECT_EQ(levelManager->CurrentGameMode(), LevelManager::GameMode::Hunt);
  EXPECT_EQ(levelManager->GetSelectedHunt(), &FirstHunt());
  EXPECT_TRUE(TutorialsManager::IsTutorialComplete(com::Velmo::Tools::UniqueID(kId)));
  world.StepFrame();
  EXPECT_FALSE(manager->IsATutorialActive());
  world.Step(0.3);
  EXPECT_EQ(gameBuilds, 1) << "the hunt's battle loads";
}

}  // namespace
}  // namespace wktest
