#include "towers/seeking_projectile.h"
// STUB: to be written.
void SeekingProjectile::GotFromPool() {}
void SeekingProjectile::Update() {}
void SeekingProjectile::OnTriggerEnter2D(platform::Collider2D&) {}
void SeekingProjectile::SearchTarget() {}
