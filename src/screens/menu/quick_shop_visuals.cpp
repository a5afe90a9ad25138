/*
 * Stateless helpers for shop tiles: one greys pictures, two find a reward burst and launch it, and
 * one words a price by its currency.
 */
#include "screens/menu/quick_shop_visuals.h"

#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "progression/player_data.h"
#include "screens/effects/particle_reward_currency.h"
#include "toolkit/cached_references.h"

namespace wardkeep {

void SetGreyed(platform::GameObject* content, bool greyed) {
  if (!content) return;
  const float shade = greyed ? 0.5f : 1.0f;
  for (platform::Image* image : content->GetComponentsInChildren<platform::Image>(true)) {
    image->greyscale = greyed;
    // The previous tint is overwritten, not remembered: ungreying gives white whatever the colour
    // was before. Only alpha carries over, so faded pictures stay faded.
    image->SetColor({shade, shade, shade, image->color().a});
  }
}

ParticleRewardCurrency* RewardParticlesOr(ParticleRewardCurrency* particles) {
  if (particles) return particles;
  // Searched for on each call without a burst and not cached; callers can pass the result on even
  // when null, as FlyReward ignores it.
  return platform::SceneManager::FindObjectOfType<ParticleRewardCurrency>();
}

void FlyReward(ParticleRewardCurrency* particles, platform::Transform* from, CurrencyType currency, int amount) {
  if (!particles || !from) return;
  // The burst takes its start in its own local space, so the world position is converted first.
  particles->InitializeReward(amount, currency, particles->transform()->InverseTransformPoint(from->position()));
}

std::string PriceLabel(CurrencyType currency, int amount, float realMoneyPrice) {
  using com::Velmo::Tools::CachedReferences;
  switch (currency) {
    case CurrencyType::Gold:
    case CurrencyType::Gems:
      return CachedReferences::CurrencyGlyph(currency) + std::to_string(amount);
    case CurrencyType::RewardedVideo:
      // The video marker alone: watching is the price.
      return CachedReferences::CurrencyGlyph(currency);
    case CurrencyType::RealIAPCurrency: {
      char buffer[32];
      // Only this case reads realMoneyPrice, and it ignores `amount`: 4.5 gives "$4.50". The size
      // argument keeps snprintf within the buffer, cutting off longer text.
      std::snprintf(buffer, sizeof buffer, "$%.2f", static_cast<double>(realMoneyPrice));
      return buffer;
    }
    default:
      return std::to_string(amount) + " " + PlayerData::CurrencyName(currency);
  }
}

}  // namespace wardkeep
