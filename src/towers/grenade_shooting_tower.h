#pragma once
// GrenadeShootingTower: lobs thrown projectiles at ground points: a random point of the view, a
// point ahead of a random enemy with some scatter, or (other types) along the held target's line.
// Each burst of an attack gets its own destination; a burst without a candidate enemy is skipped.
#include "towers/shooting_tower.h"

class GrenadeShootingTower : public ShootingTower {
 public:
  void Shoot() override;
  // Here `direction` is the destination point.
  void CreateProjectile(platform::Vector2 origin, platform::Vector2 destination) override;

 protected:
  platform::Routine _Launch(float delay, platform::Vector2 destination);
  // The destination of one burst; false when the burst has nothing to aim at.
  bool PickDestination(platform::Vector2& destination) const;
  // Reports, once per tower, a pool template that is not the projectile kind this tower throws.
  void ReportWrongProjectile(const char* expected);

 private:
  bool reportedWrongProjectile_ = false;
};
