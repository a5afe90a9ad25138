#pragma once
// DailyReward: the daily login calendar. One reward per day of a week, claimed one at a time and
// at most one per whole day: day i opens once i whole days have passed since the week began
// ("First_Login_Date"), the day before it is claimed, and no claim was made in the last 24 hours
// ("Last_Claimed_Date"). Missed days are not lost, they open one visit at a time. The week restarts
// at the first visit more than six days after it began, a day or more after the last claim, once
// the last day is claimed. Times come from WorldTimeAPI::Now(); dates are stored as tick counts
// (WorldTimeAPI::ToTicks) in decimal, a day's claim as "Week1Drop" + index = 1.
//
// The behaviour sits on an object that stays active (the calendar's badge must be right before the
// panel is ever opened); `panel` is shown by Open and hidden by Close. Open re-reads the calendar,
// so a day that opened while the menu stayed up shows.
#include <optional>
#include <string>
#include <vector>

#include "content/daily_reward_drop.h"
#include "progression/chest_payout.h"
#include "progression/world_time_api.h"
#include "toolkit/cached_references.h"

namespace platform {
struct AudioClip;
class Button;
class Text;
class Transform;
}  // namespace platform
class DailyRewardElement;
class NotificationContainer;
class ParticleRewardCurrency;

class DailyReward : public com::Velmo::Tools::CachedReferences {
 public:
  using TimePoint = WorldTimeAPI::TimePoint;

  static constexpr const char* kFirstLoginKey = "First_Login_Date";
  static constexpr const char* kLastClaimedKey = "Last_Claimed_Date";
  static std::string DropKey(int index) { return "Week1Drop" + std::to_string(index); }

  // One per day in order; filled from the content's week1Drops when left empty. `claimed` is
  // loaded from the store.
  std::vector<DailyRewardDrop> week1Drops;
  std::vector<DailyRewardElement*> dailyRewardElements;  // one tile per day, same order
  platform::GameObject* panel = nullptr;                 // shown by Open
  platform::Transform* panelTransform = nullptr;         // its children but the first scale in on Open
  platform::Button* claimButton = nullptr;
  platform::Text* claimButtonText = nullptr;
  platform::Button* openButton = nullptr;  // the menu's button that opens the panel (AddDailyRewardButton)
  NotificationContainer* notificationContainer = nullptr;
  ParticleRewardCurrency* particleRewardCurrency = nullptr;  // currency days fly icons from the tile
  const platform::AudioClip* rewardSFX = nullptr;            // played for every kind of day but a chest
  // What the last chest day paid (for the chest's reveal screen).
  ChestPayout lastChestPayout;

  void Open();
  void Close();
  // Claims the open day, if any (bound to the claim button).
  void ClaimActiveReward();
  // Pays day `rewardIndex` and marks it claimed.
  void ClaimReward(int rewardIndex, DailyRewardElement& element);
  // Enabled: "Claim Reward"; disabled: "Come Back Tomorrow".
  void UpdateClaimButtonState(bool value);
  // Reads the week from the store (restarting it when due) and fills every tile, the button and
  // the badge.
  void LoadCalendar();
  // A day can be claimed now.
  bool CanClaimReward() const { return OpenDay() >= 0; }
  // The panel is shown.
  bool PanelShown() const;

  // The stored moment under `key`; nullopt when absent or unreadable (logged, naming the key).
  static std::optional<TimePoint> StoredDate(const char* key);
  static void StoreDate(const char* key, TimePoint t);
  // Whole days from `from` to `to`, truncated; never below 0.
  static int WholeDaysBetween(TimePoint from, TimePoint to);

  void OnEnable() override;

 private:
  // The day that can be claimed now, or -1.
  int OpenDay() const;
  bool _started = false;
};
