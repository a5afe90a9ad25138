/*
 * Aims a ray at a random enemy in the castle's range, then waits and tries again. Shoot places the
 * ray at the muzzle, starts it and leaves its shutdown to a delayed routine. The cooldown routine
 * calls Shoot, which starts the next cooldown whether or not a ray was fired; the loop ends once
 * the game is over.
 */
#include "towers/magic_ray_shooting_tower.h"

#include <string>

#include "battle/enemy.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "content/stat.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "screens/effects/generic_animator.h"
#include "towers/magic_ray.h"
#include "towers/tower_level_component.h"

using platform::Vector3;

// A time to live of 2 s with a bonus of 0.5 gives 3 s.
float MagicRayShootingTower::RayDuration() const {
  return projectileData.timeToLive * (1 + PlayerCastle::CurrentPassive(Stat::EffectDuration));
}

void MagicRayShootingTower::Shoot() {
  // Other target types have no rule for aiming a ray: such a tower stays idle.
  PlayerCastle* castle = PlayerCastle::Instance();
  if (targetType == ProjectileTargetType::Semirandom && castle && magicRay) {
    Enemy* e = castle->GetRandomEnemy(false, castle->attackRange);
    platform::Transform* spawn = e ? BulletSpawnPoint() : nullptr;
    if (e && spawn) {
      const Vector3 from = spawn->position();
      const Vector3 aim = e->midPoint ? e->midPoint->position() : e->transform()->position();
      const Vector3 diff = aim - from;
      const float length = diff.magnitude();
      const Vector3 d = length < 1e-5f ? Vector3::zero() : diff / length;
      if (currentLevelComponent) currentLevelComponent->SetFlipX(d.x < 0);
      PlayAttackAnimation();
      magicRay->transform()->SetPosition(from);
      PlaySFX(shootSound, true);
      magicRay->StartRay({d.x, d.y}, attackData.areaRadius * (1 + PlayerCastle::CurrentPassive(Stat::AreaOfEffect)),
                         projectileData.damage, projectileData.knockbackForce);
      // A stop still pending from an earlier ray must not cut this one short.
      magicRay->StopRoutine(rayStop_);
      // Runs on the ray object, not on the tower, which is why the stop above goes through
      // magicRay too.
      rayStop_ = magicRay->StartRoutine(magicRay->_StopRayAfterSeconds(RayDuration()));
    }
  }
  StartRoutine(_ShootCooldown());
}

platform::Routine MagicRayShootingTower::_ShootCooldown() {
  // Only the cooldown is reduced, not the ray's own time: 5 s with a bonus of 0.2 and a ray of 3 s
  // wait 5 * 0.8 + 3 = 7 s.
  co_await platform::Seconds{attackData.attackCooldown * (1 - PlayerCastle::CurrentPassive(Stat::Cooldown)) +
                             RayDuration()};
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->gameOver) co_return;
  Shoot();
}
