#pragma once
// FragGrenadeProjectile: a thrown projectile that bursts into fragments where it lands, the first
// towards the nearest enemy and the rest evenly around; it deals no damage itself.
#include <vector>

#include "towers/thrown_projectile.h"

class FragmentProjectile;

class FragGrenadeProjectile : public ThrownProjectile {
 public:
  static constexpr float kBurstDelay = 0.05f;  // landing to the burst
  static constexpr float kLinger = 3.0f;       // the grenade returns this long after the burst
  const platform::AudioClip* explosionSound = nullptr;
  int amountOfFragments = 0;                   // set by the tower
  std::vector<FragmentProjectile*> fragments;  // at least amountOfFragments

  void GotFromPool() override;
  void OnDestinationReached() override;

 protected:
  void Burst();

 private:
  bool reportedShort_ = false;  // the missing-fragments error is logged once per grenade
};
