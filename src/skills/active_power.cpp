/*
 * Runs one active power's button through recharge, readiness and effect. Awake starts the
 * recharge, _Cooldown counts it down to Idle, and a press in Idle launches the effect. A press
 * during Cooldown asks AdsManager for a video, whose reward ends the recharge early. ChangeState
 * redraws the controls for the new state, so code that adjusts them for a video offer has to run
 * after it.
 */
#include "skills/active_power.h"

#include <cmath>
#include <string>

#include "battle/game_manager.h"
#include "battle/wave_manager.h"
#include "content/active_power_data.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/talents_manager.h"
#include "services/ads_manager.h"
#include "services/analytics.h"
#include "services/analytics_context.h"
#include "services/analytics_events.h"

namespace {

// Rounds up, so 0.2 seconds left still shows "1". The clamp covers the last step of a recharge,
// where the elapsed time can pass the cooldown and the remainder turns negative.
std::string WholeSeconds(float seconds) {
  return std::to_string(static_cast<int>(std::ceil(std::fmax(seconds, 0.0f))));
}

// Falls back to index 0 outside a running battle, which the event reports as wave 1.
int CurrentWaveIndex() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->waveManager ? gm->waveManager->CurrentWaveIndex() : 0;
}

}  // namespace

bool ActivePower::ButtonActive() const { return state == State::Idle; }

bool ActivePower::Available() const { return data && data->Unlocked(); }

void ActivePower::ChangeState(State newState) {
  state = newState;
  const bool active = ButtonActive();
  if (button) button->SetInteractable(active);
  if (buttonRVIndicator) buttonRVIndicator->SetActive(state == State::Cooldown && active);
  if (cooldownImage) cooldownImage->SetFillAmount(state == State::Idle ? 1.0f : 0.0f);
  if (cooldownText) cooldownText->SetText(state == State::Cooldown && data ? WholeSeconds(data->Cooldown()) : "");
}

void ActivePower::ForceChangeState(State newState) {
  // Stopped first, since a running _Cooldown would keep redrawing the fill and later set Idle over
  // the forced state. No countdown is started here, even for Cooldown.
  StopAllRoutines();
  ChangeState(newState);
}

bool ActivePower::OffersVideo() const { return !rvPlacement.empty() && AdsManager::RVAvailable(); }

void ActivePower::ButtonPressed() {
  switch (state) {
    case State::Cooldown:
      // The video skip: asked only when one can be shown, so a press without a video changes
      // nothing on screen. The button stays off until the video's result arrives.
      if (!OffersVideo()) return;
      // Both controls go off before the request, so a reward delivered inside ShowRV can switch
      // the button back on without being overwritten.
      if (buttonRVIndicator) buttonRVIndicator->SetActive(false);
      if (button) button->SetInteractable(false);
      AdsManager::ShowRV(rvPlacement);
      return;
    case State::Idle:
      LaunchPower();
      return;
    case State::Channeling:
      return;
  }
}

void ActivePower::LaunchPower() {
  if (state != State::Idle) return;
  // Checked before the counter and the event, so a refused launch is neither counted nor reported.
  if (!MyGameObject()->activeInHierarchy()) {
    platform::Debug::LogError("ActivePower " + MyGameObject()->name + ": launched while its object is inactive");
    return;
  }
  // Raised before ReportUse reads it, so the first launch is sent as usage number 1.
  ++timesUsed;
  ReportUse();
  StartRoutine(_PowerEffect());
}

void ActivePower::RVAvail() {
  // Notices reach the power in every state; without this test one would enable the button in the
  // middle of an effect.
  if (state != State::Cooldown || rvPlacement.empty()) return;
  if (buttonRVIndicator) buttonRVIndicator->SetActive(true);
  if (button) button->SetInteractable(true);
}

void ActivePower::RVUnavail() {
  // In Idle the button launches the power and needs no video, so losing the video must not disable
  // it.
  if (state != State::Cooldown) return;
  if (buttonRVIndicator) buttonRVIndicator->SetActive(false);
  if (button) button->SetInteractable(false);
}

void ActivePower::RVRewarded(const std::string& placement) {
  // Every power hears every reward, so the name picks the right one. The empty test keeps a power
  // without a placement from matching an empty name.
  if (rvPlacement.empty() || placement != rvPlacement) return;
  // The skip ends a recharge; a running effect is never cut short by it.
  if (state == State::Channeling) return;
  // Without this the old countdown would go on drawing over the ready state. It also means a
  // skipped recharge ends without the ready sound, which _Cooldown plays last.
  StopAllRoutines();
  ChangeState(State::Idle);
}

void ActivePower::Awake() {
  if (!data) {
    platform::Debug::LogError("ActivePower " + MyGameObject()->name + ": no power record; the power stays off");
    if (button) button->gameObject()->SetActive(false);
    return;
  }
  BeforeCreation();
  // A power without a talent keeps 1; one with a talent but no TalentsManager gets 0.
  talentValue = 1;
  if (std::optional<TalentEffect> talent = data->Talent()) {
    TalentsManager* talents = TalentsManager::Instance();
    talentValue = talents ? talents->GetTalentValue(*talent) : 0.0f;
  }
  if (button) {
    button->gameObject()->SetActive(Available());
    // The click handler goes through a Ref and does nothing once the power is gone. The button is
    // kept in a Ref as well, so OnDestroy can tell whether it still exists.
    platform::Ref<ActivePower> self(this);
    buttonRef_ = button;
    clickToken_ = button->onClick.AddListener([self] {
      if (ActivePower* power = self.Get()) power->ButtonPressed();
    });
  }
  StartCooldown();
  // These handlers capture a plain this in events that outlive the power, so OnDestroy has to
  // unsubscribe all three.
  availableToken_ = AdsManager::OnVideoAvailable.Subscribe([this] { RVAvail(); });
  unavailableToken_ = AdsManager::OnVideoUnavailable.Subscribe([this] { RVUnavail(); });
  rewardToken_ = AdsManager::OnRewardEvent.Subscribe([this](const std::string& placement) { RVRewarded(placement); });
  // The gateway must be live for the service's reward to reach OnRewardEvent.
  AdsManager::Instance();
  AfterCreation();
}

void ActivePower::OnDestroy() {
  AdsManager::OnVideoAvailable.Unsubscribe(availableToken_);
  AdsManager::OnVideoUnavailable.Unsubscribe(unavailableToken_);
  AdsManager::OnRewardEvent.Unsubscribe(rewardToken_);
  availableToken_ = unavailableToken_ = rewardToken_ = 0;
  if (platform::Button* b = buttonRef_.Get()) b->onClick.RemoveListener(clickToken_);
  clickToken_ = 0;
}

platform::Routine ActivePower::_PowerEffect() {
  // The state is still Channeling when this routine ends; the next recharge needs its own
  // StartCooldown call.
  ChangeState(State::Channeling);
  co_await platform::NextFrame{};
}

platform::Routine ActivePower::_Cooldown() {
  // Comes before the video check because RVAvail acts only in Cooldown, and because ChangeState
  // would switch its marker and button off again.
  ChangeState(State::Cooldown);
  // A video that is already on offer shows its marker on every recharge, not only after the
  // service's next availability notice.
  if (OffersVideo()) RVAvail();
  float t = 0;
  while (true) {
    const float cooldown = data ? data->Cooldown() : 0.0f;  // the Cooldown passive may change meanwhile
    // Leaving here also avoids dividing by a cooldown of 0. If the cooldown drops from 10 to 6
    // when t is 7, the recharge ends at once.
    if (!(t < cooldown)) break;
    t += platform::Time::deltaTime;
    // With a cooldown of 10 and t at 2.5, the fill is 0.25 and the text "8".
    if (cooldownImage) cooldownImage->SetFillAmount(t / cooldown);
    if (cooldownText) cooldownText->SetText(WholeSeconds(cooldown - t));
    co_await platform::NextFrame{};
  }
  ChangeState(State::Idle);
  if (Available()) PlaySFX(readySFX, true);  // no chime for a power the player does not have
}

platform::GameObject* ActivePower::HiddenStandIn(const char* name) {
  platform::GameObject* go = platform::GameObject::Create(name, MyTransform());
  go->SetActive(false);
  // With zero scale as well, activating the object alone does not make it visible.
  go->transform()->SetLocalScale(platform::Vector3::zero());
  return go;
}

void ActivePower::StartCooldown() {
  if (!MyGameObject()->activeInHierarchy()) {
    // Only the state is set on an inactive object: no time passes, and the power waits in Cooldown
    // until StartCooldown runs again while active, a reward arrives or a state is forced.
    ChangeState(State::Cooldown);
    return;
  }
  StartRoutine(_Cooldown());
}

void ActivePower::ReportUse() {
  FeatureBoosterUsageEvent ev;
  // Hunts count from 0 in this event, so the first hunt of a world is sent as battle 0.
  ev.SetGameContext(AnalyticsContext::Current(CurrentWaveIndex(), AnalyticsContext::HuntNumbering::ZeroBased));
  ev.SetItemName(data ? data->boosterName : std::string());
  ev.SetUsageNumber(timesUsed);
  Analytics::LogEvent(ev);
}
