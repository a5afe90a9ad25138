#include "towers/tower_level_component.h"
// STUB: to be written.
platform::Transform* TowerLevelComponent::ProjectileSpawnPoint() const { return projectileSpawnPoint; }
void TowerLevelComponent::SetFlipX(bool) {}
bool TowerLevelComponent::FlipX() const { return false; }
void TowerLevelComponent::AugmentMetalevel(const TowerSkillCardData&) {}
void TowerLevelComponent::OnEnable() {}
