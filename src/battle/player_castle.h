#pragma once
// PlayerCastle: the player's side of the battle.
//
// Deliberately minimal for now: only the instance and the passive bonuses that the content records
// read (ActivePowerData::Cooldown). The battle work grows this class into the full castle (health,
// towers, slots, revive); keep what is here stable.
#include <array>

#include "content/stat.h"
#include "platform/core/object.h"
#include "toolkit/cached_references.h"

class PlayerCastle : public com::Velmo::Tools::CachedReferences {
 public:
  // The live castle: the one that last woke, else the first found in the loaded scenes; null when
  // there is none (menus, tools).
  static PlayerCastle* Instance();

  // The bonus a passive card holds for `stat`; 0 when none set it.
  float GetPassiveStatMultiplier(Stat stat) const;
  // Replaces the value for `stat` (passive levels do not add up).
  void SetPassiveStatMultiplier(Stat stat, float value);
  void ClearPassiveStatMultipliers() { statMultipliers.fill(0.0f); }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::array<float, kStatCount> statMultipliers{};
  static inline platform::Ref<PlayerCastle> instance;
};
