#include "towers/grenade_shooting_tower.h"
// STUB: to be written.
void GrenadeShootingTower::Shoot() {}
void GrenadeShootingTower::CreateProjectile(platform::Vector2, platform::Vector2) {}
platform::Routine GrenadeShootingTower::_Launch(float, platform::Vector2) { co_return; }
