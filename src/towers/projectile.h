#pragma once
// Projectile: what towers fire. Flies along its up axis, hands its damage to the enemies it
// touches (up to bulletHealth of them), pushes them back and may put a status effect on them.
// Pooled per tower: taken, launched by the tower, returned when spent, out of range or expired;
// a return puts it back where it was launched. Subclasses replace the flight or the hit.
#include <vector>

#include "content/stat.h"
#include "content/status_effect_type.h"
#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "toolkit/velmo_object_pooler.h"

namespace platform {
struct AudioClip;
class ParticleSystem;
class TrailRenderer;
class Collider2D;
}  // namespace platform
class Enemy;

class Projectile : public com::Velmo::Tools::VelmoObjectPooler<Projectile>::PooledObject {
 public:
  float speed = 10;
  float damage = 0;
  bool canCrit = true;
  int bulletHealth = 1;
  float knockbackForce = 0;
  float timeToLive = 0;
  float statusTime = 0;
  std::vector<platform::ParticleSystem*> particlesToClear;
  std::vector<platform::TrailRenderer*> trailsToClear;
  const platform::AudioClip* hitSound = nullptr;
  bool isOverTimeEffect = false;
  platform::Vector3 startingPosition{0, 0, 0};
  bool addStatusEffect = false;
  StatusEffectType statusEffectType = StatusEffectType::None;

  void SetOrigin(platform::Vector2 origin);
  // Started by the tower on every launch: a reused projectile shows no trail from where it was.
  platform::Routine _DisableAndEnableRenderer();
  // Starts the life routine (returns to the pool after `time` unless already there).
  virtual void StartExpiry(float time);

  void GotFromPool() override;
  void ReleasedToPool() override;
  void Update() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

  // Back to the pool unless already there.
  void ReturnToPool();

  // The enemy behind a collider tagged "Enemy" (on its object or a parent); null otherwise.
  static Enemy* EnemyOf(platform::Collider2D& other);

 protected:
  // The plain flight step: along the up axis, released once out of the castle's range.
  void StepForward();
  // A light haptic pulse and the hit sound.
  void HitFeedback();
  // The castle's passive bonus for `stat`; 0 without a castle.
};
