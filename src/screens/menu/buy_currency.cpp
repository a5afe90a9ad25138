/*
 * Sells a fixed amount of one currency for another from a small shop tile. BuildBuyCurrency
 * assembles the tile while inactive, and activating it runs OnEnable, which subscribes to the
 * wallet and fills in the labels through Refresh. From then on each change of the price currency
 * refreshes the tile, and a click leads to Purchase while the price can be paid.
 */
#include "screens/menu/buy_currency.h"

#include "content/daily_offer_option_scriptable.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "screens/menu/currency_offer.h"
#include "screens/menu/quick_shop_visuals.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

// An exact match is enough: a balance of 50 pays a price of 50. Without a wallet nothing is
// affordable.
bool BuyCurrency::Affordable() const {
  PlayerData* wallet = PlayerData::Instance();
  return wallet && wallet->GetCurrencyAmount(priceType) >= price;
}

void BuyCurrency::Refresh() {
  initialized = true;
  const bool affordable = Affordable();
  if (priceLabel) priceLabel->SetText(wardkeep::PriceLabel(priceType, price, 0));
  if (rewardLabel) rewardLabel->SetText(std::to_string(rewardAmount));
  if (disabledOverlay) disabledOverlay->SetActive(!affordable);
  wardkeep::SetGreyed(contentImageEffect, !affordable);
  if (!button) return;
  button->SetInteractable(affordable);
  // Refresh runs many times, so the old listener is cleared first; otherwise three refreshes would
  // make one click buy three times. This also drops any listener added to the button from
  // elsewhere.
  button->onClick.RemoveAllListeners();
  if (affordable) button->onClick.AddListener([this] { Purchase(); });
}

void BuyCurrency::Purchase() {
  PlayerData* wallet = PlayerData::Instance();
  // The payment is taken first and its result decides whether the reward follows, so a balance
  // that no longer covers the price gives nothing.
  if (!wallet || !wallet->RemoveCurrency(priceType, price)) return;
  wallet->AddCurrency(rewardType, rewardAmount);
  // The reward is already in the wallet when the flight starts, so the effect is only for show.
  wardkeep::FlyReward(wardkeep::RewardParticlesOr(particles), transform(), rewardType, rewardAmount);
}

void BuyCurrency::OnEnable() {
  walletToken_ = PlayerData::OnCurrencyUpdated.Subscribe([this](CurrencyType c, int) {
    // Only the price currency decides whether the offer can be paid, so changes to others are
    // ignored.
    if (c == priceType) Refresh();
  });
  Refresh();
}

void BuyCurrency::OnDisable() { PlayerData::OnCurrencyUpdated.Unsubscribe(walletToken_); }

namespace wardkeep {

using namespace platform;

namespace {

constexpr Color kTileColor{0.93f, 0.86f, 0.70f, 1};
constexpr Color kButtonColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kShade{0.05f, 0.04f, 0.09f, 0.45f};

}  // namespace

BuyCurrency* BuildBuyCurrency(Transform* parent, const CurrencyOfferData& data, Vector2 size) {
  const float w = size.x, h = size.y;
  GameObject* go = GameObject::CreateWith<RectTransform>("BuyCurrency", parent);
  auto* root = static_cast<RectTransform*>(go->transform());
  root->SetSizeDelta(size);
  // Held inactive so that adding the component does not run OnEnable before its price, reward and
  // widgets are set.
  go->SetActive(false);
  auto* buy = go->AddComponent<BuyCurrency>();
  buy->price = data.costAmount;
  buy->priceType = data.costCurrency;
  buy->rewardAmount = data.receivedAmount;
  buy->rewardType = data.receivedCurrency;

  AddArtImage(AddStretchedRect("Tile", root), "menu/quickshop/tile", kTileColor);
  RectTransform* content = AddStretchedRect("Content", root);
  buy->contentImageEffect = content->gameObject();
  // Positions and sizes are shares of the tile: at 200 x 300 the icon gets a 144 x 126 box raised
  // by 36, and the price button is 172 x 66, lowered by 108.
  Image* icon = AddArtImage(AddChildRect("Icon", content, {0, h * 0.12f}, {w * 0.72f, h * 0.42f}),
                            CurrencyOfferIcon(data.receivedCurrency), palette::gold);
  icon->preserveAspect = true;
  // Both labels start empty because Refresh writes their text.
  buy->rewardLabel = AddText(AddChildRect("Reward", content, {0, -h * 0.14f}, {w * 0.9f, h * 0.16f}), "", h * 0.12f,
                             palette::ink, true);
  RectTransform* price = AddChildRect("Price", content, {0, -h * 0.36f}, {w * 0.86f, h * 0.22f});
  buy->button = AddArtButton(price, "menu/quickshop/price_button", kButtonColor);
  buy->priceLabel =
      AddText(AddChildRect("Label", price, {0, h * 0.01f}, {w * 0.8f, h * 0.18f}), "", h * 0.1f, Color::white(), true);

  RectTransform* overlay = AddStretchedRect("Disabled", root);
  AddArtImage(overlay, "menu/quickshop/tile_shade", kShade, kShade);
  buy->disabledOverlay = overlay->gameObject();
  overlay->gameObject()->SetActive(false);

  // Must come last: OnEnable calls Refresh, which uses the fields assigned above.
  go->SetActive(true);
  return buy;
}

}  // namespace wardkeep
