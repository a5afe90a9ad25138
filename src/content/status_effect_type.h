#pragma once
// Kinds of timed effects on an enemy and how the values of one kind combine. Shared by the enemy
// records (their looks per kind) and the battle's StatusEffectSystem.
enum class StatusEffectType : int {
  None = 0,
  Stun = 1,
  Slow = 2,
  Root = 3,
  Poison = 4,
  Burn = 5,
  Freeze = 6,
  Shock = 7,
  Fear = 8,
  Silence = 9,
  Blind = 10,
  Bleed = 11,
  Charm = 12,
  Sleep = 13,
  Taunt = 14,
  Invincible = 15,
  Shield = 16,
  Regen = 17,
  Reflect = 18,
  Absorb = 19,
  LifeSteal = 20,
  DamageBoost = 21,
  Attack = 22,
};
inline constexpr int kStatusEffectTypeCount = 23;

enum class StatusBehaviour : int { Average = 0, Sum = 1, Max = 2, Min = 3, First = 4, Last = 5, Random = 6 };

// The type's name as written in content files and used as its tint id ("Freeze"); "" when out of range.
const char* StatusEffectTypeName(StatusEffectType type);
