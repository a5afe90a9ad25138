// STUB: replaced by the daily calendar panel.
#include "screens/menu/daily_reward_prefab.h"

namespace wardkeep {
DailyReward* BuildDailyRewardPanel(platform::Transform*) { return nullptr; }
void AddDailyRewardButton(platform::RectTransform*, DailyReward*) {}
}  // namespace wardkeep
