#include "towers/fragment_projectile.h"
// STUB: to be written.
void FragmentProjectile::StartDelayBulletHealth(int) {}
void FragmentProjectile::OnEnable() {}
void FragmentProjectile::OnDisable() {}
void FragmentProjectile::Update() {}
void FragmentProjectile::OnTriggerEnter2D(platform::Collider2D&) {}
