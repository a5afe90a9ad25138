#pragma once
// GameReward: one reward line of the end-of-battle screen.
namespace com::Velmo::Tools {
class UniqueID;
}
struct Item;

enum class GameRewardType : int { Coins = 0, Gems = 1, Experience = 2, Item = 3, TowerXP = 4 };

struct GameReward {
  GameRewardType rewardType = GameRewardType::Coins;
  int amount = 0;
  const Item* item = nullptr;                            // an Item reward
  const com::Velmo::Tools::UniqueID* towerID = nullptr;  // a TowerXP reward: the card's skillID
};
