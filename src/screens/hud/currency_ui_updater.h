#pragma once
// CurrencyUIUpdater: a label bound to one currency of the wallet. While enabled it follows
// PlayerData::OnCurrencyUpdated and counts from the value it last showed to the new one over half a
// second of real time (so it counts in a paused battle too); a change during a count restarts the
// count from the last value shown at rest. With hideIfZero the label is invisible while the
// wallet holds none (the wallet is tested, not the number on screen).
//
// LivesUpdater: the lives counter with the countdown to the next life; the number is set at once
// and never carries the " / cap" suffix.
#include <optional>
#include <string>

#include "content/currency_type.h"
#include "platform/core/event.h"
#include "platform/routines/routine.h"
#include "platform/tween/tween.h"
#include "toolkit/cached_references.h"

namespace platform {
class Text;
class CanvasGroup;
}  // namespace platform

class CurrencyUIUpdater : public com::Velmo::Tools::CachedReferences {
 public:
  CurrencyType target = CurrencyType::Gold;
  platform::Text* targetText = nullptr;
  int currentValue = 0;
  std::string prefix;
  std::string suffix;
  bool hideIfZero = false;

  // The wallet's amount of `target` (0 without a wallet).
  int TargetValue() const;
  virtual bool HasMaxValue() const;
  int MaxValue() const;  // the wallet's cap of `target`; 0 when it has none
  void UpdateText(int value);
  // Bound to the label's button: the quick shop for `target`.
  void OpenInstaShop();

  virtual void OnCurrencyUpdated(CurrencyType currencyType, int newValue);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  platform::CanvasGroup* _canvasGroup = nullptr;  // created on the label's object when missing
  platform::EventToken _subscription = 0;
  float _countFrom = 0;          // the count's start; the tween drives the shown value from here
  platform::TweenHandle _count;  // the running count, if any
};

class LivesUpdater : public CurrencyUIUpdater {
 public:
  platform::Text* timerText = nullptr;

  LivesUpdater() { target = CurrencyType::Lives; }

  bool HasMaxValue() const override { return false; }
  void OnCurrencyUpdated(CurrencyType currencyType, int newValue) override;
  // "MAX" at the cap, else the time to the next life as "MM:SS" (whole seconds rounded up;
  // minutes not limited to two digits).
  static std::string TimerText(int lives, int maxLives, double secondsToNextLife);

  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine _TimerRoutine();
  platform::RoutineHandle _timer;
};
