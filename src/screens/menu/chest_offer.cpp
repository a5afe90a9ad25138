/*
 * Sells one chest for the first of several prices that the wallet can meet. UpdateAvailability
 * walks the prices in order and leaves its choice in currentBuyOption, which the press and the
 * video reward read back through CurrentBuyOption. A press asks for a video, opens the quick shop,
 * logs a real-money request, or takes the currency and goes on to Buy. A video price reaches Buy
 * later, from the reward event. Buy creates the chest, saves, closes the journal entry and has the
 * shop tab redraw its offers.
 */
#include "screens/menu/chest_offer.h"

#include "content/chest_data.h"
#include "platform/core/debug.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/chest_payout.h"
#include "progression/player_data.h"
#include "progression/state_journal.h"
#include "screens/chest/chest.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/shop_tab.h"
#include "services/ads_manager.h"

using platform::Debug;

namespace {
bool IsVideo(const BuyOption& step) { return step.currencyType == CurrencyType::RewardedVideo; }

std::string PriceText(const BuyOption& step) {
  // A video has no amount to show: its glyph alone.
  if (IsVideo(step)) return com::Velmo::Tools::CachedReferences::CurrencyGlyph(step.currencyType);
  if (step.currencyType == CurrencyType::RealIAPCurrency) return "$" + std::to_string(step.amount);
  return com::Velmo::Tools::CachedReferences::CurrencyGlyph(step.currencyType) + std::to_string(step.amount);
}
}  // namespace

// Null covers both the -1 of an empty list and an index left over from a longer one: with three
// prices, 0 to 2 are valid. The pointer leads into buyOptions, so it must not be kept across a
// change to that vector.
const BuyOption* ChestOffer::CurrentBuyOption() const {
  if (currentBuyOption < 0 || currentBuyOption >= static_cast<int>(buyOptions.size())) return nullptr;
  return &buyOptions[static_cast<size_t>(currentBuyOption)];
}

void ChestOffer::Initialize(ShopTab* tab) {
  // Stored ahead of the guard, so a later call can hand over another tab without binding the
  // button again.
  shopTab = tab;
  if (initialized) return;
  initialized = true;
  if (button) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnButtonClick(); });
  }
  if (!notification) notification = GetComponentInChildren<NotificationContainer>(true);
}

void ChestOffer::UpdateAvailability() {
  Initialize(shopTab);
  PlayerData* wallet = PlayerData::Instance();
  if (buyOptions.empty()) {
    currentBuyOption = -1;
    if (priceTxt) priceTxt->SetText("");
    return;
  }
  // With prices of 1 key and 50 gems and a wallet of 0 keys and 80 gems, the key fails, the gems
  // pass, and currentBuyOption becomes 1.
  for (size_t i = 0; i < buyOptions.size(); ++i) {
    const BuyOption& step = buyOptions[i];
    if (wallet && wallet->HasEnoughCurrency(step.currencyType, step.amount)) {
      currentBuyOption = static_cast<int>(i);
      if (notification) {
        if (step.showsNotification)
          notification->ShowNotification();
        else
          notification->HideNotification();
      }
      if (button) button->SetInteractable(true);
      std::string text = PriceText(step);
      // Adds what the player holds: a price of 1 with 3 held ends in "1 /3".
      if (step.showsExistencies) text += " /" + std::to_string(wallet->GetCurrencyAmount(step.currencyType));
      if (priceTxt) priceTxt->SetText(text);
      return;
    }
    if (notification) notification->HideNotification();
  }
  // Nothing is affordable: the last price stays selected, so a press still has a step to work with
  // and ends in the shortfall branch of OnButtonClick.
  currentBuyOption = static_cast<int>(buyOptions.size()) - 1;
  if (priceTxt) priceTxt->SetText(PriceText(buyOptions.back()));
}

void ChestOffer::OnButtonClick() {
  const BuyOption* step = CurrentBuyOption();
  PlayerData* wallet = PlayerData::Instance();
  if (!step || !wallet) {
    Debug::LogError("ChestOffer: no price or no wallet; nothing is bought");
    return;
  }
  // Checked before any price: a chest that would pay nothing is not sold.
  std::string why;
  if (!chest || !ChestPayout::CanPay(*chest, &why)) {
    Debug::LogError("ChestOffer: " + (chest ? why : std::string("no chest template")) + "; nothing is bought");
    return;
  }
  if (IsVideo(*step)) {
    // The price is watching a video: the chest comes with the reward of this placement.
    if (!AdsManager::RVAvailable()) {
      Debug::Log("ChestOffer: no video available for " + step->rvPlacementName);
      return;
    }
    // Raised before the request, so that a reward event arriving during the call is already
    // accepted by OnRewardEvent.
    awaitingVideo = true;
    AdsManager::ShowRV(step->rvPlacementName);
    return;
  }
  if (step->currencyType == CurrencyType::RealIAPCurrency) {
    // Real money is not taken in this game: the request is logged and nothing is sold.
    Debug::Log("ChestOffer: real-money purchase requested at $" + std::to_string(step->amount) + "; nothing is sold");
    return;
  }
  if (wallet->GetCurrencyAmount(step->currencyType) < step->amount) {
    // Opens the quick shop of the currency, or logs that there is none.
    wallet->SpendCurrency(step->currencyType, step->amount);
    return;
  }
  // The price and the chest's contents are one change: they reach the disk in one save (the
  // inventory's own save carries the price with it), never the price alone.
  StateJournal::Write("begin chest offer " + chest->chestName);
  // The journal entry is open by now, so a refused charge has to close it here; a successful one
  // leaves that to Buy.
  if (!wallet->RemoveCurrency(step->currencyType, step->amount)) {
    StateJournal::Write("end chest offer " + chest->chestName);
    Debug::LogError("ChestOffer: the price could not be taken; nothing is bought");
    return;
  }
  Buy();
}

// The common end of currency and video purchases. Both callers have written the "begin chest
// offer" entry, which is closed here after the save, so the end entry is not written ahead of the
// goods it covers.
void ChestOffer::Buy() {
  if (chest)
    wardkeep::CreateChest(*chest);
  else
    Debug::LogError("ChestOffer: no chest template to create");
  platform::Prefs::Save();
  const std::string name = chest ? chest->chestName : std::string();
  StateJournal::Write("end chest offer " + name);
  StateJournal::Write("confirm purchase " + name);
  if (shopTab) shopTab->UpdateOffersUI();
}

// The event carries just a placement name, so the flag and the name together tell whether this
// offer asked for the video. The flag drops before Buy, so a repeated event pays nothing.
void ChestOffer::OnRewardEvent(const std::string& placement) {
  const BuyOption* step = CurrentBuyOption();
  if (!awaitingVideo || !step || !IsVideo(*step) || placement != step->rvPlacementName) return;
  awaitingVideo = false;
  StateJournal::Write("begin chest offer " + (chest ? chest->chestName : std::string()));
  Buy();
}

// Turning the offer off also hides the badge; turning it on leaves the badge to
// UpdateAvailability, which knows the chosen price.
void ChestOffer::SetInteractable(bool v) {
  if (button) button->SetInteractable(v);
  for (platform::Image* image : effect)
    if (image) image->greyscale = !v;
  if (!v && notification) notification->HideNotification();
}

void ChestOffer::OnEnable() {
  // A second enable without a disable would overwrite the tokens, and the first subscriptions
  // could no longer be removed.
  if (listening) return;
  walletToken = PlayerData::OnCurrencyUpdated.Subscribe([this](CurrencyType, int) { UpdateAvailability(); });
  rewardToken = AdsManager::OnRewardEvent.Subscribe([this](const std::string& p) { OnRewardEvent(p); });
  listening = true;
}

void ChestOffer::OnDisable() {
  if (!listening) return;
  PlayerData::OnCurrencyUpdated.Unsubscribe(walletToken);
  AdsManager::OnRewardEvent.Unsubscribe(rewardToken);
  listening = false;
}

// The subscribed lambdas hold this object's pointer, so they must be gone before it is. After an
// earlier disable the call does nothing.
void ChestOffer::OnDestroy() { OnDisable(); }
