/*
 * Keeps a text label in step with one wallet currency: the base class tweens the number, the lives
 * variant sets it directly. Enabling subscribes to wallet changes and shows the present amount;
 * each change then reaches OnCurrencyUpdated, which ignores other currencies and ends in
 * UpdateText. The lives variant also runs a routine that keeps rewriting the countdown, started on
 * enable and restarted when the lives change.
 */
#include "screens/hud/currency_ui_updater.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "screens/menu/insta_shop.h"

namespace {
constexpr float kCountSeconds = 0.5f;
constexpr float kTimerStep = 0.2f;
}  // namespace

int CurrencyUIUpdater::TargetValue() const {
  PlayerData* wallet = PlayerData::Instance();
  return wallet ? wallet->GetCurrencyAmount(target) : 0;
}

bool CurrencyUIUpdater::HasMaxValue() const { return PlayerData::GetMaxAmount(target).has_value(); }

int CurrencyUIUpdater::MaxValue() const { return PlayerData::GetMaxAmount(target).value_or(0); }

void CurrencyUIUpdater::UpdateText(int value) {
  if (targetText) {
    // Built in the label's own string, whose capacity stays from one count step to the next.
    std::string& s = targetText->text;
    s.clear();
    s += prefix;
    s += std::to_string(value);
    if (HasMaxValue()) {
      s += " / ";
      s += std::to_string(MaxValue());
    }
    s += suffix;
  }
  // Opacity is used rather than deactivation: an inactive object would be disabled, drop its
  // subscription and miss the gain that has to bring the label back.
  if (hideIfZero && _canvasGroup) _canvasGroup->SetAlpha(TargetValue() <= 0 ? 0.0f : 1.0f);
}

void CurrencyUIUpdater::OpenInstaShop() { InstaShop::OpenShop(target); }

void CurrencyUIUpdater::OnCurrencyUpdated(CurrencyType currencyType, int newValue) {
  if (currencyType != target) return;
  _count.Kill();
  _countFrom = static_cast<float>(currentValue);
  const int from = currentValue;
  _count = platform::Tweens::To(0.0f, 1.0f, kCountSeconds,
                                [this, from, newValue](float t) {
                                  const double k = std::clamp(static_cast<double>(t), 0.0, 1.0);
                                  // From 100 to 250, k = 0.5 gives 100 + 150 * 0.5 = 175. Working
                                  // in double keeps large amounts exact, and converting before the
                                  // subtraction avoids integer overflow.
                                  const double shown = from + (static_cast<double>(newValue) - from) * k;
                                  UpdateText(static_cast<int>(shown));  // the integer part
                                })
               .SetUpdate(true)
               .SetTarget(this)
               .OnComplete([this, newValue] {
                 // Set only when the count completes: if a count from 100 to 200 is cut at 150 by
                 // a change to 300, the new one starts at 100 again.
                 currentValue = newValue;
                 UpdateText(newValue);
               })
               .handle();
}

void CurrencyUIUpdater::Awake() {
  if (!targetText) targetText = gameObject()->GetComponent<platform::Text>();
  _canvasGroup = gameObject()->GetComponent<platform::CanvasGroup>();
  if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<platform::CanvasGroup>();
}

void CurrencyUIUpdater::OnEnable() {
  if (_subscription == 0)
    _subscription = PlayerData::OnCurrencyUpdated.Subscribe(
        [this](CurrencyType type, int value) { OnCurrencyUpdated(type, value); });
  // Changes made while the label was disabled were not heard, so the amount is read afresh and
  // shown without a count.
  currentValue = TargetValue();
  UpdateText(currentValue);
}

void CurrencyUIUpdater::OnDisable() {
  PlayerData::OnCurrencyUpdated.Unsubscribe(_subscription);
  _subscription = 0;
  _count.Kill();  // a count left running would overwrite the value shown on the next enable
}

void CurrencyUIUpdater::OnDestroy() {
  PlayerData::OnCurrencyUpdated.Unsubscribe(_subscription);
  _subscription = 0;
}

void LivesUpdater::OnCurrencyUpdated(CurrencyType currencyType, int newValue) {
  if (currencyType != CurrencyType::Lives) return;
  currentValue = newValue;
  UpdateText(newValue);
  StopRoutine(_timer);
  // On an inactive or disabled object the timer stays stopped until the next OnEnable starts it.
  if (isActiveAndEnabled()) _timer = StartRoutine(_TimerRoutine());
}

std::string LivesUpdater::TimerText(int lives, int maxLives, double secondsToNextLife) {
  if (lives >= maxLives) return "MAX";
  // A life already due (the wallet pays it on its next frame) reads 00:00, never a negative time.
  const long long s = std::max(0LL, static_cast<long long>(std::ceil(secondsToNextLife)));
  // 75.2 s has been rounded up to 76 and reads 01:16; 3600 s reads 60:00, as there is no hour
  // field.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", s / 60, s % 60);
  return buffer;
}

void LivesUpdater::OnEnable() {
  CurrencyUIUpdater::OnEnable();
  StopRoutine(_timer);
  _timer = StartRoutine(_TimerRoutine());
}

void LivesUpdater::OnDisable() {
  CurrencyUIUpdater::OnDisable();
  StopRoutine(_timer);
}

platform::Routine LivesUpdater::_TimerRoutine() {
  while (true) {
    PlayerData* wallet = PlayerData::Instance();
    if (timerText && wallet)
      timerText->SetText(TimerText(wallet->Lives(), PlayerData::MaxLives(), wallet->TimeToNextLife().count()));
    // Waits in real time, so the countdown goes on while the game is paused. The wallet is looked
    // up again on each step, so one that appears later is picked up.
    co_await platform::RealSeconds{kTimerStep};
  }
}
