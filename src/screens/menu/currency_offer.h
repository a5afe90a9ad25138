#pragma once
// CurrencyOffer: an exchange of one currency for another (the shop and the quick shops). It is
// paid through the wallet's spend, so too little of the cost currency opens that currency's quick
// shop. Real money only logs its request; a video price is offered only while a video is.
#include <string>

#include "content/currency_type.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Transform;
class Button;
class Text;
}  // namespace platform
struct CurrencyOfferData;
class ParticleRewardCurrency;

class CurrencyOffer : public com::Velmo::Tools::CachedReferences {
 public:
  CurrencyType costCurrency = CurrencyType::Gems;
  int costAmount = 0;
  float iapCostAmount = 1.99f;  // real money: the price shown, in dollars
  std::string IAPName;          // real money: the product asked for
  std::string rvPlacementName;  // a video price: the placement asked for
  CurrencyType receivedCurrency = CurrencyType::Gold;
  int receivedAmount = 0;
  platform::Button* offerButton = nullptr;
  platform::Text* costLabel = nullptr;
  platform::Text* receivedLabel = nullptr;
  bool isOfferAvailable = true;
  platform::GameObject* unavailableObject = nullptr;  // shown while not available
  platform::GameObject* contentObject = nullptr;      // greyed while not available
  // Where the reward flies from here; null: the first currency burst of the loaded scenes.
  ParticleRewardCurrency* particles = nullptr;

  // Takes the trade of `data` and refreshes.
  void SetTrade(const CurrencyOfferData& data);
  // Available again (see CheckOfferAvailability), then UpdateUI.
  void InitializeOffer();
  // Labels by cost currency, button and the unavailable look.
  void UpdateUI();
  // A video price needs a video now; every other price is always on offer.
  bool CheckOfferAvailability() const;
  void ExecuteOffer();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Grant();
  void OnWalletChanged(CurrencyType currency);
  void OnVideoReward(const std::string& placement);

  bool videoRequested_ = false;
  platform::EventToken walletToken_ = 0, videoOnToken_ = 0, videoOffToken_ = 0, rewardToken_ = 0;
};

namespace wardkeep {

// One exchange tile under `parent` (a layout container places it), `size` canvas units large:
// the received currency's picture and amount over a price button. The tile is live at once; set
// IAPName / iapCostAmount / rvPlacementName afterwards and call InitializeOffer for the other prices.
CurrencyOffer* BuildCurrencyOffer(platform::Transform* parent, const CurrencyOfferData& data, platform::Vector2 size);

// The picture of a currency on an offer tile (a heap of it).
std::string CurrencyOfferIcon(CurrencyType currency);

}  // namespace wardkeep
