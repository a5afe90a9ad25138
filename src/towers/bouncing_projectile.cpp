#include "towers/bouncing_projectile.h"
// STUB: to be written.
void BouncingProjectile::GotFromPool() {}
void BouncingProjectile::OnTriggerEnter2D(platform::Collider2D&) {}
