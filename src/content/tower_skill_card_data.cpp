/*
 * Answers a tower card's unlock, upgrade and offer questions from the progression singletons and
 * persisted flags on each call, keeping no copy in the card.
 */
#include "content/tower_skill_card_data.h"

#include <algorithm>

#include "content/persisted_flag.h"
#include "progression/player_data.h"
#include "progression/towers_manager.h"

// Matches by address, so an equal copy of an unlocked card still counts as locked.
bool TowerSkillCardData::Locked() const {
  TowersManager* towers = TowersManager::Instance();
  if (!towers) return true;
  const auto& unlocked = towers->GetUnlockedTowers();
  return std::find(unlocked.begin(), unlocked.end(), this) == unlocked.end();
}

// Both thresholds are inclusive: 50 experience against 50 needed is enough.
bool TowerSkillCardData::CanUpgrade() const {
  TowersManager* towers = TowersManager::Instance();
  PlayerData* player = PlayerData::Instance();
  if (!towers || !player) return false;
  return towers->GetExp(skillID) >= towers->GetExpToNextLevel(skillID) &&
         player->GetCurrencyAmount(CurrencyType::Gold) >= towers->GetUpgradeGoldCost(skillID) && !Locked();
}

// 0 can also mean there is no manager yet.
int TowerSkillCardData::UpgradeGoldCost() const {
  TowersManager* towers = TowersManager::Instance();
  return towers ? towers->GetUpgradeGoldCost(skillID) : 0;
}

bool TowerSkillCardData::HasEverBeenOffered() const {
  return PersistedFlag::Read("TowerHasBeenOffered_" + skillID.ToString());
}

// The key must stay identical to the one HasEverBeenOffered reads.
void TowerSkillCardData::SetHasEverBeenOffered(bool value) const {
  PersistedFlag::Write("TowerHasBeenOffered_" + skillID.ToString(), value);
}
