#pragma once
// ShootingTower: a tower that picks a target or a direction on a fixed cooldown and fires bursts of
// projectiles from its pool in the authored patterns (parallel row, random origins, cone, reverse
// row). The cooldown counts from the start of an attack; the cycle stops for good once the battle
// is over.
#include "content/stat.h"
#include "content/tower_data.h"
#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "toolkit/velmo_object_pooler.h"
#include "towers/tower.h"

namespace platform {
struct AudioClip;
}
class Projectile;
class TowerLevelComponent;

class ShootingTower : public Tower {
 public:
  com::Velmo::Tools::VelmoObjectPooler<Projectile> projectilePool;
  ProjectileData projectileData;  // copied from the level by SetLevel
  AttackData attackData;          // copied from the level by SetLevel
  TowerLevelComponent* currentLevelComponent = nullptr;
  ProjectileTargetType targetType = ProjectileTargetType::Closest;
  float bulletIdleTime = 0;
  const platform::AudioClip* shootSound = nullptr;
  bool predictiveAiming = false;
  bool overrideTimeToLive = false;
  SpawnType spawnType = SpawnType::TowerSpawn;
  float distanceBetweenParallelProjectiles = 0.075f;
  float distanceBetweenRandomProjectiles = 0.1f;
  bool changeTargetEveryShot = false;
  float dispersion = 0;
  bool limitGunRotation = false;
  float maxGunRotationPerSecond = 10;
  platform::Vector3 previousRotation{0, 0, 0};
  bool addDurationToCooldown = false;

  void SetLevel(int level) override;
  virtual void Shoot();
  virtual void CreateProjectile(platform::Vector2 origin, platform::Vector2 direction);
  virtual platform::Routine _ShootCooldown();

  // With TowerSpawn the active level's muzzle; with SideSpawns one of the castle's side spawns,
  // drawn anew on every read.
  platform::Transform* BulletSpawnPoint() const;
  platform::Transform* CurrentLevelBulletSpawn() const;
  Enemy* FindClosestEnemy() const;
  // Where to aim at `target`: its mid point, or with predictiveAiming where it will be after the
  // flight (base speed, no bonus) plus bulletIdleTime.
  platform::Vector3 CalcFuturePosition(Enemy& target, const platform::Transform& spawnPoint) const;

  void Awake() override;
  void Start() override;

 protected:
  // One burst along `direction`: the shot sound and every row, fan and reverse projectile.
  void FireBurst(platform::Vector2 direction);
  // The burst `delay` seconds (scaled) after the attack; the first burst fires at once instead.
  platform::Routine _Burst(float delay, platform::Vector2 direction);
  // The wait of one cooldown in seconds, bonuses applied.
  float CooldownSeconds() const;
  // The unit direction from the spawn point to the (clamped) aim point at `aimTarget`.
  platform::Vector2 AimAt(Enemy& aimTarget) const;
  // Takes a projectile from the pool with its renderers reset and its origin set; null (logged)
  // when the pool makes none.
  Projectile* TakeProjectile(platform::Vector2 origin);
  void PlayAttackAnimation();
  // A passive bonus of the castle; 0 without a castle.

 private:
  // Row origin: x and y each from their own read of BulletSpawnPoint (side spawns draw anew).
  platform::Vector2 RowOrigin(platform::Vector2 side, float offset) const;
  bool reportedBadSpeed_ = false;
  bool reportedEmptyPool_ = false;
};
