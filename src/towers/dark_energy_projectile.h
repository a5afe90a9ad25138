#pragma once
// DarkEnergyProjectile: hovers at its origin for a second while it spins and grows, then flies;
// it keeps growing while it lives.
#include "towers/projectile.h"

namespace platform {
struct AudioClip;
}

class DarkEnergyProjectile : public Projectile {
 public:
  float rotateSpeed = 360;                // degrees per second
  platform::Transform* sprite = nullptr;  // the spinning picture
  double initialTime = 0;                 // game time when taken from the pool
  const platform::AudioClip* shootSFX = nullptr;

  void GotFromPool() override;
  void Update() override;
};
