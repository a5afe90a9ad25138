#pragma once
// AdsManager: the one gateway to rewarded videos. It asks the video service (the advertising SDK
// behind RewardedVideoService) whether a video may be offered and to show one for a placement,
// receives the reward, tells every listening screen which placement paid out (OnRewardEvent),
// grants the rewards that belong to no listening screen and sends the purchase event.
//
// This build ships no advertising SDK: the service is NoVideoService, so RVAvailable is false and
// every screen hides or disables its video offer. Tests and a future SDK plug in with SetService.
//
// Persistent manager: one instance for the whole run, its object survives scene loads, a later
// duplicate destroys its own object.
#include <memory>
#include <string>

#include "platform/core/event.h"
#include "toolkit/cached_references.h"

class RewardedVideoService;
class PurchaseEvent;

class AdsManager : public com::Velmo::Tools::CachedReferences {
 public:
  bool initialized = false;

  // The live manager; when there is none, one is created on a new object named "AdsManager".
  static AdsManager* Instance();

  // The video service every request goes to (NoVideoService until one is set); never null.
  static RewardedVideoService& Service();
  // Replaces the service (null: back to NoVideoService). The live manager re-registers its reward
  // handler with the new one.
  static void SetService(std::unique_ptr<RewardedVideoService> service);

  // Whether a rewarded video may be offered now: the service's answer (never, in this build).
  static bool RVAvailable();
  // Asks the service to show a video for `placement` (names begin "RV_"); logged.
  static void ShowRV(const std::string& placement);

  // Raised with the placement name when a video's reward arrives, before the reward is dispatched.
  static inline platform::Event<const std::string&> OnRewardEvent;
  // The service's availability notices, for buttons that show a video offer.
  static inline platform::Event<> OnVideoAvailable;
  static inline platform::Event<> OnVideoUnavailable;

  // The service's reward callback: OnRewardEvent, then the placement's own grant (the card
  // screen's reroll or special card, the end screen's double reward), then the purchase event.
  void HandleReward(const std::string& placement);
  // The purchase event for a reward of `placement`, without sending it or granting anything.
  static PurchaseEvent MakePurchaseEvent(const std::string& placement);

  // Runs once (guarded by `initialized`) on creation and on first access.
  void Initialize();
  void Awake() override;
  void OnDestroy() override;

 private:
  void RegisterWithService();
};
