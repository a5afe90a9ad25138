/*
 * Moves a fired projectile each frame and settles what happens when it touches an enemy. The tower
 * takes it from the pool, sets its origin, aims it and starts its expiry; from then on Update
 * carries it forward and each hit spends some of its health. Running out of health or leaving the
 * castle's range sends it back through ReturnToPool, where inPool keeps it from being released
 * twice.
 */
#include "towers/projectile.h"

#include <string>

#include "battle/enemy.h"
#include "battle/player_castle.h"
#include "platform/audio/haptics.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

namespace {

using platform::ParticleSystem;
using platform::Transform;

// Visits the effect and every effect below it (inactive children included) without building a list.
template <typename F>
void ForEachEffect(ParticleSystem* root, F&& f) {
  // A local struct because the walk down the children has to call itself, which a plain lambda
  // cannot do by name.
  struct Walk {
    static void Visit(Transform* t, F& f) {
      for (const auto& c : t->gameObject()->components())
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !ps->IsDestroyPending()) f(ps);
      for (Transform* child : t->children()) Visit(child, f);
    }
  };
  if (root && !root->IsDestroyPending()) Walk::Visit(root->transform(), f);
}

}  // namespace

void Projectile::SetOrigin(platform::Vector2 origin) {
  // Kept as well as applied, because ReleasedToPool moves the projectile back here.
  startingPosition = platform::Vector3(origin.x, origin.y, 0);
  MyTransform()->SetPosition(startingPosition);
}

platform::Routine Projectile::_DisableAndEnableRenderer() {
  for (ParticleSystem* ps : particlesToClear)
    ForEachEffect(ps, [](ParticleSystem* p) {
      p->Stop();
      p->Clear();
    });
  for (platform::TrailRenderer* trail : trailsToClear) {
    if (!trail) continue;
    trail->SetEnabled(false);
    trail->Clear();
  }
  // Trails stay disabled over this frame, so the jump from the old place to the new muzzle is not
  // drawn as a streak; whatever gathered meanwhile is cleared below.
  co_await platform::NextFrame{};
  for (ParticleSystem* ps : particlesToClear)
    ForEachEffect(ps, [](ParticleSystem* p) {
      p->Clear();
      if (p->playOnAwake) p->Play();
    });
  for (platform::TrailRenderer* trail : trailsToClear) {
    if (!trail) continue;
    trail->SetEnabled(true);
    trail->Clear();
  }
}

void Projectile::StartExpiry(float time) {
  if (!gameObject()->activeInHierarchy()) return;  // already returned: nothing left to expire
  StartRoutine(_DeactivateCoroutine(time));
}

void Projectile::GotFromPool() { PooledObject::GotFromPool(); }

void Projectile::ReleasedToPool() {
  PooledObject::ReleasedToPool();
  MyTransform()->SetPosition(startingPosition);
}

void Projectile::Update() { StepForward(); }

void Projectile::OnTriggerEnter2D(platform::Collider2D& other) {
  if (bulletHealth <= 0) return;  // spent earlier in this frame
  Enemy* enemy = EnemyOf(other);
  if (!enemy || enemy->health <= 0) return;
  enemy->TakeDamage(damage, canCrit, true);
  if (knockbackForce > 0) enemy->Knockback(MyTransform()->up(), knockbackForce, false);
  if (addStatusEffect) enemy->AddStatusEffect(statusEffectType, statusTime, damage);
  // Each living enemy touched costs one: a projectile with 3 passes through two enemies and goes
  // back at the third. Dead enemies cost nothing, as the health check above returns first.
  bulletHealth -= 1;
  HitFeedback();
  if (bulletHealth <= 0) ReturnToPool();
}

void Projectile::ReturnToPool() {
  if (inPool) return;
  if (objectPool) {
    objectPool->Release(this);
  } else {
    // Not from a pool: nothing to go back to, so it just stops.
    gameObject()->SetActive(false);
  }
}

void Projectile::StepForward() {
  Transform* t = MyTransform();
  t->Translate(t->up() * (speed * platform::Time::deltaTime));
  if (inPool) return;
  PlayerCastle* castle = PlayerCastle::Instance();
  if (!castle) return;
  platform::Vector2 offset = platform::Vector2(t->position()) - platform::Vector2(castle->transform()->position());
  // Compared as squares, which spares the root: a range of 5 is left once the square passes 25.
  if (offset.sqrMagnitude() > castle->attackRange * castle->attackRange) ReturnToPool();
}

Enemy* Projectile::EnemyOf(platform::Collider2D& other) {
  if (!other.CompareTag(Enemy::Tag())) return nullptr;
  return other.GetComponentInParent<Enemy>(true);
}

void Projectile::HitFeedback() {
  platform::Haptics::PlayPreset(platform::HapticPreset::LightImpact);
  PlaySFX(hitSound, true);
}
