#include "tutorials/daily_reward_tutorial.h"

#include "content/level_data_scriptable.h"
#include "content/tutorial_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/routines/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/daily_reward.h"
#include "progression/features/feature_ids.h"
#include "progression/features/unlockable_feature.h"
#include "progression/level_manager.h"

using platform::Debug;
using platform::RectTransform;
using platform::Vector2;

const std::vector<std::string>& DailyRewardTutorial::FeaturesUnlocked() const {
  return TutorialKindFeatures("DailyRewardTutorial");
}

DailyReward* DailyRewardTutorial::FindCalendar() { return platform::SceneManager::FindObjectOfType<DailyReward>(true); }

bool DailyRewardTutorial::CanStartTutorial() {
  if (!SceneIs(kTutorialMenuScene)) return false;
  const DailyReward* calendar = FindCalendar();
  if (!calendar || !calendar->CanClaimReward()) return false;
  const LevelManager* levels = LevelManager::Instance();
  if (!levels || levels->worlds.empty() || !levels->worlds.front()) return false;
  const std::vector<const LevelDataScriptable*>& battles = levels->worlds.front()->levels;
  return static_cast<int>(battles.size()) > kRequiredBattle && battles[kRequiredBattle] &&
         battles[kRequiredBattle]->Completed();
}

void DailyRewardTutorial::StartTutorial() {
  HideTexts();
  PulsePointer(false);
  dailyReward = FindCalendar();
  claimRewardButton = dailyReward ? dailyReward->claimButton : nullptr;
  openRewardButton = dailyReward ? dailyReward->openButton : nullptr;
  if (!claimRewardButton || !openRewardButton) {
    // Without its controls the tutorial could only trap the player under the dim: it steps aside
    // unfinished (offered again on the next visit) rather than stop the menu.
    Debug::LogError(std::string("DailyRewardTutorial: the scene has no ") +
                    (!dailyReward        ? "daily calendar"
                     : !openRewardButton ? "calendar button"
                                         : "claim button") +
                    "; the tutorial does not run");
    platform::Object::Destroy(gameObject());
    return;
  }
  // Only a tutorial that can run grants its features: one that steps aside is offered again.
  for (const std::string& feature : FeaturesUnlocked()) UnlockableFeature::UnlockFeature(feature);
  StartRoutine(_Steps());
}

platform::Routine DailyRewardTutorial::_Steps() {
  auto* openRect = dynamic_cast<RectTransform*>(openRewardButton->transform());
  auto* claimRect = dynamic_cast<RectTransform*>(claimRewardButton->transform());

  // 1. Nothing shown for a moment.
  SetBackground(0);
  if (pointer) pointer->gameObject()->SetActive(false);
  co_await platform::Seconds{kStepPause};

  // 2. The calendar button: its press opens the panel.
  PlaceOn(circle, openRect, kCalendarCircle);
  LayInvisibleButtonOn(openRewardButton);
  PointAt(openRect);
  co_await platform::NextFrame{};
  SetBackground(kDim);
  ShowText(0);
  auto waitPanel = platform::Until{[this] { return dailyReward->PanelShown(); }};
  co_await waitPanel;

  // 3. A pause between the two presses.
  CleanUp();
  co_await platform::Seconds{kStepPause};

  // 4. The claim button, with a margin: its press claims the open day. The panel's entry animation
  // may still be growing the button from nothing: ring and invisible button take its laid-out size.
  const Vector2 claimSize = claimRect ? claimRect->size() : Vector2{};
  PlaceOn(circle, claimRect, claimSize + Vector2(kClaimCircleMargin, kClaimCircleMargin));
  LayInvisibleButtonOn(claimRewardButton);
  if (invisibleButtonRect) invisibleButtonRect->SetSizeDelta(claimSize);
  PointAt(claimRect);
  co_await platform::NextFrame{};
  SetBackground(kDim);
  ShowText(1);
  auto waitClaim = platform::Until{[this] { return !dailyReward->CanClaimReward(); }};
  co_await waitClaim;

  // 5. The closing word: a press anywhere ends the tutorial.
  CleanUp();
  if (circle) circle->gameObject()->SetActive(false);
  co_await platform::Seconds{kStepPause};
  LayInvisibleButtonOverScreen(kWholeScreen);
  co_await platform::NextFrame{};
  SetBackground(kDim);
  ShowText(2);
  invisibleButton->onClick.RemoveAllListeners();
  invisibleButton->onClick.AddListener([this] {
    invisibleButton->gameObject()->SetActive(false);
    EndTutorial();
  });
}
