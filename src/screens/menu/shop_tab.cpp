/*
 * Runs the shop page: it decides the day's offers, stores that choice and pushes wallet, tower and
 * clock changes into the widgets. Awake loads the recorded day, restores or draws the selection,
 * and then subscribes and paints. The file decides whether the day is still current, while the
 * drawn offers themselves come back from Prefs as indices into `offers`. After that, currency
 * events repaint the whole page, tower events repaint the cards alone, and Update watches for a
 * change of day and a new countdown minute. `offers` and the slot widgets must be in place before
 * Awake, because the draw uses both.
 */
#include "screens/menu/shop_tab.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "content/daily_offer_option_scriptable.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "progression/state_journal.h"
#include "progression/towers_manager.h"
#include "progression/world_time_api.h"
#include "screens/menu/chest_offer.h"
#include "screens/menu/daily_offer_option.h"
#include "screens/menu/tower_shop_card.h"

using platform::Debug;
using platform::Prefs;

namespace {

struct CalendarDate {
  int year = 0;
  unsigned month = 0, day = 0;
};

// The time is floored to whole days first because a calendar date can only be built from a day
// count, so the result is the UTC date.
CalendarDate TrustedDate() {
  using namespace std::chrono;
  const year_month_day ymd{floor<days>(WorldTimeAPI::Now())};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day())};
}

CalendarDate LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 becomes year
  // 2025, month 1.
  return {local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday)};
}

// Offers that may not share the day's selection: the same kind of reward of the same thing.
// Currency offers are never alike.
bool Alike(const DailyOfferOptionScriptable& a, const DailyOfferOptionScriptable& b) {
  // Past this line both offers have the same type, so each case compares only the field that
  // identifies that kind of reward. Two offers whose field is null also count as alike.
  if (a.offerType != b.offerType) return false;
  switch (a.offerType) {
    case OfferType::chest:
      return a.chestPrefab == b.chestPrefab;
    case OfferType::towerExp:
      return a.towerSkillCardData == b.towerSkillCardData;
    case OfferType::item:
      return a.item == b.item;
    case OfferType::currency:
      return false;
  }
  return false;
}

// A tower-experience offer is drawn only while its tower is unlocked.
bool Drawable(const DailyOfferOptionScriptable& offer, const TowersManager* towers) {
  if (offer.offerType != OfferType::towerExp) return true;
  // Without a card or a towers manager the unlock can't be confirmed, so the offer stays out of
  // the draw.
  return offer.towerSkillCardData && towers && towers->IsTowerUnlocked(*offer.towerSkillCardData);
}

}  // namespace

// The clock is read once and both ends derive from that reading, so the result can't straddle a
// midnight. Before rounding it is above zero and at most 24 hours.
std::chrono::seconds ShopTab::TimeRemaining() {
  using namespace std::chrono;
  const WorldTimeAPI::TimePoint now = WorldTimeAPI::Now();
  const auto nextMidnight = floor<days>(now) + days(1);
  return duration_cast<seconds>(nextMidnight - now);
}

std::string ShopTab::RefreshText(std::chrono::seconds remaining) {
  // Negative input is shown as zero. For example, 3725 seconds gives 3725 / 3600 = 1 hour and 125
  // / 60 = 2 minutes, so "1h 2m".
  const long long total = std::max<long long>(0, remaining.count());
  return "New offers in: " + std::to_string(total / 3600) + "h " + std::to_string(total % 3600 / 60) + "m";
}

int ShopTab::TrustedDayOfMonth() { return static_cast<int>(TrustedDate().day); }

// The date inside the key is what resets the counts: a new day reads a key that was never written
// and gets 0. Numbers aren't padded, so month 1 and day 9 end in "_1_9". Changing the format would
// lose the counts already stored for the day.
std::string ShopTab::GetPurchaseAmountKey(int index, bool useLocalTime) {
  const CalendarDate d = useLocalTime ? LocalDate() : TrustedDate();
  return "OfferBought_" + std::to_string(index) + "_" + std::to_string(d.year) + "_" + std::to_string(d.month) + "_" +
         std::to_string(d.day);
}

int ShopTab::GetDailyPurchaseCount(int i) { return Prefs::GetInt(GetPurchaseAmountKey(i), 0); }

void ShopTab::IncreaseOfferBoughtAmount(int index) {
  // The key is built once, so the read and both writes hit the same day even if midnight passes in
  // between. The journal receives the new total, not the increment.
  const std::string key = GetPurchaseAmountKey(index);
  const int bought = Prefs::GetInt(key, 0) + 1;
  StateJournal::Key(key, bought);
  Prefs::SetInt(key, bought);
}

std::string ShopTab::TodayOfferKey(int slot) { return "TodayOffer_" + std::to_string(slot); }

std::string ShopTab::SavePath() { return platform::DataFolder::File(kSaveFileName); }

void ShopTab::UseContent(const ShopContent& content) {
  freeGemsDailyOffer = content.freeGemsDailyOffer;
  freeGoldDailyOffer = content.freeGoldDailyOffer;
  freeChestDailyOffer = content.freeChestDailyOffer;
  offers = content.offers;
}

const DailyOfferOptionScriptable* ShopTab::SelectedOffer(int slot) const {
  // Null means either a slot out of range or a slot with no offer today; callers can't tell the
  // two apart.
  if (slot < 0 || slot >= static_cast<int>(todayShopOffers.selectedOffers.size())) return nullptr;
  return todayShopOffers.selectedOffers[static_cast<size_t>(slot)];
}

// ---- the day's file ----

void ShopTab::LoadData() {
  // No day of the month equals −1, so every path that leaves it in place makes UpdateDailyOffers
  // draw anew.
  todayShopOffers.day = -1;
  const std::string path = SavePath();
  if (!platform::Files::Exists(path)) {
    Debug::Log("Save file not found! (" + path + "; the daily offers are drawn anew)");
    return;
  }
  std::string problem;
  std::optional<std::string> text = platform::Files::ReadAllText(path, &problem);
  int day = -1;
  // Only the day is taken from the file. The selection is rebuilt later from the TodayOffer keys.
  if (text && TodayShopOffers::ReadDay(*text, day, problem)) {
    todayShopOffers.day = day;
    return;
  }
  // Kept for inspection; the new selection is written in its place.
  std::string moveError;
  const std::string aside = platform::Files::MoveAside(path, &moveError);
  Debug::LogError("Shop: the daily offers file " + path + " is corrupt: " + problem +
                  (aside.empty() ? "; " + moveError : "; kept aside as " + aside) +
                  "; the daily offers are drawn anew");
}

bool ShopTab::SaveData() {
  // A failed write is logged, kept and written again once it can be: a file left naming another
  // day would have the next start draw the day anew and give its boss ticket twice.
  return platform::Files::WriteAllTextOrKeep(SavePath(), todayShopOffers.ToJson());
}

// ---- the day's selection ----

void ShopTab::DrawOffers(std::vector<const DailyOfferOptionScriptable*>& selection) {
  const int slots = static_cast<int>(selection.size());
  const TowersManager* towers = TowersManager::Instance();
  std::vector<const DailyOfferOptionScriptable*> candidates;
  for (const DailyOfferOptionScriptable* offer : offers)
    if (offer && Drawable(*offer, towers) && std::find(candidates.begin(), candidates.end(), offer) == candidates.end())
      candidates.push_back(offer);

  for (int i = kFixedSlots; i < slots; ++i) {
    if (candidates.empty()) {
      Debug::LogError("Shop: no offer left to draw for daily slot " + std::to_string(i) + " (" +
                      std::to_string(offers.size()) + " offers in the list); the slot stays empty");
      // Overwrites the index left from an earlier day, which a restart today would otherwise
      // restore into this slot.
      Prefs::SetInt(TodayOfferKey(i), -1);
      continue;
    }
    const auto pick = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(candidates.size())));
    const DailyOfferOptionScriptable* drawn = candidates[pick];
    selection[static_cast<size_t>(i)] = drawn;
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));

    std::vector<const DailyOfferOptionScriptable*> filtered;
    for (const DailyOfferOptionScriptable* c : candidates)
      if (!Alike(*c, *drawn)) filtered.push_back(c);
    // Variety gives way to filling the slots: the filtered pool is used only if it holds at least
    // slots − i offers. With 6 slots and i = 3 that means 3 or more; with only 2 left after
    // filtering, the alike offers stay in the pool.
    if (static_cast<int>(filtered.size()) >= slots - i) candidates = std::move(filtered);

    // The stored index refers to `offers`, not to the shrinking candidates, since the restore
    // looks it up there. Reordering `offers` therefore changes what the stored keys point to.
    const auto index = std::find(offers.begin(), offers.end(), drawn) - offers.begin();
    Prefs::SetInt(TodayOfferKey(i), static_cast<int>(index));
  }
}

void ShopTab::UpdateDailyOffers() {
  const int previousDay = todayShopOffers.day;
  const int today = TrustedDayOfMonth();
  const int slots = SlotCount();

  // The selection is built in a local vector and installed only once complete. Slots that nothing
  // fills stay null and are hidden by UpdateOffersUI.
  std::vector<const DailyOfferOptionScriptable*> selection(static_cast<size_t>(slots), nullptr);
  const DailyOfferOptionScriptable* fixed[kFixedSlots] = {freeGemsDailyOffer, freeGoldDailyOffer, freeChestDailyOffer};
  for (int i = 0; i < kFixedSlots && i < slots; ++i) selection[static_cast<size_t>(i)] = fixed[i];

  if (previousDay == today) {
    for (int i = kFixedSlots; i < slots; ++i) {
      const int index = Prefs::GetInt(TodayOfferKey(i), -1);
      // −1 is the normal mark of an empty slot and passes silently; any other index that doesn't
      // fit `offers` is logged below.
      if (index == -1) continue;
      if (index < 0 || index >= static_cast<int>(offers.size()) || !offers[static_cast<size_t>(index)]) {
        Debug::LogError("Shop: \"" + TodayOfferKey(i) + "\" holds " + std::to_string(index) +
                        ", which is not one of the " + std::to_string(offers.size()) +
                        " daily offers; the slot stays empty today");
        continue;
      }
      selection[static_cast<size_t>(i)] = offers[static_cast<size_t>(index)];
    }
  } else {
    DrawOffers(selection);
    if (PlayerData* wallet = PlayerData::Instance()) {
      // The ticket belongs to the draw branch, so restoring the same day gives none. If no maximum
      // is defined the cap is 2: a player holding 1 gets another, a player holding 2 doesn't.
      const int held = wallet->GetCurrencyAmount(CurrencyType::BossModeTicket);
      if (held < PlayerData::GetMaxAmount(CurrencyType::BossModeTicket).value_or(2))
        wallet->AddCurrency(CurrencyType::BossModeTicket, 1);
    } else {
      Debug::LogError("Shop: no wallet to give the daily boss ticket to");
    }
  }

  // Both fields must be set before SaveData, which serialises todayShopOffers as it stands.
  todayShopOffers.selectedOffers = std::move(selection);
  todayShopOffers.day = today;
  // The store first (the keys and the ticket in one write), then the file that names the day.
  Prefs::Save();
  SaveData();
}

// ---- the page ----

void ShopTab::UpdateOffersUI() {
  // This is a reference, so the padding and the repair below change the stored selection itself.
  // The padding also makes selection[i] valid for every widget in the loop.
  std::vector<const DailyOfferOptionScriptable*>& selection = todayShopOffers.selectedOffers;
  if (selection.size() < dailyOfferOptions.size()) selection.resize(dailyOfferOptions.size(), nullptr);
  const DailyOfferOptionScriptable* fixed[kFixedSlots] = {freeGemsDailyOffer, freeGoldDailyOffer, freeChestDailyOffer};
  bool fixedMissing = false;
  for (int i = 0; i < kFixedSlots && i < static_cast<int>(selection.size()); ++i) fixedMissing |= !selection[i];
  // One missing fixed offer reloads all the fixed slots from the current fields, so free offers
  // assigned after the selection was built still appear.
  if (fixedMissing)
    for (int i = 0; i < kFixedSlots && i < static_cast<int>(selection.size()); ++i) selection[i] = fixed[i];

  for (size_t i = 0; i < dailyOfferOptions.size(); ++i) {
    DailyOfferOption* option = dailyOfferOptions[i];
    if (!option) continue;
    const DailyOfferOptionScriptable* offer = selection[i];
    // A slot without an offer today (nothing left to draw, or a stale key) is not shown.
    option->gameObject()->SetActive(offer != nullptr);
    // The purchase count is read from Prefs on each repaint, so a purchase shows up at the next
    // refresh without being tracked here.
    if (offer) option->InitializeReward(*offer, this, static_cast<int>(i), GetDailyPurchaseCount(static_cast<int>(i)));
  }
  UpdateChests();
  UpdateCardsShop();
}

void ShopTab::UpdateChests() {
  for (ChestOffer* chest : chestOptions) {
    if (!chest) continue;
    chest->Initialize(this);
    chest->UpdateAvailability();
  }
}

void ShopTab::UpdateCardsShop() {
  Debug::Log("Updating Cards Shop");
  TowersManager* towers = TowersManager::Instance();
  const std::vector<const SkillCardData*> cards =
      towers ? towers->GetCardsLeftToPurchase() : std::vector<const SkillCardData*>{};
  // The section's objects are switched before the early return below, so an empty list still hides
  // them.
  for (platform::GameObject* o : cardsShopObjects)
    if (o) o->SetActive(!cards.empty());
  if (cards.empty() || !cardsContainer) return;

  // Inactive children are included, so cards hidden by an earlier pass are found and reused.
  // Searching active ones alone would build duplicates each time the list grew back.
  towerShopCards = cardsContainer->GetComponentsInChildren<TowerShopCard>(true);
  // A collection that grew past the cards built gets more.
  while (towerShopCards.size() < cards.size()) towerShopCards.push_back(wardkeep::BuildTowerShopCard(cardsContainer));
  for (size_t k = 0; k < towerShopCards.size(); ++k) {
    TowerShopCard* card = towerShopCards[k];
    if (!card) continue;
    // Surplus cards are hidden, not destroyed: with 5 built and 3 left to buy, cards 0 to 2 are
    // assigned and 3 and 4 are switched off.
    const bool used = k < cards.size();
    card->gameObject()->SetActive(used);
    if (used && cards[k]) card->Assign(*cards[k]);
  }
}

// The normalised position runs from 1 at the top to 0 at the bottom.
void ShopTab::ScrollToTop() {
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

void ShopTab::ScrollToBottom() {
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0);
}

void ShopTab::RefreshTimer() {
  if (!refreshTimerTxt) return;
  const std::chrono::seconds remaining = TimeRemaining();
  const long long minutes = remaining.count() / 60;
  // Update calls this every frame, but the text is set only when the whole minute changes.
  if (minutes == _shownMinutes) return;
  _shownMinutes = minutes;
  refreshTimerTxt->SetText(RefreshText(remaining));
}

void ShopTab::RefreshIfNewDay() {
  // `started` keeps this from drawing before Awake has finished. UpdateDailyOffers records today's
  // day, so the next frame finds it equal and the draw runs once per change.
  if (!started || todayShopOffers.day == TrustedDayOfMonth()) return;
  UpdateDailyOffers();
  UpdateOffersUI();
}

void ShopTab::Awake() {
  LoadData();
  // Runs before the subscriptions below, so adding the daily ticket can't make this tab repaint
  // before its selection exists.
  UpdateDailyOffers();
  walletToken = PlayerData::OnCurrencyUpdated.Subscribe([this](CurrencyType, int) { UpdateOffersUI(); });
  // A card bought or unlocked elsewhere leaves the cards section at once.
  towersToken = TowersManager::TowersModified.Subscribe([this](TowersManager&) { UpdateCardsShop(); });
  passivesToken = TowersManager::PassivesModified.Subscribe([this](TowersManager&) { UpdateCardsShop(); });
  listening = true;
  UpdateOffersUI();
  started = true;
  RefreshTimer();
}

void ShopTab::OnEnable() {
  RefreshIfNewDay();
  // The minutes left are never negative, so −1 forces the label to be written again after the page
  // was hidden.
  _shownMinutes = -1;
  RefreshTimer();
}

void ShopTab::Update() {
  RefreshIfNewDay();
  RefreshTimer();
}

void ShopTab::OnDestroy() {
  // The handlers capture `this` and must be gone before the tab is. If Awake never subscribed, the
  // tokens are still 0 and nothing is removed.
  if (listening) {
    PlayerData::OnCurrencyUpdated.Unsubscribe(walletToken);
    TowersManager::TowersModified.Unsubscribe(towersToken);
    TowersManager::PassivesModified.Unsubscribe(passivesToken);
  }
  listening = false;
}
