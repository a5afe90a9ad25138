#pragma once
// SeekingProjectile: flies straight for a second, then steers towards an enemy within the
// castle's range at up to 240° per second; it gives up on a target it has circled within 1 unit
// for a second and looks for another, skipping enemies closer than 1 unit.
#include "platform/core/object.h"
#include "towers/projectile.h"

class SeekingProjectile : public Projectile {
 public:
  static constexpr float kTurnRate = 240;  // degrees per second
  float seekTimer = 1;
  platform::Ref<Enemy> target;
  float changeTargetCooldown = 1;

  void GotFromPool() override;
  void Update() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

 private:
  void SearchTarget();
};
