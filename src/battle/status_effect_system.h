#pragma once
// StatusEffectSystem: the timed effects on one enemy. Effects of one type stack as separate entries
// with their own durations; queries combine the values of a type by a StatusBehaviour. Entries count
// down each frame in scaled time (impairments 3× faster on elites, 5× on bosses) and tell the owner
// to show or hide the type's look. Poison and burn damage is dealt by the enemy's own routine.
#include <vector>

#include "content/status_effect_type.h"
#include "toolkit/cached_references.h"

class Enemy;

struct StatusEffect {
  StatusEffectType type = StatusEffectType::None;
  float totalDuration = 0;
  float remainingDuration = 0;
  float value = 0;

  bool IsImpairment() const { return IsImpairment(type); }
  bool IsInmobilizing() const { return IsInmobilizing(type); }
  bool IncapacitatesAttack() const { return IncapacitatesAttack(type); }
  static bool IsImpairment(StatusEffectType type);
  static bool IsInmobilizing(StatusEffectType type);       // stops moving
  static bool IncapacitatesAttack(StatusEffectType type);  // stops attacking
};

class StatusEffectSystem : public com::Velmo::Tools::CachedReferences {
 public:
  std::vector<StatusEffect> statusEffects;  // in the order added

  // The Enemy on the same object, looked up on first use (null when there is none).
  Enemy* enemyComponent();

  bool IsBoss();
  bool IsElite();
  bool IsImpaired() const;
  bool CanMove() const;
  bool CanAttack() const;

  // Appends a new entry, then shows the type's look on the owner.
  void AddStatusEffect(StatusEffectType type, float duration, float value);
  // Removes every entry of the type, then hides its look.
  void RemoveStatusEffect(StatusEffectType type);
  // Clears the owner's looks, then empties the list.
  void RemoveAllStatusEffects();
  bool HasStatusEffect(StatusEffectType type) const;
  // The entries of the type combined by `statusBehaviour`; 0 when none is present.
  float GetStatusEffectValue(StatusEffectType type, StatusBehaviour statusBehaviour) const;

  // Counts the entries down by the frame's scaled step (see the class comment).
  void Update() override;

 private:
  platform::Ref<Enemy> _enemyComponent;
  bool lookedUp_ = false;
};
