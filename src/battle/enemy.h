#pragma once
// Enemy: one pooled enemy on the battlefield. It hops towards the castle, attacks it on a cooldown
// once the castle's walls are within its attack radius (in melee or by throwing its projectile),
// gives way to soldiers, takes damage with crits and a red flash, carries status effects, can be
// knocked back, and on death returns to its pool and drops pickups. A boss's death wins the battle.
//
// The object tree (built by EnemyPrefab from the enemy's record): the root carries this, its
// StatusEffectSystem and a trigger circle on the Enemy layer; children are the body ("Sprite", with
// the ColorChangeSystem), the mid point, the health bar, the nuke shadow, the attack effects and the
// thrown projectile. Template values that change at run time stay on the pooled object.
#include <string>
#include <vector>

#include "content/status_effect_type.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/prefab.h"
#include "platform/physics/layer_mask.h"
#include "platform/routines/routine.h"
#include "toolkit/velmo_object_pooler.h"

namespace platform {
class SpriteRenderer;
class ParticleSystem;
struct AudioClip;
}  // namespace platform
struct EnemyData;
class PlayerCastle;
class EnemyManager;
class StatusEffectSystem;
class ColorChangeSystem;
class SpriteFillBar;

class Enemy : public com::Velmo::Tools::VelmoObjectPooler<Enemy>::PooledObject {
 public:
  struct StatusVisual {
    StatusEffectType type = StatusEffectType::None;
    platform::GameObject* gameObject = nullptr;  // shown while the status is on; may be null
    platform::Color color;
    bool solidColor = false;
    int colorPriority = 0;
    bool changesColor = true;  // authored; has no effect
  };

  const EnemyData* data = nullptr;  // the record this enemy was built from (its template values)

  // Authored (copied from the record by the prefab).
  bool immobile = false;
  bool ranged = false;
  bool flying = false;
  platform::Transform* midPoint = nullptr;
  platform::GameObject* healthBar = nullptr;
  SpriteFillBar* healthBarFill = nullptr;
  platform::LayerMask castleMask;
  platform::Transform* sprite = nullptr;
  platform::GameObject* spriteObject = nullptr;
  platform::SpriteRenderer* spriteRenderer = nullptr;
  platform::SpriteRenderer* nukeShadow = nullptr;
  platform::ParticleSystem* attackRightParticles = nullptr;
  platform::ParticleSystem* attackLeftParticles = nullptr;
  platform::GameObject* projectile = nullptr;
  int health = 100;
  int maxHealth = 100;
  float prevDistance = 0;
  float range = 0;
  float speed = 1;
  bool isElite = false;
  bool isBoss = false;
  float decisionCooldown = 0.15f;
  bool customizeMoveTime = false;
  float timeToMove = 0.15f;
  float intervalBetweeenSteps = 0;
  float attackCooldown = 1;
  float damage = 1;
  platform::Vector3 direction;
  bool alive = false;
  float minDistanceToCastle = 0.1f;
  float chanceOfExperience = 1;
  int amountOfExperience = 1;
  float chanceOfGold = 0.33f;
  int amountOfGold = 1;
  float chanceOfHeal = 0.05f;
  int amountOfHeal = 1;
  platform::ParticleSystem* stepParticles = nullptr;
  const platform::AudioClip* boomClip = nullptr;
  const platform::AudioClip* deathClip = nullptr;
  platform::Prefab deathEffect;
  std::vector<StatusVisual> statusVisuals;

  // Looked up on the object when first needed.
  StatusEffectSystem* status();
  ColorChangeSystem* colorChangeSystem();

  int MaxHealth() const { return maxHealth; }
  // `speed` while the status allows moving, else 0.
  float Speed();
  // The tag and the layer-mask bit every enemy object carries, for overlap filters.
  static const std::string& Tag();
  static int LayerMaskBit();
  // Hop height: boss 0.3, elite 0.15, other 0.05.
  float StepHeight() const { return isBoss ? 0.3f : isElite ? 0.15f : 0.05f; }
  float DifficultyRating() const;
  // `range` for a ranged enemy, `minDistanceToCastle` otherwise.
  float AttackRadius() const { return ranged ? range : minDistanceToCastle; }

  void Awake() override;
  void GotFromPool() override;
  void ReleasedToPool() override;
  // Leaves the spawner's list, and its boss slot, when the pool or the scene frees this enemy.
  void OnDestroy() override;

  void TakeDamage(float damage, bool canCrit, bool changesColor);
  void Knockback(platform::Vector3 direction, float knockbackForce, bool ignoreElites);
  void Die();
  // Raised once per death, after the enemy has left the field and dropped its pickups.
  static inline platform::Event<Enemy&> OnAnyDeath;
  void ReassignHealth(int v);
  void ReassignDamage(float newDmg) { damage = newDmg; }
  void SetExpMultiplier(float expMultiplier);
  void UpdatePrevDistance(const PlayerCastle* playerCastle);
  void AddStatusEffect(StatusEffectType type, float duration, float value);
  bool HasStatusEffect(StatusEffectType type);
  // The look of a status type: its effect object and a tint named after the type.
  void SetStatusEffectActive(StatusEffectType type, bool active);
  void ClearStatusEffects();
  void NukeAnimation();
  // Both viewport coordinates of the position strictly between 0 and 1.
  bool IsInCamera() const;

  // Timed routines (public so that tests and the nuke can drive them).
  platform::Routine _DecisionCoroutine();
  platform::Routine _MoveToCastle(PlayerCastle* playerCastle);
  platform::Routine _AttackCastle(PlayerCastle* playerCastle);
  platform::Routine _StatusCoroutine();
  platform::Routine _HitCoroutine(bool changesColor);
  platform::Routine _DelayedAction(float delay, Action action);

 private:
  void PlaceImmobile();
  // The body faces left: flipX of its renderer, else a negative X scale.
  bool IsMirrored() const;
  void SetMirrored(bool mirrored);
  // Soldiers (alive, or every one under soldiersParent when `includeHidden`) standing just below
  // this enemy, in its way.
  int CountBlockingSoldiers(bool includeHidden) const;
  void DropPickups(PlayerCastle* castle, platform::Vector3 at);
  platform::Ref<StatusEffectSystem> _status;
  platform::Ref<ColorChangeSystem> _colorChangeSystem;
  platform::Ref<EnemyManager> _spawner;  // the list this enemy joined when taken from its pool
  platform::RoutineHandle statusRoutine_;
  platform::RoutineHandle decisionRoutine_;
  platform::Vector3 bodyRestPosition_;  // the body's local position at rest (its feet on the root)
  int hitTintCounter_ = 0;              // makes each hit flash's tint id unique
};
