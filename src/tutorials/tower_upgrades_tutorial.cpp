/*
 * Supplies the six steps that SteppedTutorial runs for one tower upgrade and the way back to
 * battle. Awake caches the controls of the bottom bar, the pop-up and the battle page. The search
 * for an upgradeable tower serves both the start check and the choice of the card to point at, and
 * the card is looked up again in step 2 if Awake could not find it.
 */
#include "tutorials/tower_upgrades_tutorial.h"

#include <string>

#include "content/tower_skill_card_data.h"
#include "content/tutorial_data.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/routines/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/features/feature_ids.h"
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

namespace {

// Steps 1 … 6; text k - 1 goes with step k.
constexpr SteppedTutorial::StepLook kStepLooks[TowerUpgradesTutorial::kSteps] = {
    {"towers button", {250, 250}, SteppedTutorial::kFirstStepTurn},
    {"upgradeable tower card", {450, 450}, 0},
    {"pop-up upgrade button", {300, 300}, 0},
    {"pop-up close button", {200, 200}, 0},
    {"battle button", {250, 250}, 0},
    {"start-battle button", {600, 350}, 0},
};

// Gives null when the tab, the tower or its card is missing. The card's own button field is
// preferred over a Button component on its object.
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

// A missing manager gives null, the same as no match. The search stops at the first match, so
// later towers are neither examined nor logged.
const TowerSkillCardData* TowerUpgradesTutorial::FirstUpgradeableTower(bool log) {
  TowersManager* towers = TowersManager::Instance();
  if (!towers) return nullptr;
  for (const TowerSkillCardData* tower : towers->allTowers) {
    if (!tower) continue;
    // Both values are read before the log line, so a locked tower's upgrade state is logged too. A
    // tower with Locked true and CanUpgrade true is passed over.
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
  // The static search is used instead of the cached card button, because that field is filled by
  // Awake and this check may run before it.
  if (!FirstUpgradeableTower(true)) {
    Debug::Log("Can't because no towers available to upgrade");
    return false;
  }
  return true;
}

void TowerUpgradesTutorial::Awake() {
  towersButton = SteppedTutorial::BarButton(wardkeep::MenuPage::Towers);
  battleTabButton = SteppedTutorial::BarButton(wardkeep::MenuPage::Battle);
  // Without a battle tab the field stays null, and ShowStep logs the missing control when step 6
  // comes.
  if (BattleTab* battle = SceneManager::FindObjectOfType<BattleTab>(true)) startBattleButton = battle->battleButton;
  towersTab = SceneManager::FindObjectOfType<TowersTab>(true);
  if (towersTab) {
    closeWindow = towersTab->selectedTowerUpgradePopup.closeButton;
    popupUpgradeButton = towersTab->selectedTowerUpgradePopup.upgradeButton;
  }
  upgradeableTowerButton = CardButton(towersTab, FirstUpgradeableTower(false));
}

// Steps count from 1, so step 6 reads entry 5.
const SteppedTutorial::StepLook& TowerUpgradesTutorial::Look(int step) const { return kStepLooks[step - 1]; }

// ShowStep calls this just before it asks for the target, so the towers feature is unlocked when
// step 1 appears, after the first delay, not when the tutorial starts.
void TowerUpgradesTutorial::BeforeStep(int step) {
  if (step == 1) UnlockableFeature::UnlockFeature(kTowersFeature);
}

Button* TowerUpgradesTutorial::Target(int step) {
  switch (step) {
    case 1:
      return towersButton;
    case 2:
      // The cards are filled when the towers page is first shown: look again if it was not yet.
      if (!upgradeableTowerButton) upgradeableTowerButton = CardButton(towersTab, FirstUpgradeableTower(false));
      // Once found, the button is kept and the search is not repeated.
      return upgradeableTowerButton;
    case 3:
      return popupUpgradeButton;
    case 4:
      return closeWindow;
    case 5:
      return battleTabButton;
    case 6:
      return startBattleButton;
    // A null target makes ShowStep step aside. Normal play does not get here, since the press on
    // step 6 ends the tutorial.
    default:
      return nullptr;
  }
}
