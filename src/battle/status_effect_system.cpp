/*
 * Keeps an enemy's timed status effects as a list in which one type may appear several times, each
 * entry with its own time and value. Queries such as CanMove scan the list against a fixed trait
 * table, so nothing is cached when entries come and go. Update counts the entries down and, like
 * the add and remove calls, tells the owning Enemy which looks to show.
 */
#include "battle/status_effect_system.h"

#include <algorithm>

#include "battle/enemy.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace {

// impairment makes an effect run out faster on elites and bosses; the other two columns feed
// CanMove and CanAttack. They are independent: Slow is an impairment that stops neither.
struct TypeTraits {
  bool impairment;
  bool stopsMoving;
  bool stopsAttacking;
};

// Indexed by StatusEffectType. Only these three columns (and the enemy's poison and burn ticks)
// give a type an effect in play; every other type is a look only.
constexpr TypeTraits kTraits[kStatusEffectTypeCount] = {
    {false, false, false},  // None
    {true, true, true},     // Stun
    {true, false, false},   // Slow
    {true, true, false},    // Root
    {false, false, false},  // Poison
    {false, false, false},  // Burn
    {true, true, true},     // Freeze
    {true, false, false},   // Shock
    {true, false, true},    // Fear
    {true, false, true},    // Silence
    {true, false, true},    // Blind
    {false, false, false},  // Bleed
    {false, false, false},  // Charm
    {true, false, false},   // Sleep
    {true, false, false},   // Taunt
    {false, false, false},  // Invincible
    {false, false, false},  // Shield
    {false, false, false},  // Regen
    {false, false, false},  // Reflect
    {false, false, false},  // Absorb
    {false, false, false},  // LifeSteal
    {false, false, false},  // DamageBoost
    {false, false, false},  // Attack
};

// A value outside the enum's range gets the all-false traits instead of reading past the table.
const TypeTraits& Traits(StatusEffectType type) {
  static constexpr TypeTraits kNone{false, false, false};
  const int i = static_cast<int>(type);
  return i >= 0 && i < kStatusEffectTypeCount ? kTraits[i] : kNone;
}

}  // namespace

bool StatusEffect::IsImpairment(StatusEffectType type) { return Traits(type).impairment; }
bool StatusEffect::IsInmobilizing(StatusEffectType type) { return Traits(type).stopsMoving; }
bool StatusEffect::IncapacitatesAttack(StatusEffectType type) { return Traits(type).stopsAttacking; }

Enemy* StatusEffectSystem::enemyComponent() {
  // The flag remembers a failed lookup too, so an object without an Enemy is searched only once.
  // An Enemy added after the first call is not found.
  if (!lookedUp_) {
    _enemyComponent = GetComponent<Enemy>();
    lookedUp_ = true;
  }
  return _enemyComponent.Get();
}

bool StatusEffectSystem::IsBoss() {
  Enemy* owner = enemyComponent();
  return owner && owner->isBoss;
}

bool StatusEffectSystem::IsElite() {
  Enemy* owner = enemyComponent();
  return owner && owner->isElite;
}

bool StatusEffectSystem::IsImpaired() const {
  return std::any_of(statusEffects.begin(), statusEffects.end(),
                     [](const StatusEffect& e) { return e.IsImpairment(); });
}

bool StatusEffectSystem::CanMove() const {
  return std::none_of(statusEffects.begin(), statusEffects.end(),
                      [](const StatusEffect& e) { return e.IsInmobilizing(); });
}

bool StatusEffectSystem::CanAttack() const {
  return std::none_of(statusEffects.begin(), statusEffects.end(),
                      [](const StatusEffect& e) { return e.IncapacitatesAttack(); });
}

void StatusEffectSystem::AddStatusEffect(StatusEffectType type, float duration, float value) {
  // Adding a type already present neither refreshes nor replaces the old entry; both run side by
  // side. The duration is stored twice, and Update counts down only the remaining one.
  statusEffects.push_back({type, duration, duration, value});
  if (Enemy* owner = enemyComponent()) owner->SetStatusEffectActive(type, true);
}

void StatusEffectSystem::RemoveStatusEffect(StatusEffectType type) {
  // Drops every entry of the type at once, so the look can go off without checking for others.
  // Entries of other types keep their order.
  std::erase_if(statusEffects, [type](const StatusEffect& e) { return e.type == type; });
  if (Enemy* owner = enemyComponent()) owner->SetStatusEffectActive(type, false);
}

void StatusEffectSystem::RemoveAllStatusEffects() {
  if (Enemy* owner = enemyComponent()) owner->ClearStatusEffects();
  statusEffects.clear();
}

bool StatusEffectSystem::HasStatusEffect(StatusEffectType type) const {
  return std::any_of(statusEffects.begin(), statusEffects.end(),
                     [type](const StatusEffect& e) { return e.type == type; });
}

float StatusEffectSystem::GetStatusEffectValue(StatusEffectType type, StatusBehaviour statusBehaviour) const {
  int count = 0;
  float sum = 0, max = 0, min = 0, first = 0, last = 0;
  for (const StatusEffect& e : statusEffects) {
    if (e.type != type) continue;
    // The first match seeds max and min, so values that are all negative still give a correct
    // maximum rather than the initial 0.
    if (count == 0) {
      max = min = first = e.value;
    } else {
      max = std::max(max, e.value);
      min = std::min(min, e.value);
    }
    last = e.value;
    sum += e.value;
    ++count;
  }
  // 0 also stands for "no such effect"; use HasStatusEffect to tell it from a stored value of 0.
  // Returning here also keeps Average from dividing by zero.
  if (count == 0) return 0;
  switch (statusBehaviour) {
    case StatusBehaviour::Average:
      return sum / static_cast<float>(count);
    case StatusBehaviour::Sum:
      return sum;
    case StatusBehaviour::Max:
      return max;
    case StatusBehaviour::Min:
      return min;
    case StatusBehaviour::First:
      return first;
    case StatusBehaviour::Last:
      return last;
    case StatusBehaviour::Random: {
      // pick is an index among the matching entries, not into the whole list. With three matches
      // and pick 1, the first match lowers it to 0 and the second is returned.
      int pick = platform::Random::Range(0, count);
      for (const StatusEffect& e : statusEffects) {
        if (e.type != type) continue;
        if (pick-- == 0) return e.value;
      }
      return last;
    }
  }
  return 0;
}

void StatusEffectSystem::Update() {
  if (statusEffects.empty()) return;
  const float dt = platform::Time::deltaTime;
  const bool boss = IsBoss();
  const bool elite = IsElite();
  // From the last entry to the first, so removing one never skips another. The owner's look
  // callback only changes visuals, never this list.
  for (size_t i = statusEffects.size(); i-- > 0;) {
    StatusEffect& e = statusEffects[i];
    // Impairments run down five times as fast on a boss and three times on an elite, so a 3 second
    // Stun lasts 0.6 or 1 second. Boss wins when both flags are set. Poison and other
    // non-impairments keep their full length.
    const float rate = e.IsImpairment() ? (boss ? 5.0f : elite ? 3.0f : 1.0f) : 1.0f;
    e.remainingDuration -= dt * rate;
    if (e.remainingDuration > 0) continue;
    // The type is copied because e no longer refers to this entry after the erase.
    const StatusEffectType type = e.type;
    statusEffects.erase(statusEffects.begin() + static_cast<std::ptrdiff_t>(i));
    // The look goes off only with the last entry of its type. With two Slows of 1 and 3 seconds on
    // an ordinary enemy, it stays on until the second ends.
    if (!HasStatusEffect(type))
      if (Enemy* owner = enemyComponent()) owner->SetStatusEffectActive(type, false);
  }
}
