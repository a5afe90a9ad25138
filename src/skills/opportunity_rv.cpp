#include "skills/opportunity_rv.h"

#include "platform/core/scene.h"

// STUB: the revive helper fills this file in.

OpportunityRV* OpportunityRV::Instance() { return platform::SceneManager::FindObjectOfType<OpportunityRV>(true); }
void OpportunityRV::Show(const TowerSkillCardData&) {}
void OpportunityRV::OnTowerUpgrade(const TowerSkillCardData*) {}
void OpportunityRV::OnRewardEvent(const std::string&) {}
void OpportunityRV::Setup() {}
void OpportunityRV::OnEnable() {}
void OpportunityRV::OnDisable() {}
platform::Routine OpportunityRV::_Countdown() { co_return; }
void OpportunityRV::Hide() {}
