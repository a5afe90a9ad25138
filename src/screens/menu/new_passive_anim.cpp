#include "screens/menu/new_passive_anim.h"

#include "content/passive_skill_card_data.h"
#include "platform/core/debug.h"
#include "progression/towers_manager.h"

void NewPassiveAnim::LoadPassiveData(const PassiveSkillCardData& skillData) {
  passiveData = &skillData;
  if (TowersManager* towers = TowersManager::Instance()) {
    towers->UnlockPassive(skillData);
  } else {
    platform::Debug::LogError("NewPassiveAnim: no TowersManager to unlock " + skillData.skillName);
  }
  completedAnimation = true;
  platform::Destroy(gameObject());
}
