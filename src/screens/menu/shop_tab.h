#pragma once
// ShopTab: the menu's shop page: the daily offers (three fixed free slots and drawn ones that
// change with the trusted day), chest offers, currency exchanges and the cards left to buy.
//
// The day's selection is drawn at the first start-up of the tab on a trusted day (the day of the
// month differs from the one saved in "/todayShop.json") and restored from the "TodayOffer_" + slot
// keys on later start-ups of that day; a new draw also gives one boss-mode ticket while fewer than
// the cap are held. Purchases are counted per slot and trusted date ("OfferBought_" + slot + "_" +
// year + "_" + month + "_" + day). The page follows the wallet from its creation to its destruction:
// any change of any currency refreshes every slot, chest offer and card. While it is shown, a
// trusted day that changes under it draws the new day's selection at once.
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "screens/menu/today_shop_offers.h"
#include "toolkit/cached_references.h"

namespace platform {
class ScrollRect;
class Text;
class Transform;
struct AudioClip;
}  // namespace platform
struct DailyOfferOptionScriptable;
struct ShopContent;
class DailyOfferOption;
class ChestOffer;
class TowerShopCard;
class ParticleRewardCurrency;

class ShopTab : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr int kFixedSlots = 3;  // slots 0, 1, 2: free gems, free gold, free chest
  static constexpr const char* kSaveFileName = "/todayShop.json";

  platform::ScrollRect* scrollRect = nullptr;
  const DailyOfferOptionScriptable* freeGemsDailyOffer = nullptr;
  const DailyOfferOptionScriptable* freeGoldDailyOffer = nullptr;
  const DailyOfferOptionScriptable* freeChestDailyOffer = nullptr;
  std::vector<const DailyOfferOptionScriptable*> offers;  // drawn for slots 3 and up
  std::vector<DailyOfferOption*> dailyOfferOptions;       // its length is the number of slots
  TodayShopOffers todayShopOffers;
  platform::Text* refreshTimerTxt = nullptr;
  std::vector<ChestOffer*> chestOptions;
  const platform::AudioClip* smallRewardSFX = nullptr;
  std::vector<platform::GameObject*> cardsShopObjects;  // shown only while cards are left to buy
  platform::Transform* cardsContainer = nullptr;
  std::vector<TowerShopCard*> towerShopCards;
  std::vector<platform::GameObject*> starterPackObjects;  // no rule uses them
  // Where bought currency flies to the wallet's counters from; may be null (no particles).
  ParticleRewardCurrency* particleRewardCurrency = nullptr;

  // From the trusted now (WorldTimeAPI::Now) to the next midnight of the trusted clock (UTC),
  // whole seconds rounded down; exactly at midnight the next reset is a full day away.
  static std::chrono::seconds TimeRemaining();
  // "New offers in: " + whole hours + "h " + remaining whole minutes + "m".
  static std::string RefreshText(std::chrono::seconds remaining);
  // The day of the month of the trusted now (UTC), 1 to 31.
  static int TrustedDayOfMonth();

  // "OfferBought_" + index + "_" + year + "_" + month + "_" + day of the trusted clock (the device's
  // local clock when `useLocalTime`).
  static std::string GetPurchaseAmountKey(int index, bool useLocalTime = false);
  static int GetDailyPurchaseCount(int i);
  static void IncreaseOfferBoughtAmount(int index);
  // "TodayOffer_" + slot: the index into `offers` of the slot's offer today (−1: none).
  static std::string TodayOfferKey(int slot);
  // The persistent data folder's "/todayShop.json".
  static std::string SavePath();

  // The shop content's fixed offers and drawable offers (the slots come with the page).
  void UseContent(const ShopContent& content);
  int SlotCount() const { return static_cast<int>(dailyOfferOptions.size()); }
  const DailyOfferOptionScriptable* SelectedOffer(int slot) const;

  // Reads `day` from "/todayShop.json": a missing file logs "Save file not found!", a corrupt one an
  // error naming it and what was wrong (the file is kept aside); either way `day` stays −1.
  void LoadData();
  // Writes the selection to "/todayShop.json" atomically; false (logged) when it could not be.
  bool SaveData();
  // Same trusted day: the slots from the store; a new day: a new draw, its keys and the daily boss
  // ticket. Saves the store and the file.
  void UpdateDailyOffers();
  void UpdateOffersUI();
  void UpdateChests();
  void UpdateCardsShop();
  void ScrollToTop();
  void ScrollToBottom();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A new draw for slots 3 and up into `selection`, its keys stored.
  void DrawOffers(std::vector<const DailyOfferOptionScriptable*>& selection);
  void RefreshTimer();
  void RefreshIfNewDay();

  platform::EventToken walletToken = 0;
  platform::EventToken towersToken = 0;
  platform::EventToken passivesToken = 0;
  bool listening = false;
  bool started = false;
  long long _shownMinutes = -1;
};
