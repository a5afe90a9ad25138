#include "towers/frag_grenade_projectile.h"
// STUB: to be written.
void FragGrenadeProjectile::GotFromPool() {}
void FragGrenadeProjectile::OnDestinationReached() {}
void FragGrenadeProjectile::Burst() {}
