#pragma once
// QuickShopCanvas: the run-long canvas of the quick shops. It keeps the currency burst their wares
// fly rewards with and points it, after each scene load, at the wallet counters of that scene (the
// menu's top bar, else the battle's).
#include <vector>

#include "platform/core/event.h"
#include "toolkit/cached_references.h"

class InstaShop;
class ParticleRewardCurrency;
namespace wardkeep {
struct WalletTargets;
}

class QuickShopCanvas : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr int kSortingOrder = 58;

  ParticleRewardCurrency* particles = nullptr;
  std::vector<InstaShop*> shops;  // in build order

  // The burst's targets from reference places (1080 x 1920, y down).
  void Retarget(const wardkeep::WalletTargets& targets);
  // The targets of the scene called `sceneName`.
  void RetargetFor(const std::string& sceneName);

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::EventToken sceneToken_ = 0;
};
