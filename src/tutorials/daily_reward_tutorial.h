#pragma once
// DailyRewardTutorial: the last tutorial of the main chain. Once the fourth battle of the first
// world is won and a day of the calendar is open, it unlocks the calendar, the shop and the battle
// page's milestone chest, then walks the player through opening the calendar and claiming the day.
// Every step waits on the invisible button, so the autoplay bot follows it with the base
// PerformHighlightedAction (a chest day's reveal screen is the bot's own to tap through).
#include <string>
#include <vector>

#include "tutorials/guided_tutorial.h"

class DailyReward;

class DailyRewardTutorial : public GuidedTutorial {
 public:
  static constexpr int kRequiredBattle = 3;  // of the first world, completed
  static constexpr float kStepPause = 0.5f;  // scaled seconds between steps
  static constexpr float kDim = 0.8f;
  static constexpr platform::Vector2 kCalendarCircle{100, 100};
  static constexpr float kClaimCircleMargin = 80;
  static constexpr platform::Vector2 kWholeScreen{100000, 100000};

  DailyReward* dailyReward = nullptr;
  platform::Button* claimRewardButton = nullptr;
  platform::Button* openRewardButton = nullptr;  // the menu's calendar button

  const std::vector<std::string>& FeaturesUnlocked() const override;
  bool CanStartTutorial() override;
  void StartTutorial() override;

 private:
  platform::Routine _Steps();
  // The calendar of the scene, inactive ones included; null when there is none.
  static DailyReward* FindCalendar();
};
