#pragma once
// MagicRayShootingTower: fires its MagicRay at a random enemy (Semirandom towers only) for the
// level's time to live; the next ray waits the cooldown plus the time the ray is on.
#include "towers/shooting_tower.h"

class MagicRay;

class MagicRayShootingTower : public ShootingTower {
 public:
  MagicRay* magicRay = nullptr;

  void Shoot() override;
  platform::Routine _ShootCooldown() override;

  // How long one ray stays on, the duration bonus applied.
  float RayDuration() const;

 private:
  platform::RoutineHandle rayStop_;  // the pending _StopRayAfterSeconds on magicRay
};
