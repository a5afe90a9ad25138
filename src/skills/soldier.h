#pragma once
// Soldier: one fighter of the soldier squad. It seeks the closest enemy, walks to it in short
// dashes, strikes every enemy in a small box in front of it and spreads out from soldiers on the
// same spot. Its health is a budget of blows; at zero it shrinks away. Enemies never hurt it;
// it blocks enemies standing right above it.
#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "platform/tween/animation_curve.h"
#include "toolkit/cached_references.h"

namespace platform {
class SpriteRenderer;
class ParticleSystem;
class Image;
struct AudioClip;
}  // namespace platform
class SoldiersPower;
class Enemy;
class SpriteFillBar;

class Soldier : public com::Velmo::Tools::CachedReferences {
 public:
  platform::Transform* spriteTf = nullptr;
  platform::SpriteRenderer* spriteRenderer = nullptr;
  float damage = 100;
  float knockbackForce = 0.5f;
  platform::ParticleSystem* attackEffectRight = nullptr;
  platform::ParticleSystem* attackEffectLeft = nullptr;
  platform::Vector2 currentDirection{0, 0};
  platform::AnimationCurve stepAnimationCurve;
  float attackCooldown = 1;
  float speed = 1;
  SoldiersPower* soldiersPower = nullptr;
  int health = 5;
  int healthLeft = 0;
  platform::Image* healthFill = nullptr;  // or a world fill bar's image; may be null
  const platform::AudioClip* attackSound = nullptr;

  bool Moving() const {
    return currentDirection.x * currentDirection.x + currentDirection.y * currentDirection.y >= 1e-10f;
  }
  platform::Vector2 CurrentDirection() const { return currentDirection; }
  bool AttackInCooldown() const;
  int HealthLeft() const { return healthLeft; }

  void OnEnable() override;
  void OnDisable() override;
  void Initialize(SoldiersPower* power);
  // 4·dx² + 16·dy² < 1: half a unit sideways, a quarter up and down.
  bool IsInRange(const Enemy& enemy) const;
  void DamageEnemies(platform::Vector2 direction);
  // Shrinks away, then deactivates.
  void Disable();

  platform::Routine _DecisionCoroutine();
  platform::Routine _Movement(platform::Vector2 direction);
  platform::Routine _AttackAnimation(platform::Vector2 direction);
  platform::Routine _AnimateSteps();
  platform::Routine _StepAnimation();
  platform::Routine _AttackCooldown();

 private:
  void SetMirrored(float towardsX);
  void SetBodyRotation(float degrees);
  void SetFill(float amount);
  SpriteFillBar* healthBar();

  platform::RoutineHandle attackCooldownHandle_;
  platform::Vector3 bodyRest_{0, 0, 0};  // the body's local place at rest (steps lift it from there)
  bool bodyRestKnown_ = false;
  platform::Ref<SpriteFillBar> _healthBar;
};
