#pragma once
// EndGameCanvas: the screen that closes every battle, won or lost. For now a stand-in that records
// the outcome and logs it; the end-screen work pays and lists the rewards and returns to the menu.
#include <vector>

#include "content/game_reward.h"
#include "platform/core/event.h"
#include "toolkit/cached_references.h"

class EndGameCanvas : public com::Velmo::Tools::CachedReferences {
 public:
  bool shown = false;
  bool victory = false;
  std::vector<GameReward> rewardList;

  // Raised once per Show with the outcome (the headless runner listens).
  static inline platform::Event<bool> OnShown;

  void Show(bool victory, const std::vector<GameReward>& rewards);
};
