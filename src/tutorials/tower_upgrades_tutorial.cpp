#include "tutorials/tower_upgrades_tutorial.h"

#include <string>

#include "content/tower_skill_card_data.h"
#include "content/tutorial_data.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/routines/routine.h"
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

using platform::Button;
using platform::Debug;
using platform::SceneManager;
using platform::Vector2;

namespace {

constexpr const char* kTowersFeature = "towers";

struct StepLook {
  const char* target;  // for the log when the control is missing
  Vector2 circleSize;
  float turn;
};

// Steps 1 … 6; text k - 1 goes with step k.
constexpr StepLook kStepLooks[TowerUpgradesTutorial::kSteps] = {
    {"towers button", {250, 250}, TowerUpgradesTutorial::kFirstStepTurn},
    {"upgradeable tower card", {450, 450}, 0},
    {"pop-up upgrade button", {300, 300}, 0},
    {"pop-up close button", {200, 200}, 0},
    {"battle button", {250, 250}, 0},
    {"start-battle button", {600, 350}, 0},
};

Button* BarButton(wardkeep::MenuPage page) {
  BottomBar* bar = SceneManager::FindObjectOfType<BottomBar>(true);
  const auto index = static_cast<size_t>(page);
  if (!bar || index >= bar->buttons.size() || !bar->buttons[index]) return nullptr;
  BottomBarButton* entry = bar->buttons[index];
  return entry->button ? entry->button : entry->GetComponent<Button>();
}

Button* CardButton(TowersTab* tab, const TowerSkillCardData* tower) {
  TowerUpgradeCard* card = tab && tower ? tab->GetTowerCard(tower) : nullptr;
  if (!card) return nullptr;
  return card->button ? card->button : card->GetComponent<Button>();
}

const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

const std::vector<std::string>& TowerUpgradesTutorial::FeaturesUnlocked() const {
  return TutorialKindFeatures("TowerUpgradesTutorial");
}

const TowerSkillCardData* TowerUpgradesTutorial::FirstUpgradeableTower(bool log) {
  TowersManager* towers = TowersManager::Instance();
  if (!towers) return nullptr;
  for (const TowerSkillCardData* tower : towers->allTowers) {
    if (!tower) continue;
    const bool locked = tower->Locked();
    const bool canUpgrade = tower->CanUpgrade();
    if (log)
      Debug::Log("Checking tower " + tower->skillName + ", Locked: " + Flag(locked) +
                 ", CanUpgrade: " + Flag(canUpgrade));
    if (!locked && canUpgrade) return tower;
  }
  return nullptr;
}

bool TowerUpgradesTutorial::CanStartTutorial() {
  if (!SceneIs(kTutorialMenuScene)) {
    Debug::Log("Can't because not in MenuScene");
    return false;
  }
  if (!FirstUpgradeableTower(true)) {
    Debug::Log("Can't because no towers available to upgrade");
    return false;
  }
  return true;
}

void TowerUpgradesTutorial::Awake() {
  towersButton = BarButton(wardkeep::MenuPage::Towers);
  battleTabButton = BarButton(wardkeep::MenuPage::Battle);
  if (BattleTab* battle = SceneManager::FindObjectOfType<BattleTab>(true)) startBattleButton = battle->battleButton;
  towersTab = SceneManager::FindObjectOfType<TowersTab>(true);
  if (towersTab) {
    closeWindow = towersTab->selectedTowerUpgradePopup.closeButton;
    popupUpgradeButton = towersTab->selectedTowerUpgradePopup.upgradeButton;
  }
  upgradeableTowerButton = CardButton(towersTab, FirstUpgradeableTower(false));
}

void TowerUpgradesTutorial::StartTutorial() {
  CleanUp();
  if (circle) circle->gameObject()->SetActive(false);
  if (circle2) circle2->gameObject()->SetActive(false);
  if (invisibleButton) invisibleButton->gameObject()->SetActive(false);
  StartRoutine(_StepAfterDelay(1));
}

platform::Routine TowerUpgradesTutorial::_StepAfterDelay(int step) {
  co_await platform::Seconds{kStepDelay};
  ShowStep(step);
}

Button* TowerUpgradesTutorial::Target(int step) {
  switch (step) {
    case 1:
      return towersButton;
    case 2:
      // The cards are filled when the towers page is first shown: look again if it was not yet.
      if (!upgradeableTowerButton) upgradeableTowerButton = CardButton(towersTab, FirstUpgradeableTower(false));
      return upgradeableTowerButton;
    case 3:
      return popupUpgradeButton;
    case 4:
      return closeWindow;
    case 5:
      return battleTabButton;
    case 6:
      return startBattleButton;
    default:
      return nullptr;
  }
}

void TowerUpgradesTutorial::ShowStep(int step) {
  if (ended_) return;
  if (step == 1) UnlockableFeature::UnlockFeature(kTowersFeature);
  Button* target = Target(step);
  auto* rect = target ? dynamic_cast<const platform::RectTransform*>(target->transform()) : nullptr;
  if (!rect) {
    // A missing control would hold the player on a dimmed screen: end instead.
    Debug::LogError(std::string("TowerUpgradesTutorial: no ") + kStepLooks[step - 1].target + " for step " +
                    std::to_string(step) + "; the tutorial ends");
    ended_ = true;
    EndTutorial();
    return;
  }
  step_ = step;
  const StepLook& look = kStepLooks[step - 1];
  if (background) background->gameObject()->SetActive(true);
  SetBackground(kDim);
  PlaceOn(circle, rect, look.circleSize);
  PointAt(rect, look.turn);
  if (step == 1) PulsePointer(false);
  if (Button* press = LayInvisibleButtonOn(target)) press->onClick.AddListener([this, step] { Pressed(step); });
  ShowText(step - 1);
}

void TowerUpgradesTutorial::Pressed(int step) {
  if (ended_ || step != step_) return;
  step_ = 0;
  if (step == kSteps) {
    ended_ = true;
    EndTutorial();
    return;
  }
  // The step's typewriter goes too: its first frame would show the text again after the clean-up.
  StopAllRoutines();
  CleanUp();
  StartRoutine(_StepAfterDelay(step + 1));
}
