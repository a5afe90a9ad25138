#include "tutorials/daily_reward_tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_scene.h"
#include "battle/battle_fixture.h"
#include "content/daily_reward_drop.h"
#include "content/tutorial_data.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/daily_reward.h"
#include "progression/features/unlockable_feature.h"
#include "screens/menu_scene.h"
#include "support/tutorial_fixture.h"
#include "tutorials/menu_tutorial_fixture.h"
#include "tutorials/tutorial_prefab.h"
#include "tutorials/tutorials_manager.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::SceneManager;
using platform::Vector2;

constexpr const char* kId = "2d25e516-aade-4fcd-be33-92f56e18606a";

// The real menu, loaded as "MenuScene" over a first world of five battles and a week of gold days,
// with a tutorials manager whose chain is the daily reward tutorial alone.
class DailyRewardTutorialTest : public MenuTutorialTest {
 protected:
  void SetUp() override {
    MenuTutorialTest::SetUp();
    content.AddWorld(5, 1);
    for (int i = 0; i < 7; ++i) {
      DailyRewardDrop& d = ContentDatabase::Instance().week1Drops.emplace_back();
      d.rewardType = DailyRewardType::currency;
      d.currencyType = CurrencyType::Gold;
      d.rewardAmount = 100 * (i + 1);
    }
  }

  void WinBattles(int count) {
    for (int i = 0; i < count; ++i) content.worlds[0]->levels[i]->SetCompleted(true);
  }
  // The managers and the tutorial template.
  void MakeManagers() {
    CreateManagers();
    manager = MakeTutorialsManager({AuthoredTutorial(kId, "DailyRewardTutorial")}, {});
  }
  // The managers, then the menu (as "MenuScene" unless told otherwise).
  void Build(bool asMenuScene = true) {
    MakeManagers();
    if (asMenuScene) {
      OpenMenu();
    } else {
      wardkeep::BuildMenuScene();
      world.StepFrame();
    }
    daily = SceneManager::FindObjectOfType<DailyReward>(true);
    ASSERT_NE(daily, nullptr);
  }
  TutorialObject* Template() const { return manager->tutorials.front(); }
  DailyRewardTutorial* Live() const { return dynamic_cast<DailyRewardTutorial*>(manager->GetCurrentTutorial()); }

  bool Follow(int tries = 5) { return FollowTutorial(world, *manager, tries); }

  static void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 0.5f);
    EXPECT_NEAR(a.y, b.y, 0.5f);
  }

  TutorialsManager* manager = nullptr;
  DailyReward* daily = nullptr;
};

struct StartCase {
  const char* name;
  int battlesWon;
  bool claimedToday;
  bool expected;
};

TEST_F(DailyRewardTutorialTest, StartsInTheMenuOnceTheFourthBattleIsWonAndADayIsOpen) {
  Build();
  const StartCase cases[] = {
      {"all met", 4, false, true},
      {"more battles won", 5, false, true},
      {"fourth battle not won", 3, false, false},
      {"no battle won", 0, false, false},
      {"today's reward already claimed", 4, true, false},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 5; ++i) content.worlds[0]->levels[i]->SetCompleted(i < c.battlesWon);
    platform::Prefs::DeleteKey(DailyReward::kLastClaimedKey);
    platform::Prefs::DeleteKey(DailyReward::DropKey(0));
    if (c.claimedToday) {
      DailyReward::StoreDate(DailyReward::kLastClaimedKey, now);
      platform::Prefs::SetInt(DailyReward::DropKey(0), 1);
    }
    daily->LoadCalendar();
    EXPECT_EQ(Template()->CanStartTutorial(), c.expected);
  }
}

TEST_F(DailyRewardTutorialTest, OutsideTheMenuSceneItNeverStarts) {
  WinBattles(4);
  Build(false);
  ASSERT_TRUE(daily->CanClaimReward());
  EXPECT_FALSE(Template()->CanStartTutorial());
}

TEST_F(DailyRewardTutorialTest, AFirstWorldShorterThanFourBattlesNeverStartsIt) {
  content.worldRecords.front().levels.resize(3);
  WinBattles(3);
  Build();
  EXPECT_FALSE(Template()->CanStartTutorial());
}

TEST_F(DailyRewardTutorialTest, StartedWhereThereIsNoCalendarItSaysSoAndStepsAsideUnfinished) {
  MakeManagers();
  LogCapture log;
  manager->StartTutorial(com::Velmo::Tools::UniqueID(kId));
  world.Step(1);
  EXPECT_TRUE(log.ContainsError("DailyRewardTutorial: the scene has no daily calendar; the tutorial does not run"));
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_FALSE(TutorialsManager::IsTutorialComplete(com::Velmo::Tools::UniqueID(kId))) << "offered again later";
}

// The bot follows every step with the highlighted press alone: the calendar opens, today's day is
// claimed and paid, and the last press ends the tutorial with its completion and its features.
TEST_F(DailyRewardTutorialTest, TheHighlightedPressesOpenTheCalendarClaimTheDayAndEnd) {
  WinBattles(4);
  Build();
  // The calendar button hidden behind its feature, as the menu has it for a new player.
  GameObject* calendarButton = daily->openButton->gameObject();
  if (!UnlockableFeature::FindByID("daily_rewards"))
    calendarButton->AddComponent<UnlockableFeature>()->featureID = "daily_rewards";
  calendarButton->SetActive(false);
  // The menu has offered it when its battle page was first shown: start afresh with the button hidden.
  if (TutorialObject* running = manager->GetCurrentTutorial()) {
    platform::Object::Destroy(running->gameObject());
    world.StepFrame();
  }
  const int gold = playerData->Gold();
  manager->StartNextTutorial();
  DailyRewardTutorial* t = Live();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(calendarButton->activeInHierarchy()) << "the tutorial shows the calendar button it explains";
  for (const char* feature : {"daily_rewards", "shop", "battle_chest"})
    EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked(feature)) << feature;
  EXPECT_FALSE(t->PerformHighlightedAction()) << "nothing is asked during the first pause";

  // Step 2: the calendar button.
  world.Step(0.6);
  ASSERT_NE(t->HighlightedButton(), nullptr);
  ExpectNear(t->circle->sizeDelta(), {100, 100});
  EXPECT_FLOAT_EQ(t->background->color().a, 0.8f);
  EXPECT_TRUE(t->textSteps[0]->activeSelf());
  EXPECT_TRUE(t->pointer->gameObject()->activeSelf());
  EXPECT_FALSE(daily->PanelShown());
  ASSERT_TRUE(t->PerformHighlightedAction());
  EXPECT_TRUE(daily->PanelShown());

  // Step 4: the claim button, ringed 80 wider and taller than itself.
  ASSERT_TRUE(Follow());
  EXPECT_FALSE(t->textSteps[0]->activeSelf());
  EXPECT_TRUE(t->textSteps[1]->activeSelf());
  const auto* claimRect = dynamic_cast<platform::RectTransform*>(daily->claimButton->transform());
  // Ringed on its laid-out size (the panel may still be growing it in) plus the margin, and the
  // invisible button as large as the button will be.
  ExpectNear(t->circle->sizeDelta(), claimRect->size() + Vector2(80, 80));
  ExpectNear(t->invisibleButtonRect->sizeDelta(), claimRect->size());
  EXPECT_NEAR(GuidedTutorial::CentreOf(t->invisibleButtonRect).y, GuidedTutorial::CentreOf(claimRect).y, 0.5f);
  EXPECT_EQ(playerData->Gold(), gold + 100) << "day 1 is paid";
  EXPECT_EQ(platform::Prefs::GetInt(DailyReward::DropKey(0)), 1);
  EXPECT_FALSE(daily->CanClaimReward());

  // Step 5: a press anywhere ends it.
  world.Step(0.6);
  EXPECT_FALSE(TutorialsManager::IsTutorialComplete(t->tutorialID));
  ASSERT_NE(t->HighlightedButton(), nullptr);
  EXPECT_FALSE(t->circle->gameObject()->activeSelf());
  EXPECT_TRUE(t->textSteps[2]->activeSelf());
  ExpectNear(t->invisibleButtonRect->sizeDelta(), {100000, 100000});
  ASSERT_TRUE(t->PerformHighlightedAction());
  t->PerformHighlightedAction();  // a second press in the same frame ends nothing twice
  world.StepFrame();
  EXPECT_EQ(Live(), nullptr);
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_TRUE(TutorialsManager::IsTutorialComplete(com::Velmo::Tools::UniqueID(kId)));
  EXPECT_EQ(playerData->Gold(), gold + 100) << "one day paid once";
}

}  // namespace
}  // namespace wktest
