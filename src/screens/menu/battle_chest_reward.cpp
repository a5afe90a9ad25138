#include "screens/menu/battle_chest_reward.h"

// STUB
int BattleChestReward::TotalRewardsUnlocked() const { return 0; }
int BattleChestReward::RewardsClaimed() const { return 0; }
int BattleChestReward::RewardsAvailable() const { return 0; }
void BattleChestReward::ClaimReward() {}
