#pragma once
// Small pieces the quick shops, the currency offers and the milestone chest share: greying a
// tile's pictures, flying a reward to the wallet's counter, and the label of a price.
#include <string>

#include "content/currency_type.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class ParticleRewardCurrency;

namespace wardkeep {

// Every picture under `content` (inactive ones included) drawn in greyscale and tinted grey 0.5
// when `greyed`, else in colour and white; each keeps its alpha. Null does nothing.
void SetGreyed(platform::GameObject* content, bool greyed);

// `particles`, else the first currency burst of the loaded scenes (the quick shops keep one); null
// when there is none (a reward then simply flies nowhere).
ParticleRewardCurrency* RewardParticlesOr(ParticleRewardCurrency* particles);

// Flies `amount` of `currency` from `from` (its world position) to the wallet's counter.
void FlyReward(ParticleRewardCurrency* particles, platform::Transform* from, CurrencyType currency, int amount);

// A price in rich text: gold "<sprite=0>N", gems "<sprite=1>N", a video its glyph alone, real
// money "$1.99" (two decimals), any other currency "N Name".
std::string PriceLabel(CurrencyType currency, int amount, float realMoneyPrice);

}  // namespace wardkeep
