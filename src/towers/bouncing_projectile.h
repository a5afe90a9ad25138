#pragma once
// BouncingProjectile: after each hit turns towards the nearest enemy it has not hit yet (within
// 3.5 units), or turns 45° one way or the other when there is none.
#include <vector>

#include "towers/projectile.h"

class BouncingProjectile : public Projectile {
 public:
  static constexpr float kBounceRange = 3.5f;
  static constexpr size_t kReservedHits = 8;
  std::vector<Enemy*> hitEnemies;  // emptied each time it is taken from the pool

  void GotFromPool() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;
};
