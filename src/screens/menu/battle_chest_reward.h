#pragma once
// BattleChestReward: the battle page's milestone chest, one claim for every five battles
// completed in a world; claims pay gold, every fifth claim gems and more gold.
#include "toolkit/cached_references.h"

class BattleChestReward : public com::Velmo::Tools::CachedReferences {
 public:
  int TotalRewardsUnlocked() const;
  int RewardsClaimed() const;
  int RewardsAvailable() const;
  void ClaimReward();
};
