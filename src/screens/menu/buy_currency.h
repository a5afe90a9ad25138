#pragma once
// BuyCurrency: a currency exchange button (the gold quick shop sells gold for gems this way). It
// can be pressed exactly while the price is held; otherwise its content is greyed under an overlay.
// The price is taken straight from the wallet: too little never opens another shop.
#include "content/currency_type.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Text;
class Transform;
}  // namespace platform
struct CurrencyOfferData;
class ParticleRewardCurrency;

class BuyCurrency : public com::Velmo::Tools::CachedReferences {
 public:
  int price = 0;
  CurrencyType priceType = CurrencyType::Gems;
  int rewardAmount = 0;
  CurrencyType rewardType = CurrencyType::Gold;
  platform::GameObject* contentImageEffect = nullptr;  // its pictures are greyed while unaffordable
  platform::GameObject* disabledOverlay = nullptr;     // shown while unaffordable
  platform::Button* button = nullptr;
  platform::Text* priceLabel = nullptr;
  platform::Text* rewardLabel = nullptr;
  bool initialized = false;
  // Where the reward flies from here; null: the first currency burst of the loaded scenes.
  ParticleRewardCurrency* particles = nullptr;

  // The held price currency covers the price.
  bool Affordable() const;
  // Interactable, overlay, grey and the click binding from the wallet as it is now.
  void Refresh();
  // Takes the price and pays the reward; nothing when the price is not held.
  void Purchase();

  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::EventToken walletToken_ = 0;
};

namespace wardkeep {

// One exchange tile under `parent` (a layout container places it), `size` canvas units large: the
// reward's picture and amount over a price button, paying `data.costAmount` of `data.costCurrency`.
BuyCurrency* BuildBuyCurrency(platform::Transform* parent, const CurrencyOfferData& data, platform::Vector2 size);

}  // namespace wardkeep
