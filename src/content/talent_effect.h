#pragma once
// What a talent changes; TalentsManager sums the bought values per member and each reader decides
// the unit.
enum class TalentEffect : int {
  Health = 0,
  DamagePercent = 1,
  ArmorPercent = 2,
  PickupHeal = 3,
  LevelupHeal = 4,
  StartCard = 5,
  CastleSize = 6,
  CardReroll = 7,
  DeployArmy = 8,
  Meteorites = 9,
};
inline constexpr int kTalentEffectCount = 10;
