#pragma once
// The daily login calendar's panel (hidden until DailyReward::Open), under `overlayRoot`, and the
// button that opens it with its badge, on `buttonRect`.
namespace platform {
class Transform;
class RectTransform;
}  // namespace platform
class DailyReward;

namespace wardkeep {

DailyReward* BuildDailyRewardPanel(platform::Transform* overlayRoot);
// The menu's calendar button: opens `daily`; its badge follows the calendar's notification.
void AddDailyRewardButton(platform::RectTransform* buttonRect, DailyReward* daily);

}  // namespace wardkeep
