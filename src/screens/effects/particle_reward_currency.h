#pragma once
// ParticleRewardCurrency: the burst of currency icons that flies from where a reward is granted to
// the wallet's counter of that currency. Reward screens place one (BuildParticleRewardCurrency) and
// call InitializeReward. Positions are local to this object (canvas units when it covers a canvas).
#include "content/currency_type.h"
#include "platform/core/math.h"
#include "platform/core/prefab.h"
#include "toolkit/cached_references.h"

class ParticleRewardCurrency : public com::Velmo::Tools::CachedReferences {
 public:
  platform::Prefab currencyParticle;  // builds a CurrencyParticle
  platform::Vector3 goldTargetPosition, gemsTargetPosition, silverKeyTargetPosition, goldenKeyTargetPosition,
      bossTicketTargetPosition;

  // Icons for an amount: ≥ 1000 a tenth, ≥ 100 a fifth, ≥ 10 a half, else one per unit (whole
  // divisions; never below 0).
  static int IconCount(int amount);
  // Where icons of `currency` fly; false for a currency without a counter to fly to.
  bool TargetFor(CurrencyType currency, platform::Vector3* target) const;

  // Flies IconCount(amount) icons from `startPosition` to the currency's target; a single icon
  // grows on its way. Nothing for a currency without a target or when there are no icons.
  void InitializeReward(int amount, CurrencyType currencyType, platform::Vector3 startPosition);
};

namespace platform {
class Transform;
}

namespace wardkeep {

// The template of one flying icon: an image with the currency pictures and a CurrencyParticle.
platform::Prefab CurrencyParticlePrefab();

// Where a screen's wallet counters are, in the 1080 × 1920 reference (y down): the icons fly there.
// The defaults are the battle's (its gold label at the top right).
struct WalletTargets {
  platform::Vector2 gold{960, 62};
  platform::Vector2 gems{760, 62};
  platform::Vector2 silverKey{560, 62};
  platform::Vector2 goldenKey{400, 62};
  platform::Vector2 bossTicket{240, 62};
};

// A ParticleRewardCurrency covering `canvasRoot`, drawn over its other children, with the icon
// template and targets at `targets`.
ParticleRewardCurrency* BuildParticleRewardCurrency(platform::Transform* canvasRoot, const WalletTargets& targets = {});

}  // namespace wardkeep
