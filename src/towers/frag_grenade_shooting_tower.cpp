#include "towers/frag_grenade_shooting_tower.h"
// STUB: to be written.
void FragGrenadeShootingTower::CreateProjectile(platform::Vector2, platform::Vector2) {}
