/*
 * Plays one complete strike on a reusable object, started by its activation and ended when it
 * switches itself off. Enabling it starts _Fall, which restores the parts hidden by the previous
 * landing, animates body and shadow, then calls Explode. Only the body's local height moves, so
 * the object's own position is the landing point from the start. finishedExploding stays false
 * from the routine's first step until the linger is over, and the shower waits on that flag.
 */
#include "skills/meteorite.h"

#include "battle/enemy.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "screens/effects/camera_shaker.h"
#include "towers/grenade_projectile.h"
#include "towers/projectile.h"

namespace {

constexpr float kFallHeight = 10;
constexpr float kFallTime = 1;
constexpr float kShadowStartScale = 0.3f;
constexpr float kLinger = 2.5f;  // landing to deactivation: the explosion's particles play out

void SetShown(platform::Transform* t, bool shown) {
  if (t) t->gameObject()->SetActive(shown);
}

}  // namespace

void Meteorite::OnEnable() { StartRoutine(_Fall()); }

void Meteorite::Explode() {
  if (CameraShaker* shaker = CameraShaker::Instance()) shaker->Shake(0.15f, 0.15f, false);
  if (explosionEffect) explosionEffect->Play();
  SetShown(spriteParent, false);
  SetShown(shadowParent, false);
  PlaySFX(explosionClip, true);
  const platform::Vector3 at = MyTransform()->position();
  for (platform::Collider2D* collider :
       platform::Physics2D::OverlapCircleAll(platform::Vector2(at), explosionRadius, Enemy::LayerMaskBit())) {
    Enemy* enemy = Projectile::EnemyOf(*collider);
    if (!enemy || !enemy->alive) continue;
    enemy->TakeDamage(damage, false, true);
    // The hit may have killed the enemy, so alive is read again before the push.
    if (knockbackForce > 0 && enemy->alive) GrenadeProjectile::AreaPush(*enemy, at, knockbackForce);
  }
}

platform::Routine Meteorite::_Fall() {
  finishedExploding = false;
  SetShown(spriteParent, true);
  if (spriteRenderer) {
    spriteRenderer->gameObject()->SetActive(true);
    spriteRenderer->SetEnabled(true);
  }
  SetShown(shadowParent, true);
  if (trail) {
    // The pooled body jumped from its last landing: no streak across the screen.
    trail->emitting = false;
    trail->Clear();
    platform::TrailRenderer* t = trail;
    DelayedAction(1, [t] { t->emitting = true; });
  }
  if (spriteParent) {
    platform::DOKill(spriteParent);
    spriteParent->SetLocalPosition({0, kFallHeight, 0});
    // InQuad speeds the fall up: after half a second the body has covered a quarter of the way and
    // is still 7.5 units up.
    platform::DOLocalMove(spriteParent, {0, 0, 0}, kFallTime).SetEase(platform::Ease::InQuad);
  }
  if (shadowParent) {
    platform::DOKill(shadowParent);
    shadowParent->SetLocalScale({kShadowStartScale, kShadowStartScale, kShadowStartScale});
    platform::DOScale(shadowParent, 1.0f, kFallTime).SetEase(platform::Ease::InQuad);
  }
  co_await platform::Seconds{kFallTime};
  Explode();
  co_await platform::Seconds{kLinger};
  // Set before the object goes inactive, because deactivation ends this routine.
  finishedExploding = true;
  MyGameObject()->SetActive(false);
}
