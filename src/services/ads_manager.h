#pragma once
// AdsManager: the one gateway to rewarded videos. This build has no advertising SDK and its
// availability switch is off: RVAvailable is always false, so every screen hides or disables its
// video offer and no reward ever arrives. Persistent manager: one instance for the whole run, its
// object survives scene loads, a later duplicate destroys its own object.
#include <string>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

class AdsManager : public platform::Behaviour {
 public:
  bool initialized = false;

  // The live manager; when there is none, one is created on a new object named "AdsManager".
  static AdsManager* Instance();

  // Whether a rewarded video may be offered now: never, in this build.
  static bool RVAvailable() { return false; }
  // Asks for a video for `placement` (names begin "RV_"). With no SDK nothing is shown and no
  // reward follows; the request is logged.
  static void ShowRV(const std::string& placement);

  // Raised with the placement name when a video's reward arrives, before the reward is dispatched.
  static inline platform::Event<const std::string&> OnRewardEvent;

  // Runs once (guarded by `initialized`) on creation and on first access.
  void Initialize();
  void Awake() override;
  void OnDestroy() override;

 private:
};
