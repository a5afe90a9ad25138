#pragma once
// GrenadeShootingTower: lobs thrown projectiles at ground points: a random point of the view, a
// point ahead of a random enemy with some scatter, or (other types) along the held target's line.
#include "towers/shooting_tower.h"

class GrenadeShootingTower : public ShootingTower {
 public:
  void Shoot() override;
  // Here `direction` is the destination point.
  void CreateProjectile(platform::Vector2 origin, platform::Vector2 destination) override;

 protected:
  platform::Routine _Launch(float delay, platform::Vector2 destination);
};
