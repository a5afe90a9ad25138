#include "towers/projectile.h"
// STUB: to be written.
void Projectile::SetOrigin(platform::Vector2) {}
platform::Routine Projectile::_DisableAndEnableRenderer() { co_return; }
void Projectile::StartExpiry(float) {}
void Projectile::GotFromPool() {}
void Projectile::ReleasedToPool() {}
void Projectile::Update() {}
void Projectile::OnTriggerEnter2D(platform::Collider2D&) {}
void Projectile::ReturnToPool() {}
void Projectile::StepForward() {}
Enemy* Projectile::EnemyOf(platform::Collider2D&) { return nullptr; }
void Projectile::HitFeedback() {}
