#include "towers/shooting_tower.h"

#include "towers/projectile.h"
// STUB: to be written.
void ShootingTower::SetLevel(int level) { Tower::SetLevel(level); }
void ShootingTower::Shoot() {}
void ShootingTower::CreateProjectile(platform::Vector2, platform::Vector2) {}
platform::Routine ShootingTower::_ShootCooldown() { co_return; }
platform::Transform* ShootingTower::BulletSpawnPoint() const { return nullptr; }
platform::Transform* ShootingTower::CurrentLevelBulletSpawn() const { return nullptr; }
Enemy* ShootingTower::FindClosestEnemy() const { return nullptr; }
platform::Vector3 ShootingTower::CalcFuturePosition(const Enemy&, const platform::Transform&) const { return {}; }
void ShootingTower::Awake() {}
void ShootingTower::Start() {}
void ShootingTower::FireBurst(platform::Vector2) {}
platform::Routine ShootingTower::_Burst(float, platform::Vector2) { co_return; }
float ShootingTower::CooldownSeconds() const { return attackData.attackCooldown; }
