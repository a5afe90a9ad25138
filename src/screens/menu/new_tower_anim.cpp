#include "screens/menu/new_tower_anim.h"

#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "progression/towers_manager.h"

void NewTowerAnim::LoadTowerData(const TowerSkillCardData& tower) {
  towerData = &tower;
  if (TowersManager* towers = TowersManager::Instance()) {
    towers->UnlockTower(tower.skillID);
  } else {
    platform::Debug::LogError("NewTowerAnim: no TowersManager to unlock " + tower.skillName);
  }
  completedAnimation = true;
  platform::Destroy(gameObject());
}
