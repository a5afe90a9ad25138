#pragma once
// EndGameReward: one reward tile of the end-of-battle screen. LoadData shows the reward's picture
// and amount by its type; a tower-experience tile shows its tower card's icon and remembers the
// tower. The "doubled" marker starts hidden; the double-earnings reward shows it on the gold tile.
#include <memory>

#include "content/game_reward.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class Text;
class Sprite;
}  // namespace platform

class EndGameReward : public com::Velmo::Tools::CachedReferences {
 public:
  platform::Image* background = nullptr;
  platform::Image* image = nullptr;
  platform::Text* amountTxt = nullptr;
  std::shared_ptr<platform::Sprite> gemsSprite;
  std::shared_ptr<platform::Sprite> goldSprite;
  std::shared_ptr<platform::Sprite> expSprite;
  platform::GameObject* doubleRewardIndicator = nullptr;
  const com::Velmo::Tools::UniqueID* towerID = nullptr;
  // The reward last loaded.
  GameReward reward;

  void LoadData(const GameReward& gameReward);
};
