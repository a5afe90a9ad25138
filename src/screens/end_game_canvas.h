#pragma once
// EndGameCanvas: the screen that closes every battle, won or lost. For now a small stand-in: it
// records the outcome, shows the matching header with the battle's name, and its button starts
// the next battle. The end-screen work pays and lists the rewards and returns to the menu.
#include <vector>

#include "content/game_reward.h"
#include "platform/core/event.h"
#include "toolkit/cached_references.h"

namespace platform {
class Text;
class Button;
}  // namespace platform

class EndGameCanvas : public com::Velmo::Tools::CachedReferences {
 public:
  // Set on the template; any may be null.
  platform::GameObject* topVictory = nullptr;
  platform::GameObject* topDefeat = nullptr;
  platform::Text* infoTextVictory = nullptr;
  platform::Text* infoTextDefeat = nullptr;
  platform::Button* menuBtn = nullptr;

  bool shown = false;
  bool victory = false;
  std::vector<GameReward> rewardList;

  // Raised once per Show with the outcome (the headless runner listens).
  static inline platform::Event<bool> OnShown;

  void Show(bool victory, const std::vector<GameReward>& rewards);
  // Leaves the battle: to the next battle until the menu exists.
  void ReturnToMenu();
  // The double-earnings video's reward: the battle's gold paid once more, once per screen.
  void ClickedDoubleReward();

 private:
  bool doubleRewardPaid_ = false;
};
