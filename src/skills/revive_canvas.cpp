#include "skills/revive_canvas.h"

#include <string>

#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "platform/core/debug.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "services/ads_manager.h"
#include "skills/shockwave_power.h"
#include "toolkit/time_manager.h"

using com::Velmo::Tools::TimeManager;

namespace {

constexpr float kIntroSeconds = 0.25f;
constexpr float kBeatSeconds = 1.5f;
constexpr float kSlideSeconds = 0.4f;
constexpr float kSlideCooldownSeconds = 0.5f;
constexpr float kHeartAwayX = -700;
constexpr float kReviveDelaySeconds = 0.5f;

// A double beat: a strong pulse, a weaker one, then rest for the remainder of the beat.
platform::AnimationCurve DefaultBeatCurve() {
  return platform::AnimationCurve(
      {{0.00f, 1.00f}, {0.12f, 1.18f}, {0.24f, 1.00f}, {0.36f, 1.10f}, {0.50f, 1.00f}, {1.00f, 1.00f}});
}

// The revive itself, once the screen is gone: full health, the shockwave, play resumes. The pause
// is lifted even when the castle has gone meanwhile, or nothing would ever lift it.
void FinishRevive(const platform::Ref<PlayerCastle>& castleRef) {
  if (PlayerCastle* castle = castleRef.Get()) {
    castle->HealAll();
    if (ShockwavePower* shockwave = ShockwavePower::Instance()) shockwave->LaunchPower();
  }
  TimeManager::RemoveReasonForPause(ReviveCanvas::kPauseReason);
}

}  // namespace

void ReviveCanvas::Awake() {
  rewardToken_ =
      AdsManager::OnRewardEvent.Subscribe([this](const std::string& placement) { OnRewardEvent(placement); });
  AdsManager::Instance();  // the gateway must be live for the video's reward to reach the screen
}

void ReviveCanvas::OnDestroy() {
  AdsManager::OnRewardEvent.Unsubscribe(rewardToken_);
  rewardToken_ = 0;
  // Gone without a choice (its scene unloaded): the battle must not stay paused for it.
  if (!closed_) TimeManager::RemoveReasonForPause(kPauseReason);
}

void ReviveCanvas::SetReviveCost(int gemsCost, bool rvAvailable) {
  EnableGemsRevive();
  reviveCost = gemsCost;
  if (reviveCostLabel) reviveCostLabel->SetText(CurrencyGlyph(CurrencyType::Gems) + std::to_string(gemsCost));
  if (reviveRVButton) reviveRVButton->gameObject()->SetActive(rvAvailable);
}

void ReviveCanvas::EnableGemsRevive() {
  if (!reviveGemsButton) return;
  reviveGemsButton->gameObject()->SetActive(true);
  reviveGemsButton->onClick.RemoveAllListeners();
  reviveGemsButton->onClick.AddListener([this] { OnGemsButtonClick(); });
}

void ReviveCanvas::Start() {
  reviveRoutine_ = StartRoutine(_ReviveRoutine());
  // What giving up costs: a hunt ticket in a hunt, else a life.
  const bool hunt = GameManager::GameMode() == LevelManager::GameMode::Hunt;
  const std::shared_ptr<platform::Sprite>& lost = hunt ? ticketSprite : lifeSprite;
  if (lifeLostImage && lost) lifeLostImage->sprite = lost;
}

platform::Routine ReviveCanvas::_ReviveRoutine() {
  if (cancelButton) cancelButton->SetInteractable(false);
  if (heartObject) {
    if (beatCurve.length() == 0) beatCurve = DefaultBeatCurve();
    platform::Transform* heart = heartObject->transform();
    platform::Tweens::To(0.0f, 1.0f, kBeatSeconds,
                         [this, heart](float value) {
                           const float s = beatCurve.Evaluate(value);
                           heart->SetLocalScale({s, s, s});
                         })
        .SetEase(platform::Ease::Linear)
        .SetLoops(-1, platform::LoopType::Restart)
        .SetUpdate(true)
        .SetTarget(heart);
  }
  co_await platform::RealSeconds{kIntroSeconds};
  introDone_ = true;
  if (cancelButton) cancelButton->SetInteractable(true);

  co_await platform::Until{[this] { return cancelStep != 0; }};
  // The first press shows what the defeat costs: the heart slides out, the lost item in.
  if (heartObject)
    platform::DOLocalMoveX(heartObject->transform(), kHeartAwayX, kSlideSeconds)
        .SetEase(platform::Ease::InOutQuad)
        .SetUpdate(true);
  if (lifeLostIndicator)
    platform::DOLocalMoveX(lifeLostIndicator->transform(), 0, kSlideSeconds)
        .SetEase(platform::Ease::InOutQuad)
        .SetUpdate(true);
  if (cancelButton) cancelButton->SetInteractable(false);
  co_await platform::RealSeconds{kSlideCooldownSeconds};
  if (cancelButton) cancelButton->SetInteractable(true);
}

bool ReviveCanvas::AwaitingChoice() const { return introDone_ && !closed_ && !gameObject()->IsDestroyPending(); }

void ReviveCanvas::OnCancelButtonClick() {
  if (closed_) return;
  if (cancelStep < 1) {
    cancelStep += 1;
    return;
  }
  closed_ = true;
  StopRoutine(reviveRoutine_);
  TimeManager::RemoveReasonForPause(kPauseReason);
  if (PlayerCastle* castle = PlayerCastle::Instance()) castle->Die();
  platform::Destroy(gameObject());
}

void ReviveCanvas::OnGemsButtonClick() {
  if (closed_) return;
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet) {
    platform::Debug::LogError("ReviveCanvas: no wallet to pay the gem revive; the screen stays open");
    return;
  }
  // Short of gems, the wallet opens the gem shop and the screen stays.
  wallet->SpendGems(reviveCost, [this] { CloseAndRevive(); });
}

void ReviveCanvas::OnRewardEvent(const std::string& placement) {
  if (closed_ || placement != revivePlacement) return;
  CloseAndRevive();
}

void ReviveCanvas::CloseAndRevive() {
  closed_ = true;
  StopRoutine(reviveRoutine_);
  platform::Destroy(gameObject());
  // The screen is gone before the revive lands: the delay runs on the run-long AdsManager.
  platform::Ref<PlayerCastle> castle(PlayerCastle::Instance());
  AdsManager* runner = AdsManager::Instance();
  if (!runner || !runner->isActiveAndEnabled()) {
    FinishRevive(castle);
    return;
  }
  runner->DelayedAction(
      kReviveDelaySeconds, [castle] { FinishRevive(castle); }, true);
}
