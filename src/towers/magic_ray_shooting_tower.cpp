#include "towers/magic_ray_shooting_tower.h"
// STUB: to be written.
void MagicRayShootingTower::Shoot() {}
platform::Routine MagicRayShootingTower::_ShootCooldown() { co_return; }
