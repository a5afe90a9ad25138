#include "towers/grenade_projectile.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "battle/enemy.h"
#include "battle/player_castle.h"
#include "platform/audio/haptics.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "toolkit/velmo_utilities.h"

namespace {

// A push never drives an enemy below this height (towards the castle) or beyond this to a side.
constexpr float kLowestPushedY = 1.4f;
constexpr float kWidestPushedX = 3.5f;
constexpr float kGrowTime = 0.1f;

void ScaleUp(platform::Transform* t, float scale, bool grow) {
  if (!grow) {
    t->SetLocalScale({scale, scale, scale});
    return;
  }
  t->SetLocalScale(platform::Vector3::zero());
  platform::DOScale(t, scale, kGrowTime).SetEase(platform::Ease::InOutSine);
}

}  // namespace

float GrenadeProjectile::HitRadius() const {
  return explosionRadius * (1 + PlayerCastle::CurrentPassive(Stat::AreaOfEffect) / kAreaDivisor);
}

void GrenadeProjectile::AreaPush(Enemy& enemy, platform::Vector3 center, float force) {
  const platform::Vector3 at = enemy.transform()->position();
  const platform::Vector3 d = (at - center).normalized();
  platform::Vector3 push = d;
  bool flipped = false;
  if (at.y + d.y * force < kLowestPushedY) {
    push.y = -d.y;
    flipped = true;
  }
  if (std::fabs(at.x + d.x * force) > kWidestPushedX) {
    push.x = -d.x;
    flipped = true;
  }
  if (flipped) push.z = 0;
  enemy.Knockback(push, force, false);
}

void GrenadeProjectile::AreaHit() {
  const platform::Vector3 center = MyTransform()->position();
  const int count = platform::Physics2D::OverlapCircleNonAlloc(
      platform::Vector2(center), HitRadius(), std::span<platform::Collider2D*>(hits_), Enemy::LayerMaskBit());
  for (int i = 0; i < count; ++i) {
    Enemy* enemy = EnemyOf(*hits_[i]);
    if (!enemy) continue;
    if (applyDamage) enemy->TakeDamage(damage, false, true);
    if (knockbackForce > 0) AreaPush(*enemy, center, knockbackForce);
    if (addStatusEffect) enemy->AddStatusEffect(statusEffectType, statusTime, damage);
  }
  std::fill_n(hits_.begin(), count, nullptr);  // the pointers are only good for this frame
}

void GrenadeProjectile::GotFromPool() {
  if (explosionParticles) {
    explosionParticles->Stop();
    explosionParticles->Clear();
    platform::Tweens::Kill(explosionParticles->transform());
  }
  if (explosionPicture) {
    platform::Tweens::Kill(explosionPicture->gameObject());
    explosionPicture->gameObject()->SetActive(false);
  }
  if (spriteObject) spriteObject->SetActive(true);
  if (shadowObject) shadowObject->SetActive(true);
  ThrownProjectile::GotFromPool();
}

void GrenadeProjectile::OnDestinationReached() {
  if (disableSpriteOnDestinationReached && spriteObject) spriteObject->SetActive(false);
  if (shadowObject) shadowObject->SetActive(false);
  const float radius = HitRadius();
  if (explosionParticles) {
    ScaleUp(explosionParticles->transform(), radius, growExplosion);
    explosionParticles->Play();
  }
  ShowExplosionPicture(radius);
  platform::Haptics::PlayPreset(platform::HapticPreset::MediumImpact);
  PlaySFX(explosionSound, true);
  DelayedAction(kImpactDelay, [this] { Detonate(); });
}

void GrenadeProjectile::Detonate() {
  if (explodeOnImpact) AreaHit();
  if (damageOverTime) StartRoutine(_DamageOverTime());
  // A burn of no time has already put the grenade back: nothing is left to linger.
  if (!gameObject()->activeInHierarchy()) return;
  // An explosion lingers for its effects, then goes back; so does a grenade that does neither,
  // which would otherwise never return.
  if (explodeOnImpact || !damageOverTime) DelayedAction(kLinger, [this] { ReturnToPool(); });
}

void GrenadeProjectile::ShowExplosionPicture(float radius) {
  if (!explosionPicture) return;
  auto* picture = explosionPicture->gameObject()->GetComponentInChildren<platform::SpriteRenderer>(true);
  if (!pictureColorKnown_ && picture) {
    pictureColor_ = picture->color;
    pictureColorKnown_ = true;
  }
  platform::Tweens::Kill(explosionPicture->gameObject());
  explosionPicture->gameObject()->SetActive(true);
  ScaleUp(explosionPicture, radius, growExplosion);
  if (!picture) return;
  picture->color = pictureColor_;
  // Seen for a moment, then faded out: the burn of a damage-over-time grenade is its particles.
  platform::GameObject* go = explosionPicture->gameObject();
  platform::Tweens::To([picture] { return picture->color.a; }, [picture](float a) { picture->color.a = a; }, 0.0f,
                       kFlashTime)
      .SetDelay(kGrowTime)
      .SetTarget(picture)
      .OnComplete([go] { go->SetActive(false); });
}

platform::Routine GrenadeProjectile::_DamageOverTime() {
  const float duration = timeToLive * (1 + PlayerCastle::CurrentPassive(Stat::EffectDuration));
  if (loopSound && duration > 0) com::Velmo::Tools::VelmoUtilities::PlaySFXLoop(loopSound, 1.0f, duration);
  // Counted in whole ticks so that float drift never adds or drops one, and each wait aims at the
  // tick's place in the schedule so that rounding waits up to whole frames never accumulates.
  const double start = platform::Time::timeAsDouble;
  for (int tick = 0; static_cast<float>(tick) * kTick < duration; ++tick) {
    AreaHit();
    const double next = start + static_cast<double>(tick + 1) * kTick;
    co_await platform::Seconds{static_cast<float>(next - platform::Time::timeAsDouble)};
  }
  ReturnToPool();
}
