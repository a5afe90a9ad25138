#include "screens/menu/new_passive_anim.h"

#include <string>

#include "content/passive_skill_card_data.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/towers_manager.h"

void NewPassiveAnim::LoadPassiveData(const PassiveSkillCardData& skillData) {
  passiveData = &skillData;
  passiveID = &skillData.skillID;
  if (passiveImage)
    passiveImage->sprite = skillData.levels.empty() ? nullptr : skillData.levels[0].towerLevelImage.LoadForDrawing();
  if (passiveName) passiveName->SetText(skillData.skillName);
  if (passiveDescription) passiveDescription->SetText(skillData.lore);
  // A presentation without its parts (no template) can never be tapped open: rather than hold
  // the unlock back for ever, it stores it at once.
  if (!clickTrigger) InstaFinish();
}

void NewPassiveAnim::StoreUnlock() {
  StoreUnlockOnce("NewPassiveAnim", "passive", passiveData ? &passiveData->skillName : nullptr,
                  [this](TowersManager& towers) { towers.UnlockPassive(*passiveData); });
}

void NewPassiveAnim::ShowPassive() { RevealCard(passiveObj); }

void NewPassiveAnim::InstaFinish() { StoreAndClose(); }
