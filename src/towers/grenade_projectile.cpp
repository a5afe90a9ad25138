#include "towers/grenade_projectile.h"
// STUB: to be written.
float GrenadeProjectile::HitRadius() const { return explosionRadius; }
void GrenadeProjectile::AreaHit() {}
void GrenadeProjectile::GotFromPool() {}
void GrenadeProjectile::OnDestinationReached() {}
platform::Routine GrenadeProjectile::_DamageOverTime() { co_return; }
