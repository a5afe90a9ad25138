#include "towers/thrown_projectile.h"
// STUB: to be written.
void ThrownProjectile::StartAnimatingTowardsDestination(platform::Vector3) {}
void ThrownProjectile::GotFromPool() {}
platform::Routine ThrownProjectile::_Fly(platform::Vector3, float) { co_return; }
