#pragma once
// The castle statistics that passive cards change. The castle keeps one value per member (0 when no
// passive sets it); the numbers are authored in the card files.
enum class Stat : int {
  Damage = 0,
  CritChance = 1,
  Cooldown = 2,
  Health = 3,
  DamageReduction = 4,
  Regeneration = 5,
  BulletSpeed = 6,
  EffectDuration = 7,
  GoldGain = 8,
  Experience = 9,
  AreaOfEffect = 10,
};
inline constexpr int kStatCount = 11;
