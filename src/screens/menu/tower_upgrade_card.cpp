/*
 * Fills one card from either a tower or a passive and passes its press on to the tab. SetTowerData
 * and SetSkillData each set their own data pointer and clear the other, then share ShowLook,
 * SetNotification and SetLocked. SetLocked comes last because it picks its text from whichever
 * pointer is set and turns the badge off. The active state of the lock marker is itself the lock
 * flag that IsLocked and Select read.
 */
#include "screens/menu/tower_upgrade_card.h"

#include <string>

#include "content/skill_card_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "progression/towers_manager.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/towers_tab.h"

using namespace platform;

void TowerUpgradeCard::Awake() { Initialize(); }

// Runs once, from Awake or from the first fill, whichever comes first, so a card filled before it
// wakes already has its button and badge. References wired beforehand are kept.
void TowerUpgradeCard::Initialize() {
  if (initialized) return;
  initialized = true;
  if (!button) button = GetComponent<Button>();
  if (!notification) notification = gameObject()->GetComponentInChildren<NotificationContainer>(true);
  if (button) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { Select(); });
  }
}

std::string TowerUpgradeCard::LockText(const SkillCardData& data) {
  // A card sold in the shop is not reached by playing: say where it is sold.
  if (data.unlockType == UnlockType::Currency || data.unlockType == UnlockType::IAP) return "In the Shop";
  if (!data.isTower) return "Keep playing!";
  // World and battle are stored from zero: world 0, battle 4 reads "Battle 1-5". Towers sold in
  // the shop have already returned above.
  if (data.unlockType == UnlockType::Progression)
    return "Battle " + std::to_string(data.unlockOnWorld + 1) + "-" + std::to_string(data.unlockOnBattle + 1);
  return "Keep playing!";
}

bool TowerUpgradeCard::IsLocked() const { return locked && locked->activeSelf(); }

void TowerUpgradeCard::ShowLook(const SkillCardData& data, bool isLocked) {
  if (towerName) towerName->SetText(data.skillName);
  if (foilShine) foilShine->SetActive(data.foil && !data.foilMaterial.empty());
  if (frame) frame->SetColor(isLocked ? kLockedFrameColor : Color::white());
  if (towerImageEffect) towerImageEffect->greyscale = isLocked;
}

void TowerUpgradeCard::SetNotification(bool show) {
  if (!notification) return;
  // Only a change is announced, so a refill does not ripple through every badge owner.
  if (show == notification->activeNotification) {
    // The flag already agrees, but the badge object may not, so it is set directly without an
    // announcement.
    if (notification->notificationObj) notification->notificationObj->SetActive(show);
    return;
  }
  if (show)
    notification->ShowNotification();
  else
    notification->HideNotification();
}

void TowerUpgradeCard::SetTowerData(const TowerSkillCardData& data, TowersTab* tab) {
  Initialize();
  towerData = &data;
  skillData = nullptr;
  towersTab = tab;
  TowersManager* manager = TowersManager::Instance();
  // Without a manager the tower counts as locked, and the level and experience below fall back to
  // 0.
  const bool isLocked = !manager || !manager->IsTowerUnlocked(data);

  if (towerImage) {
    towerImage->sprite = data.towerIcon.LoadForDrawing();
    towerImage->preserveAspect = true;
  }
  ShowLook(data, isLocked);
  if (expBar) expBar->SetActive(!isLocked);
  if (levelBadge) levelBadge->SetActive(!isLocked);

  const int level = manager ? manager->GetLevel(data.skillID) : 0;
  const int held = manager ? manager->GetExp(data.skillID) : 0;
  const bool top = level >= TowersManager::kMaxTowerLevel;
  // Stays 0 at the top level, where the next level's need is not asked for and the text reads
  // "MAX".
  const int needed = manager && !top ? manager->GetExpToNextLevel(data.skillID) : 0;
  if (experience) experience->SetText(top ? "MAX" : std::to_string(held) + "/" + std::to_string(needed));
  // Holding 15 of 20 fills 0.75 of the bar. The test for a need above 0 avoids a division by zero.
  if (experienceFill)
    experienceFill->SetFillAmount(top ? 1.0f : needed > 0 ? static_cast<float>(held) / static_cast<float>(needed) : 0);
  // Levels count from zero, so level 0 is shown as "Lv.1".
  if (towerLevel) towerLevel->SetText("Lv." + std::to_string(level + 1));

  // A refilled card may still carry the lock from its previous data, so it is cleared before the
  // new state is applied.
  if (locked) locked->SetActive(false);
  bool canUpgrade = false;
  // The badge needs an unlocked tower, enough experience and enough gold. The test for the top
  // level matters because needed is 0 there and held >= needed would pass.
  if (!isLocked && !top && held >= needed && manager) {
    PlayerData* wallet = PlayerData::Instance();
    canUpgrade = wallet && wallet->Gold() >= manager->GetUpgradeGoldCost(data.skillID);
  }
  SetNotification(canUpgrade);
  if (isLocked) SetLocked();
}

// The caller decides whether a passive is locked, whereas SetTowerData asks the manager itself.
// Level and experience have no meaning here, so their holders are hidden.
void TowerUpgradeCard::SetSkillData(const SkillCardData& data, TowersTab* tab, bool isLocked) {
  Initialize();
  skillData = &data;
  towerData = nullptr;
  towersTab = tab;
  if (towerImage) {
    towerImage->sprite = data.levels.empty() ? nullptr : data.levels[0].towerLevelImage.LoadForDrawing();
    towerImage->preserveAspect = true;
  }
  ShowLook(data, isLocked);
  if (expBar) expBar->SetActive(false);
  if (levelBadge) levelBadge->SetActive(false);
  if (locked) locked->SetActive(false);
  SetNotification(false);
  if (isLocked) SetLocked();
}

void TowerUpgradeCard::SetLocked() {
  if (locked) locked->SetActive(true);
  const SkillCardData* shown = towerData ? towerData : skillData;
  if (lockedText) lockedText->SetText(shown ? LockText(*shown) : "Keep playing!");
  SetNotification(false);
}

void TowerUpgradeCard::Select() {
  // A locked card ignores the press silently; the text on its lock already tells how to get it.
  if (IsLocked()) return;
  if (!towersTab) {
    Debug::LogError("TowerUpgradeCard: " + std::string(towerName ? towerName->text : "a card") +
                    " has no towers tab to open");
    return;
  }
  towersTab->SelectTowerUpgradeCard(this);
}
