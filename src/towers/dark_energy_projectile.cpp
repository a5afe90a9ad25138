/*
 * Drives the projectile's scale and spin from the time since it left the pool, and steps it
 * forward only after the first second.
 */
#include "towers/dark_energy_projectile.h"

#include "battle/player_castle.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

void DarkEnergyProjectile::GotFromPool() {
  Projectile::GotFromPool();
  MyTransform()->SetLocalScale(platform::Vector3::one());
  initialTime = platform::Time::timeAsDouble;
  DelayedAction(1.0f, [this] { PlaySFX(shootSFX, true); });
}

void DarkEnergyProjectile::Update() {
  const float elapsed = static_cast<float>(platform::Time::timeAsDouble - initialTime);
  if (elapsed >= 1) {
    StepForward();
    // StepForward may have ended the flight; a pooled object must not be rescaled.
    if (inPool) return;
  }
  if (sprite) sprite->Rotate({0, 0, rotateSpeed * platform::Time::deltaTime});
  // At 2 s without an area bonus the scale is 1 + 0.5 × 2 = 2.
  const float s = (1 + 0.5f * elapsed) * (1 + PlayerCastle::CurrentPassive(Stat::AreaOfEffect));
  MyTransform()->SetLocalScale({s, s, s});
}
