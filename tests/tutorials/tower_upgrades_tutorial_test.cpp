/*
 * Checks a six-step guided walk that opens the towers page, upgrades a tower that is ready,
 * returns to the battle page and starts a battle. Tower progress is written to the preferences
 * first, then the managers are made, then the tutorials manager, and the menu is opened last,
 * because each stage reads what the one before it left. The tests cover the start condition with
 * its log lines, the choice of tower, the whole walk with the real effect of each press, and a
 * control that has gone missing.
 */
#include "tutorials/tower_upgrades_tutorial.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "battle/battle_fixture.h"
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "content/tutorial_data.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/features/unlockable_feature.h"
#include "progression/towers_manager.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu/tower_upgrade_card.h"
#include "screens/menu/towers_tab.h"
#include "screens/menu_scene.h"
#include "support/tutorial_fixture.h"
#include "tutorials/menu_tutorial_fixture.h"
#include "tutorials/tutorial_prefab.h"
#include "tutorials/tutorials_manager.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::Prefs;
using platform::SceneManager;

// Shared by MakeTutorials and Complete, so that the completion looked up is the one this tutorial
// saves.
constexpr const char* kTutorialID = "44444444-0000-0000-0000-000000000011";

// The real menu over two test towers, entered by a scene load; "GameScene" is an empty scene
// counted by the test.
class TowerUpgradesTutorialTest : public MenuTutorialTest {
 protected:
  void SetUp() override {
    MenuTutorialTest::SetUp();
    content.AddWorld(3);
    // The order here is the collection's order, since MakeManagers lists the towers as they were
    // added: the archer comes before the cannon.
    archer = &AddTower("Archer");
    cannon = &AddTower("Cannon");
  }

  // Makes a tower and its card together, the card pointing at the tower. It is unlocked from the
  // start unless a test changes that before the managers are made.
  TowerSkillCardData& AddTower(const std::string& name) {
    TowerData& data = towerData.emplace_back();
    data.towerName = name;
    data.levels.resize(5);
    TowerSkillCardData& t = towers.emplace_back();
    t.skillName = name;
    t.unlockType = UnlockType::Start;
    t.towerPrefab = &data;
    t.levels.resize(5);
    return t;
  }
  // Call this before MakeManagers, because the collection reads stored progress when it is made.
  // The card's id in the key keeps the two towers' progress apart.
  static void SetProgress(const TowerSkillCardData& t, int level, int exp) {
    Prefs::SetInt("TowerLevel_" + t.skillID.ToString(), level);
    Prefs::SetInt("TowerExp_" + t.skillID.ToString(), exp);
  }
  // The run's managers with `gold` held; the collection reads the progress stored before.
  void MakeManagers(int gold) {
    CreateManagers();
    // Whatever gold a new player starts with is taken away first, so the balance is exactly
    // `gold`. The threshold cases (24 against 25) and the check for 75 left depend on that.
    playerData->RemoveCurrency(CurrencyType::Gold, playerData->Gold());
    playerData->AddCurrency(CurrencyType::Gold, gold);
    towersManager = MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const auto& t : towers) m.allTowers.push_back(&t);
    });
  }
  void MakeTutorials() { manager = MakeTutorialsManager({AuthoredTutorial(kTutorialID, "TowerUpgradesTutorial")}, {}); }
  TowerUpgradesTutorial* Live() const {
    return manager ? dynamic_cast<TowerUpgradesTutorial*>(manager->GetCurrentTutorial()) : nullptr;
  }
  // Steps frames until the tutorial shows `step` (false after 2 s without it).
  bool WaitForStep(TowerUpgradesTutorial* tutorial, int step) {
    // The step is checked before a frame is run, so a step already showing costs no time. The
    // check after the loop covers a step that appears on the 180th frame.
    for (int frame = 0; frame < 180; ++frame) {
      if (tutorial->CurrentStep() == step) return true;
      world.StepFrame();
    }
    return tutorial->CurrentStep() == step;
  }
  static bool Complete() { return TutorialsManager::IsTutorialComplete(com::Velmo::Tools::UniqueID(kTutorialID)); }

  // Being a member, the capture is in place before the test body runs, so it also holds lines
  // logged while the menu opens.
  LogCapture log;
  // Cards point at these towers, and the collection and the tests point at the cards. Adding at
  // the end of a deque does not move earlier elements, so those pointers stay good, which a
  // growing vector would not promise.
  std::deque<TowerData> towerData;
  std::deque<TowerSkillCardData> towers;
  TowerSkillCardData* archer = nullptr;
  TowerSkillCardData* cannon = nullptr;
  TowersManager* towersManager = nullptr;
  TutorialsManager* manager = nullptr;
};

struct ConditionCase {
  const char* name;
  bool onMenu;
  bool archerLocked;
  int archerExp, cannonExp, gold;
  bool canStart;
  // Expected in cases that start as well as in those that are refused.
  const char* logLine;
};

class TowerUpgradesConditionTest : public TowerUpgradesTutorialTest,
                                   public ::testing::WithParamInterface<ConditionCase> {};

// At level 1 a tower needs 10 experience and 25 gold for its next level.
TEST_P(TowerUpgradesConditionTest, StartsOnTheMenuWithAnUnlockedTowerReadyToUpgrade) {
  const ConditionCase& c = GetParam();
  // Locked before the managers are made. In the case that uses this, the cannon is unlocked but
  // has no experience, so the only tower with enough of it is the locked one.
  if (c.archerLocked) {
    archer->unlockType = UnlockType::Progression;
    archer->unlockOnWorld = 5;
  }
  SetProgress(*archer, 1, c.archerExp);
  SetProgress(*cannon, 1, c.cannonExp);
  MakeManagers(c.gold);
  SceneManager::LoadScene(c.onMenu ? "MenuScene" : "GameScene");
  auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TowerUpgradesTutorial>();
  EXPECT_EQ(tutorial->CanStartTutorial(), c.canStart);
  EXPECT_TRUE(log.Contains(c.logLine, platform::LogType::Log)) << c.logLine;
}

// Ready sits exactly on both thresholds, 10 experience and 25 gold. One less of either refuses: 9
// experience with 100 gold, or 24 gold with 10 experience. TooLittleGold expects the cannon's
// line, so the search must go on past the archer, and ALaterTowerIsReady shows that it can succeed
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, TowerUpgradesConditionTest,
    ::testing::Values(ConditionCase{"Ready", true, false, 10, 0, 25, true,
                                    "Checking tower Archer, Locked: False, CanUpgrade: True"},
                      ConditionCase{"NotOnTheMenu", false, false, 10, 10, 100, false, "Can't because not in MenuScene"},
                      ConditionCase{"TooLittleExperience", true, false, 9, 9, 100, false,
                                    "Can't because no towers available to upgrade"},
                      ConditionCase{"TooLittleGold", true, false, 10, 10, 24, false,
                                    "Checking tower Cannon, Locked: False, CanUpgrade: False"},
                      ConditionCase{"OnlyALockedTowerIsReady", true, true, 10, 0, 100, false,
                                    "Checking tower Archer, Locked: True, CanUpgrade: False"},
                      ConditionCase{"ALaterTowerIsReady", true, false, 0, 10, 100, true,
                                    "Checking tower Cannon, Locked: False, CanUpgrade: True"}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

TEST_F(TowerUpgradesTutorialTest, TheTutorialGuidesTheFirstReadyTowerInCollectionOrder) {
  // The archer comes first but has no experience, so taking the first tower without checking it
  // would highlight the wrong card.
  SetProgress(*archer, 1, 0);
  SetProgress(*cannon, 1, 10);
  MakeManagers(100);
  MakeTutorials();
  OpenMenu();
  TowerUpgradesTutorial* tutorial = Live();
  ASSERT_NE(tutorial, nullptr);
  TowerUpgradeCard* card = tutorial->towersTab->GetTowerCard(cannon);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(tutorial->upgradeableTowerButton, card->button);
}

// The whole walk as the player (and the bot) does it: one press per step on what the tutorial
// highlights, with the real effect of every press.
TEST_F(TowerUpgradesTutorialTest, AWalkThroughEveryStepUpgradesTheTowerAndStartsTheBattle) {
  // Chosen to leave remainders that can be checked: after the upgrade, 12 - 10 = 2 experience and
  // 100 - 25 = 75 gold.
  SetProgress(*archer, 1, 12);
  MakeManagers(100);
  MakeTutorials();
  OpenMenu();
  // Gated as a new player's towers button is: greyed until the tutorial unlocks it.
  auto* bar = SceneManager::FindObjectOfType<BottomBar>(true);
  ASSERT_NE(bar, nullptr);
  BottomBarButton* towersEntry = bar->buttons[static_cast<size_t>(wardkeep::MenuPage::Towers)];
  // The button is greyed after the menu has opened but before the first step shows, so the
  // tutorial itself has to give it back by step 1.
  towersEntry->featureID = "towers";
  towersEntry->isUnlockedFromStart = false;
  towersEntry->DeactivateForNow();
  ASSERT_FALSE(towersEntry->button->interactable());

  TowerUpgradesTutorial* tutorial = Live();
  ASSERT_NE(tutorial, nullptr);
  auto* towersTab = SceneManager::FindObjectOfType<TowersTab>(true);
  auto* battleTab = SceneManager::FindObjectOfType<BattleTab>(true);
  EXPECT_EQ(tutorial->CurrentStep(), 0);
  EXPECT_EQ(tutorial->HighlightedButton(), nullptr);
  world.Step(0.4);
  EXPECT_EQ(tutorial->CurrentStep(), 0) << "the first step waits 0.5 s";

  struct Expected {
    platform::Button* target;
    float circle;  // width; heights differ only on the last step
    float circleHeight;
    float turn;
  };
  // Row 0 belongs to step 1. Circle sizes and turns are compared exactly, so changing a step's
  // look in the tutorial means changing its row here.
  const Expected steps[] = {
      {towersEntry->button, 250, 250, 220},
      {nullptr, 450, 450, 0},  // the card, checked below
      {towersTab->selectedTowerUpgradePopup.upgradeButton, 300, 300, 0},
      {towersTab->selectedTowerUpgradePopup.closeButton, 200, 200, 0},
      {bar->buttons[static_cast<size_t>(wardkeep::MenuPage::Battle)]->button, 250, 250, 0},
      {battleTab->battleButton, 600, 350, 0},
  };
  // Five effects for six steps: the loop ends at the last press before this array is read, and
  // that press is checked after the loop. A new step needs an entry both here and in the table
  // above.
  const std::function<void()> effects[] = {
      [&] {
        EXPECT_EQ(bar->selectedButtonIndex, static_cast<int>(wardkeep::MenuPage::Towers));
        EXPECT_TRUE(towersTab->isActiveAndEnabled());
      },
      [&] {
        EXPECT_TRUE(towersTab->PopupOpen());
        EXPECT_EQ(towersTab->selectedTowerUpgradePopup.tower, archer);
      },
      [&] {
        EXPECT_EQ(towersManager->GetLevel(archer->skillID), 2);
        EXPECT_EQ(towersManager->GetExp(archer->skillID), 2) << "10 experience spent";
        EXPECT_EQ(playerData->Gold(), 75) << "25 gold spent";
      },
      [&] {
        // The pop-up still counts as open while it is closing, so time has to pass before the
        // check.
        world.Step(0.35);  // the pop-up's closing tween
        EXPECT_FALSE(towersTab->PopupOpen());
      },
      [&] { EXPECT_EQ(bar->selectedButtonIndex, static_cast<int>(wardkeep::MenuPage::Battle)); },
  };

  for (int step = 1; step <= TowerUpgradesTutorial::kSteps; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_TRUE(WaitForStep(tutorial, step));
    world.StepFrame();  // the typewriter shows its text on its second frame
    const Expected& e = steps[step - 1];
    // Step 2 has no button in the table; its target is looked up here as the archer's card, when
    // the step is reached.
    platform::Button* target = e.target ? e.target : towersTab->GetTowerCard(archer)->button;
    if (step == 1) {
      EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("towers"));
      EXPECT_TRUE(towersEntry->button->interactable()) << "the towers button is given back";
    }
    EXPECT_FLOAT_EQ(tutorial->background->color().a, 0.9f);
    EXPECT_TRUE(tutorial->circle->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(tutorial->circle->sizeDelta().x, e.circle);
    EXPECT_FLOAT_EQ(tutorial->circle->sizeDelta().y, e.circleHeight);
    EXPECT_FLOAT_EQ(tutorial->pointer->localEulerAngles().z, e.turn);
    EXPECT_TRUE(tutorial->pointer->gameObject()->activeSelf());
    // Exactly one text may show: at step 2, for example, only index 1 is active.
    for (size_t k = 0; k < tutorial->textSteps.size(); ++k)
      EXPECT_EQ(tutorial->textSteps[k]->activeSelf(), static_cast<int>(k) == step - 1) << "text " << k;
    const platform::Vector3 on = GuidedTutorial::CentreOf(static_cast<platform::RectTransform*>(target->transform()));
    const platform::Vector3 button = GuidedTutorial::CentreOf(tutorial->invisibleButtonRect);
    EXPECT_NEAR(button.x, on.x, 0.5f);
    EXPECT_NEAR(button.y, on.y, 0.5f);

    ASSERT_NE(tutorial->HighlightedButton(), nullptr);
    ASSERT_TRUE(tutorial->PerformHighlightedAction());
    if (step == TowerUpgradesTutorial::kSteps) break;
    // Checked before the effect runs, because the fourth effect lets 0.35 s pass, in which the
    // next step may already appear.
    EXPECT_EQ(tutorial->HighlightedButton(), nullptr) << "nothing to press between steps";
    EXPECT_EQ(tutorial->background->color().a, 0) << "cleaned up";
    for (GameObject* text : tutorial->textSteps) EXPECT_FALSE(text->activeSelf());
    effects[step - 1]();
  }

  // The last press starts the battle and ends the tutorial at once.
  EXPECT_TRUE(Complete());
  EXPECT_FALSE(manager->IsATutorialActive());
  // Time for the scene load that the press began. A single build shows the battle was started
  // once.
  world.Step(0.3);
  EXPECT_EQ(gameBuilds, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "GameScene");
  // Read after the menu scene has gone, so the manager has to outlive the scene change.
  EXPECT_EQ(manager->tutorials.front()->FeaturesUnlocked(), std::vector<std::string>{"towers"});
}

TEST_F(TowerUpgradesTutorialTest, AMissingControlStepsAsideUnfinishedInsteadOfHoldingThePlayer) {
  SetProgress(*archer, 1, 12);
  MakeManagers(100);
  MakeTutorials();
  OpenMenu();
  TowerUpgradesTutorial* tutorial = Live();
  ASSERT_NE(tutorial, nullptr);
  // Taken away during the 0.5 s wait before the first step. The 0.6 s below runs just past that
  // wait, so the step is tried and finds no button; it must log the error and end without saving
  // completion.
  tutorial->towersButton = nullptr;
  world.Step(0.6);
  EXPECT_TRUE(log.AnyErrorContains("TowerUpgradesTutorial: no towers button"));
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_FALSE(Complete()) << "offered again later";
}

}  // namespace
}  // namespace wktest
