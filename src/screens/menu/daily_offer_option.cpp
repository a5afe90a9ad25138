/*
 * Shows one slot of the daily shop and carries its purchase from press to reward. InitializeReward
 * stores the offer, the slot and today's count, from which the price step, the label and the
 * sold-out state are derived. Pressed sends a video price to the ad and others to ProcessPurchase,
 * directly or through the gear pop-up. ProcessPurchase checks the slot and lets the wallet's spend
 * call Grant, while a watched video enters Grant from OnRewardEvent. Grant counts, pays and saves
 * before it shows the reward, then refreshes the slot with the new count.
 */
#include "screens/menu/daily_offer_option.h"

#include <algorithm>
#include <memory>

#include "content/buy_option.h"
#include "content/chest_data.h"
#include "content/content_database.h"
#include "content/daily_offer_option_scriptable.h"
#include "content/item_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "platform/storage/prefs.h"
#include "progression/state_journal.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/chest_payout.h"
#include "progression/player_data.h"
#include "progression/towers_manager.h"
#include "screens/chest/chest.h"
#include "screens/chest/gear_buy_pop_up.h"
#include "screens/chest/gear_item_element.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/shop_tab.h"
#include "services/ads_manager.h"

using platform::Debug;

namespace {

// One lookup shared by all slots. As a function static it is constructed on first use, so it can
// be set or read during start-up whatever the order of other globals.
DailyOfferOption::ItemTemplateLookup& ItemTemplates() {
  static DailyOfferOption::ItemTemplateLookup lookup;
  return lookup;
}

void SetActive(platform::GameObject* o, bool value) {
  if (o) o->SetActive(value);
}
// Takes component pointers and switches the whole object they sit on. A GameObject pointer goes to
// the plain overload above, since a non-template wins an equal match.
template <class C>
void SetActive(C* component, bool value) {
  if (component) component->gameObject()->SetActive(value);
}

bool IsVideo(const BuyOption& step) { return step.currencyType == CurrencyType::RewardedVideo; }

// "BossModeTicket" → "Boss Mode Ticket": the member name as a player reads it.
std::string Spaced(const std::string& memberName) {
  std::string out;
  for (size_t i = 0; i < memberName.size(); ++i) {
    const char c = memberName[i];
    // The test on i keeps a space from leading the text. Each capital is split off by itself, so
    // "RealIAPCurrency" would read "Real I A P Currency".
    if (i > 0 && c >= 'A' && c <= 'Z') out += ' ';
    out += c;
  }
  return out;
}

// The linked item's own name wins over the name written in the offer. Both may be empty, in which
// case FindItemTemplate finds nothing.
std::string ItemTemplateName(const DailyOfferOptionScriptable& offer) {
  if (offer.item && !offer.item->data.resourcesName.empty()) return offer.item->data.resourcesName;
  return offer.itemNameResources;
}

}  // namespace

void DailyOfferOption::SetItemTemplateLookup(ItemTemplateLookup lookup) { ItemTemplates() = std::move(lookup); }

const Item* DailyOfferOption::FindItemTemplate(const std::string& resourcesName) {
  if (resourcesName.empty()) return nullptr;
  // An installed lookup answers alone: when it finds nothing, the content database is not asked as
  // well. Setting an empty lookup brings the database back.
  if (const ItemTemplateLookup& lookup = ItemTemplates()) return lookup(resourcesName);
  return Content().FindItem("Items/" + resourcesName);
}

// The step is picked by the count of purchases today, so the price may change from one purchase to
// the next. Callers must expect null.
const BuyOption* DailyOfferOption::PriceData() const { return offer ? offer->GetBuyOption(timesBoughtToday) : nullptr; }

// A slot without an offer counts as sold out. With a maximum of 3, a count of 2 can still buy and
// a count of 3 cannot.
bool DailyOfferOption::SoldOut() const { return !offer || timesBoughtToday >= offer->MaxPurchasesPerDay(); }

std::string DailyOfferOption::PriceLabel() {
  const BuyOption* step = PriceData();
  if (!step) return "";
  if (IsVideo(*step) || step->amount == 0) {
    // With a maximum of 3 and 1 bought this gives "Free (2 left)"; the clamp keeps a count above
    // the maximum from showing a negative number. A null offer cannot get here, as it has no price
    // step.
    const int left = std::max(0, offer->MaxPurchasesPerDay() - timesBoughtToday);
    return "Free (" + std::to_string(left) + " left)";
  }
  if (step->currencyType == CurrencyType::RealIAPCurrency) return "$" + std::to_string(step->amount);
  std::string label = CurrencyGlyph(step->currencyType) + std::to_string(step->amount);
  if (step->showsExistencies) {
    PlayerData* wallet = PlayerData::Instance();
    // A price of 50 with 120 held ends in "50/120"; without a wallet the held part is 0.
    label += "/" + std::to_string(wallet ? wallet->GetCurrencyAmount(step->currencyType) : 0);
  }
  return label;
}

void DailyOfferOption::InitializeReward(const DailyOfferOptionScriptable& newOffer, ShopTab* tab, int slot,
                                        int boughtToday) {
  // The address is kept, not a copy, so the offer data has to outlive its use by this slot.
  // Refresh passes the same object back in.
  offer = &newOffer;
  shopTab = tab;
  index = slot;
  timesBoughtToday = boughtToday;
  const BuyOption* step = PriceData();
  const bool soldOut = SoldOut();
  SetActive(rvIndicator, !soldOut && step && IsVideo(*step));

  std::string title;
  // Items and tower cards are drawn by the gear element; currencies and chests share the currency
  // object, so exactly one of the two is shown.
  const bool tile = newOffer.offerType == OfferType::item || newOffer.offerType == OfferType::towerExp;
  SetActive(gearItemElement, tile);
  SetActive(currencyRewardObj, !tile);
  switch (newOffer.offerType) {
    case OfferType::item:
      if (newOffer.item) {
        if (gearItemElement) gearItemElement->LoadItemData(newOffer.item->data);
        title = newOffer.item->data.itemName;
      } else {
        title = newOffer.itemNameResources;
      }
      break;
    case OfferType::currency: {
      if (currencyRewardAmountTxt) currencyRewardAmountTxt->SetText("x" + std::to_string(newOffer.amount));
      // Gems are the starting picture, so a currency without a case below is drawn with them.
      SpriteRef picture = gemsIcon;
      switch (newOffer.currencyGiven) {
        case CurrencyType::Gold:
          picture = goldIcon;
          break;
        // The currencies with a picture of their own show it rather than gems.
        case CurrencyType::BossModeTicket:
          picture = SpriteRef{"revive/hunt_ticket"};
          break;
        case CurrencyType::GoldenKey:
          picture = SpriteRef{"effects/golden_key"};
          break;
        case CurrencyType::SilverKey:
          picture = SpriteRef{"effects/silver_key"};
          break;
        case CurrencyType::NukeTickets:
          picture = SpriteRef{"powers/nuke"};
          break;
        case CurrencyType::ReviveTickets:
          picture = SpriteRef{"revive/revive_ticket"};
          break;
        default:
          break;
      }
      if (currencyIcon) currencyIcon->sprite = picture.LoadForDrawing();
      title = Spaced(PlayerData::CurrencyName(newOffer.currencyGiven));
      break;
    }
    case OfferType::towerExp:
      if (newOffer.towerSkillCardData) {
        if (gearItemElement) gearItemElement->LoadTowerData(*newOffer.towerSkillCardData, newOffer.amount);
        title = newOffer.towerSkillCardData->skillName + " Cards";
      }
      break;
    case OfferType::chest: {
      if (currencyRewardAmountTxt) currencyRewardAmountTxt->SetText("");
      // The chest's own picture where it has one.
      const SpriteRef& picture = newOffer.chestPrefab && !newOffer.chestPrefab->chestSprite.name.empty()
                                     ? newOffer.chestPrefab->chestSprite
                                     : chestIcon;
      if (currencyIcon) currencyIcon->sprite = picture.LoadForDrawing();
      title = "Chest";
      break;
    }
  }
  if (titleTxt) titleTxt->SetText(title);

  const bool freeOrVideo = step && (IsVideo(*step) || step->amount == 0);
  // Free and video steps get their text and colour from the method that also answers video events,
  // so both paths draw alike. It still sees the previous value of blocked and may raise the badge;
  // the code below therefore settles the badge last.
  if (freeOrVideo) {
    RefreshAvailability();
  } else {
    if (priceTxt) {
      priceTxt->SetText(PriceLabel());
      priceTxt->SetColor(priceColor);
    }
    SetActive(cantAffordObject, false);
  }

  // The blocked cover replaces the unaffordable one, and the flag makes Pressed ignore the slot.
  // Returning here keeps the badge hidden even when the step is free.
  if (soldOut) {
    blocked = true;
    SetActive(blockedObj, true);
    SetActive(cantAffordObject, false);
    if (notificationContainer) notificationContainer->HideNotification();
    return;
  }
  blocked = false;
  SetActive(blockedObj, false);
  // The badge invites a free take; a priced step raises none.
  const bool invite = step && ((!IsVideo(*step) && step->amount == 0) || (IsVideo(*step) && AdsManager::RVAvailable()));
  if (notificationContainer) {
    if (invite)
      notificationContainer->ShowNotification();
    else
      notificationContainer->HideNotification();
  }
}

// Redraws video and free steps; a step with a price in currency is left untouched. It runs from
// InitializeReward and whenever a video becomes available or unavailable.
void DailyOfferOption::RefreshAvailability() {
  const BuyOption* step = PriceData();
  if (!step || !offer) return;
  const int n = offer->MaxPurchasesPerDay();
  const int left = std::max(0, n - timesBoughtToday);
  const std::string freeText = "Free (" + std::to_string(left) + " left)";
  if (IsVideo(*step)) {
    if (!AdsManager::RVAvailable()) {
      SetActive(cantAffordObject, true);
      if (priceTxt) {
        priceTxt->SetText("Unavailable");
        priceTxt->SetColor(kUnavailableColor);
      }
      if (notificationContainer) notificationContainer->HideNotification();
    } else {
      SetActive(cantAffordObject, false);
      if (priceTxt) {
        priceTxt->SetText(freeText);
        priceTxt->SetColor(kAvailableColor);
      }
      // Without the blocked test, a video arriving later would put a badge on a sold-out slot.
      if (notificationContainer && !blocked) notificationContainer->ShowNotification();
    }
    return;
  }
  if (step->amount != 0) return;
  SetActive(cantAffordObject, false);
  if (priceTxt) {
    priceTxt->SetText(freeText);
    // With a maximum of 3 and 3 bought, the text is "Free (0 left)" in the unavailable colour.
    priceTxt->SetColor(timesBoughtToday < n ? kAvailableColor : kUnavailableColor);
  }
}

// Decides how the purchase starts; the sale itself is checked again in ProcessPurchase or
// OnRewardEvent.
void DailyOfferOption::Pressed() {
  if (blocked || !offer) return;
  const BuyOption* step = PriceData();
  if (!step) return;
  // A video price is paid by watching first, whatever the offer: the purchase follows the reward.
  if (IsVideo(*step)) {
    if (!AdsManager::RVAvailable()) return;
    // Set before the request, because OnRewardEvent drops any reward that arrives while it is
    // down.
    awaitingVideo = true;
    AdsManager::ShowRV(step->rvPlacementName);
    return;
  }
  if (offer->offerType == OfferType::item) {
    if (gearBuyPopUp) {
      // The purchase is handed over as a callback and may run much later. ProcessPurchase compares
      // the counts again, so a slot that changed meanwhile is not sold at the label passed here.
      gearBuyPopUp->Show(*offer, PriceLabel(), [this] { ProcessPurchase(); });
    } else {
      Debug::LogWarning("Shop: slot " + std::to_string(index) + " has no gear purchase pop-up; bought at once");
      ProcessPurchase();
    }
    return;
  }
  PlaySFX(shopTab ? shopTab->smallRewardSFX : nullptr, false);
  ProcessPurchase();
}

// The checks run from the stored count to the goods, and the wallet is touched last, so an early
// return charges nothing.
void DailyOfferOption::ProcessPurchase() {
  if (!offer || index < 0) return;
  // The store is the authority: a slot shown before the trusted day turned (or bought elsewhere)
  // is refreshed rather than sold at a price it no longer has.
  if (ShopTab::GetDailyPurchaseCount(index) != timesBoughtToday) {
    Debug::LogWarning("Shop: the purchases of slot " + std::to_string(index) +
                      " changed since it was shown; it is refreshed and nothing is bought");
    Refresh();
    return;
  }
  if (SoldOut()) return;
  const BuyOption* step = PriceData();
  if (!step) return;
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet) {
    Debug::LogError("Shop: no wallet to pay slot " + std::to_string(index) + " with; nothing is bought");
    return;
  }
  if (offer->offerType == OfferType::item && !FindItemTemplate(ItemTemplateName(*offer))) {
    // Counted, so the slot does not sell it again today; nothing is charged for nothing.
    Debug::LogError("Error buying, item not found: " + ItemTemplateName(*offer));
    ShopTab::IncreaseOfferBoughtAmount(index);
    platform::Prefs::Save();
    Refresh();
    return;
  }
  if (step->currencyType == CurrencyType::RealIAPCurrency) {
    // Real money is not taken in this game: the request is logged and nothing is sold.
    Debug::Log("Shop: real-money purchase requested for " + offer->offerName + " at $" + std::to_string(step->amount) +
               "; nothing is sold");
    return;
  }
  if (offer->offerType == OfferType::chest) {
    // Nothing is charged or counted for a chest that would pay nothing.
    std::string why;
    if (!offer->chestPrefab || !ChestPayout::CanPay(*offer->chestPrefab, &why)) {
      Debug::LogError("Shop: slot " + std::to_string(index) + ": " +
                      (offer->chestPrefab ? why : std::string("the chest offer has no chest template")) +
                      "; nothing is bought");
      return;
    }
  }
  // Read while the count still matches the price on show; once Grant has raised it, PriceData
  // answers for the next purchase.
  const CurrencyType currency = step->currencyType;
  const int price = step->amount;
  // The price and the goods are one change: a kill keeps both or neither.
  StateJournal::Write("begin purchase " + offer->offerName);
  wallet->SpendCurrency(currency, price, [this] { Grant(); });
  // Written whether or not the spend called Grant, so the begin entry is closed in both cases. The
  // "confirm purchase" entry comes from Grant alone.
  StateJournal::Write("end purchase " + offer->offerName);
}

// Pays out the offer without looking at the price: the caller must already have settled it,
// through the wallet or a watched video.
void DailyOfferOption::Grant() {
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet || !offer) return;
  const DailyOfferOptionScriptable& bought = *offer;
  const int slot = index;
  // Counted ahead of the goods, so a save made while they are being paid already includes the
  // purchase.
  ShopTab::IncreaseOfferBoughtAmount(slot);
  switch (bought.offerType) {
    case OfferType::item:
      if (const Item* itemTemplate = FindItemTemplate(ItemTemplateName(bought))) {
        // The player gets a clone, so later changes to the owned item leave the template alone. It
        // starts unequipped whatever the template says.
        auto item = std::make_unique<Item>();
        item->data = itemTemplate->data.Clone();
        item->data.equipped = false;
        wallet->AddItem(std::move(item), true);
      }
      break;
    case OfferType::currency:
      wallet->AddCurrency(bought.currencyGiven, bought.amount);
      break;
    case OfferType::towerExp:
      if (TowersManager* towers = TowersManager::Instance(); towers && bought.towerSkillCardData)
        towers->AddExp(bought.towerSkillCardData->skillID, bought.amount);
      else
        Debug::LogError("Shop: the tower experience of slot " + std::to_string(slot) + " has no tower to go to");
      break;
    case OfferType::chest:
      // Made here, before the save below: the chest pays as it is made, so its goods reach the disk
      // in the same save as the price and the count.
      if (bought.chestPrefab)
        wardkeep::CreateChest(*bought.chestPrefab);
      else
        Debug::LogError("Shop: the chest offer of slot " + std::to_string(slot) + " has no chest template");
      break;
  }
  // On disk before anything is shown: a window closed now keeps both the count and the reward.
  platform::Prefs::Save();
  // Listeners are called while timesBoughtToday still holds the old count; the Refresh at the end
  // brings the slot up to date.
  OnRewardShown.Invoke(*this);

  // The flying burst exists for currencies; other rewards skip it.
  if (bought.offerType == OfferType::currency) ShowReward();
  StateJournal::Write("confirm purchase " + bought.offerName);
  Refresh();
}

void DailyOfferOption::ShowReward() {
  ParticleRewardCurrency* particles = shopTab ? shopTab->particleRewardCurrency : nullptr;
  if (!particles || !offer) return;
  // Turns this slot's world position into the particles' local space, so the burst starts at the
  // slot although the two sit in different parts of the hierarchy.
  const platform::Vector3 from = particles->transform()->InverseTransformPoint(transform()->position());
  particles->InitializeReward(offer->amount, offer->currencyGiven, from);
}

void DailyOfferOption::Refresh() {
  // The count is read from the store rather than raised by one here, so a new day or a purchase
  // made elsewhere is picked up too.
  if (offer) InitializeReward(*offer, shopTab, index, ShopTab::GetDailyPurchaseCount(index));
}

void DailyOfferOption::OnRewardEvent(const std::string& placement) {
  if (!awaitingVideo || !offer) return;
  const BuyOption* step = PriceData();
  // The event reaches every subscribed slot, so the placement must match the current step as well
  // as the flag. A reward for another placement leaves the flag up, and this slot goes on waiting.
  if (!step || !IsVideo(*step) || placement != step->rvPlacementName) return;
  awaitingVideo = false;
  // The video has been watched: the purchase is completed now (a hidden page must not lose it);
  // the button rests for a moment so that the reward is not taken twice by a quick press.
  if (button && gameObject()->activeInHierarchy()) {
    button->SetInteractable(false);
    DelayedAction(
        kVideoRewardDelay,
        [this] {
          if (button) button->SetInteractable(true);
        },
        true);
  }
  if (ShopTab::GetDailyPurchaseCount(index) != timesBoughtToday || SoldOut()) {
    Refresh();
    return;
  }
  // A watched video is its own payment: no second availability check can take it back.
  StateJournal::Write("begin purchase " + offer->offerName);
  Grant();
  StateJournal::Write("end purchase " + offer->offerName);
}

void DailyOfferOption::Awake() {
  if (button) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { Pressed(); });
  }
  // Subscribed here and not in OnEnable, so a reward that arrives while the page is hidden is
  // still heard.
  rewardToken = AdsManager::OnRewardEvent.Subscribe([this](const std::string& p) { OnRewardEvent(p); });
}

void DailyOfferOption::OnEnable() {
  if (button) button->SetInteractable(true);
  // Guards against a second enable, which would overwrite the tokens and leave the earlier
  // subscriptions impossible to remove.
  if (!listening) {
    availableToken = AdsManager::OnVideoAvailable.Subscribe([this] { RefreshAvailability(); });
    unavailableToken = AdsManager::OnVideoUnavailable.Subscribe([this] { RefreshAvailability(); });
    listening = true;
  }
}

// Drops the two availability events, which just redraw the slot; the reward subscription stays
// until OnDestroy.
void DailyOfferOption::OnDisable() {
  if (!listening) return;
  AdsManager::OnVideoAvailable.Unsubscribe(availableToken);
  AdsManager::OnVideoUnavailable.Unsubscribe(unavailableToken);
  listening = false;
}

// All three lambdas hold this object's pointer. OnDisable returns at once if the slot was already
// disabled, so calling it again is harmless.
void DailyOfferOption::OnDestroy() {
  AdsManager::OnRewardEvent.Unsubscribe(rewardToken);
  OnDisable();
}
