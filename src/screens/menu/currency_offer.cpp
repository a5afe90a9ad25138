/*
 * Runs and builds the tile that trades one currency for another. InitializeOffer works out the
 * availability and stores it in isOfferAvailable, which UpdateUI draws and ExecuteOffer obeys. A
 * press on an available offer ends in a log line for real money, a video request settled later by
 * OnVideoReward, or a wallet spend; the last two meet in Grant. Wallet and video events lead back
 * to InitializeOffer while the tile is enabled. The builder wires the parts on an inactive object
 * and enables it last.
 */
#include "screens/menu/currency_offer.h"

#include <cstdio>

#include "content/daily_offer_option_scriptable.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "screens/menu/quick_shop_visuals.h"
#include "screens/palette.h"
#include "screens/ui_build.h"
#include "services/ads_manager.h"

using platform::Debug;

// Copies the four trade fields and nothing else: the labels follow at the next InitializeOffer,
// and the real-money and placement fields keep their values.
void CurrencyOffer::SetTrade(const CurrencyOfferData& data) {
  costCurrency = data.costCurrency;
  costAmount = data.costAmount;
  receivedCurrency = data.receivedCurrency;
  receivedAmount = data.receivedAmount;
}

// A cost the player cannot meet still counts as available, because the press then goes to the
// wallet's spend, which deals with the shortage.
bool CurrencyOffer::CheckOfferAvailability() const {
  return costCurrency != CurrencyType::RewardedVideo || AdsManager::RVAvailable();
}

void CurrencyOffer::InitializeOffer() {
  isOfferAvailable = CheckOfferAvailability();
  UpdateUI();
}

void CurrencyOffer::UpdateUI() {
  if (costLabel) costLabel->SetText(wardkeep::PriceLabel(costCurrency, costAmount, iapCostAmount));
  if (receivedLabel) receivedLabel->SetText(std::to_string(receivedAmount));
  if (offerButton) offerButton->SetInteractable(isOfferAvailable);
  if (unavailableObject) unavailableObject->SetActive(!isOfferAvailable);
  wardkeep::SetGreyed(contentObject, !isOfferAvailable);
}

void CurrencyOffer::ExecuteOffer() {
  Debug::Log("Executing offer: " + PlayerData::CurrencyName(costCurrency) + " -> " +
             PlayerData::CurrencyName(receivedCurrency));
  // Uses the availability stored by the last refresh, so the press agrees with what the tile
  // shows.
  if (!isOfferAvailable) {
    Debug::LogWarning("Offer is not available.");
    return;
  }
  if (costCurrency == CurrencyType::RealIAPCurrency) {
    // No store in this build: the request is all that happens.
    char price[32];
    // Two decimals: 1.99f is written as "1.99". The size argument cuts a longer text at 31
    // characters plus the terminator.
    std::snprintf(price, sizeof price, "%.2f", static_cast<double>(iapCostAmount));
    Debug::Log("Initiating IAP for " + IAPName + " costing " + price);
    return;
  }
  if (costCurrency == CurrencyType::RewardedVideo) {
    // Paid when the video's reward for this placement arrives.
    videoRequested_ = true;
    // The flag is already up, so a reward raised during this call would pass the check in
    // OnVideoReward.
    AdsManager::ShowRV(rvPlacementName);
    return;
  }
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet) {
    Debug::LogError("CurrencyOffer: no wallet to pay " + PlayerData::CurrencyName(costCurrency) + " from");
    return;
  }
  // The goods hang on the callback rather than on the next line, since the spend may open a quick
  // shop instead of taking the price.
  wallet->SpendCurrency(costCurrency, costAmount, [this] { Grant(); });
}

void CurrencyOffer::Grant() {
  if (PlayerData* wallet = PlayerData::Instance()) wallet->AddCurrency(receivedCurrency, receivedAmount);
  wardkeep::FlyReward(wardkeep::RewardParticlesOr(particles), transform(), receivedCurrency, receivedAmount);
}

// A gems-for-gold tile redraws when gems or gold change and ignores a change in tickets.
void CurrencyOffer::OnWalletChanged(CurrencyType currency) {
  if (currency == costCurrency || currency == receivedCurrency) InitializeOffer();
}

void CurrencyOffer::OnVideoReward(const std::string& placement) {
  // Other tiles hear the same event, so the request flag, the placement and the cost currency must
  // all match. The flag is lowered before Grant, so one request pays once.
  if (!videoRequested_ || placement != rvPlacementName || costCurrency != CurrencyType::RewardedVideo) return;
  videoRequested_ = false;
  Grant();
}

void CurrencyOffer::Awake() {
  // A video's reward may arrive while the tile is hidden; it is still owed.
  rewardToken_ = AdsManager::OnRewardEvent.Subscribe([this](const std::string& p) { OnVideoReward(p); });
}

void CurrencyOffer::OnEnable() {
  walletToken_ = PlayerData::OnCurrencyUpdated.Subscribe([this](CurrencyType c, int) { OnWalletChanged(c); });
  videoOnToken_ = AdsManager::OnVideoAvailable.Subscribe([this] { InitializeOffer(); });
  videoOffToken_ = AdsManager::OnVideoUnavailable.Subscribe([this] { InitializeOffer(); });
  // Wallet and video changes are not heard while the tile is disabled, so the state is worked out
  // afresh on enabling.
  InitializeOffer();
}

// The reward subscription is left in place here on purpose of the Awake rule: it ends in
// OnDestroy.
void CurrencyOffer::OnDisable() {
  PlayerData::OnCurrencyUpdated.Unsubscribe(walletToken_);
  AdsManager::OnVideoAvailable.Unsubscribe(videoOnToken_);
  AdsManager::OnVideoUnavailable.Unsubscribe(videoOffToken_);
}

// The lambda from Awake holds this object's pointer and must not outlive it.
void CurrencyOffer::OnDestroy() { AdsManager::OnRewardEvent.Unsubscribe(rewardToken_); }

namespace wardkeep {

using namespace platform;

namespace {

constexpr Color kTileColor{0.93f, 0.86f, 0.70f, 1};
constexpr Color kButtonColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kShade{0.05f, 0.04f, 0.09f, 0.62f};
constexpr Color kUnavailableColor{0.95f, 0.42f, 0.38f, 1};

}  // namespace

std::string CurrencyOfferIcon(CurrencyType currency) {
  switch (currency) {
    case CurrencyType::Gold:
      return "menu/quickshop/gold_medium";
    case CurrencyType::Gems:
      return "menu/quickshop/gems_medium";
    case CurrencyType::BossModeTicket:
      return "menu/quickshop/ticket_one";
    // A currency without a heap picture, such as GoldenKey, gets the chest.
    default:
      return "ui/chest";
  }
}

CurrencyOffer* BuildCurrencyOffer(Transform* parent, const CurrencyOfferData& data, Vector2 size) {
  // The layout is in fractions of the tile. At 200 by 250 the icon gets offset {0, 30} and size
  // {144, 105}, and the price button offset {0, -90} and size {172, 55}.
  const float w = size.x, h = size.y;
  GameObject* go = GameObject::CreateWith<RectTransform>("CurrencyOffer", parent);
  auto* root = static_cast<RectTransform*>(go->transform());
  root->SetSizeDelta(size);
  // Wired while inactive: the first enable sees every part.
  go->SetActive(false);
  auto* offer = go->AddComponent<CurrencyOffer>();
  offer->SetTrade(data);

  AddArtImage(AddStretchedRect("Tile", root), "menu/quickshop/tile", kTileColor);
  RectTransform* content = AddStretchedRect("Content", root);
  offer->contentObject = content->gameObject();
  Image* icon = AddArtImage(AddChildRect("Icon", content, {0, h * 0.12f}, {w * 0.72f, h * 0.42f}),
                            CurrencyOfferIcon(data.receivedCurrency), palette::gold);
  icon->preserveAspect = true;
  offer->receivedLabel = AddText(AddChildRect("Received", content, {0, -h * 0.14f}, {w * 0.9f, h * 0.16f}), "",
                                 h * 0.12f, palette::ink, true);

  // Hung under the root and not under the content, so it lies outside the object that UpdateUI
  // passes to SetGreyed; the button is switched by its interactable state instead.
  RectTransform* price = AddChildRect("Price", root, {0, -h * 0.36f}, {w * 0.86f, h * 0.22f});
  offer->offerButton = AddArtButton(price, "menu/quickshop/price_button", kButtonColor);
  offer->costLabel =
      AddText(AddChildRect("Label", price, {0, h * 0.01f}, {w * 0.8f, h * 0.18f}), "", h * 0.1f, Color::white(), true);
  offer->offerButton->onClick.AddListener([offer] { offer->ExecuteOffer(); });

  RectTransform* shade = AddStretchedRect("Unavailable", root);
  AddArtImage(shade, "menu/quickshop/tile_shade", kShade, kShade);
  AddText(AddChildRect("Label", shade, {0, h * 0.05f}, {w * 0.9f, h * 0.2f}), "Unavailable", h * 0.09f,
          kUnavailableColor, true);
  offer->unavailableObject = shade->gameObject();
  // Hidden until a refresh decides; UpdateUI shows it when the offer is not available.
  shade->gameObject()->SetActive(false);

  // Enabling leads to OnEnable, whose InitializeOffer fills the two labels created empty above.
  // The trade and all parts must therefore be set by this point.
  go->SetActive(true);
  return offer;
}

}  // namespace wardkeep
