#pragma once
// DailyOfferOptionScriptable: one offer of the daily shop (content/offers.json) with its price
// steps: the step used is the number of purchases today, clamped to the last; an offer can be bought
// as many times a day as it has steps.
#include <string>
#include <vector>

#include "content/buy_option.h"
#include "content/currency_type.h"
#include "toolkit/unique_id.h"

struct Item;
struct ChestData;
class TowerSkillCardData;

enum class OfferType : int { item = 0, currency = 1, towerExp = 2, chest = 3 };

struct DailyOfferOptionScriptable {
  com::Velmo::Tools::UniqueID offerID;
  std::string offerName;  // for tools and messages
  OfferType offerType = OfferType::currency;
  std::string itemNameResources;
  const Item* item = nullptr;
  const TowerSkillCardData* towerSkillCardData = nullptr;
  int amount = 0;
  CurrencyType currencyGiven = CurrencyType::Gold;
  const ChestData* chestPrefab = nullptr;
  std::vector<BuyOption> buyOptions;  // at least one once loaded

  // The price step after `timesBoughtToday` purchases; null for an offer without steps.
  const BuyOption* GetBuyOption(int timesBoughtToday) const;
  int MaxPurchasesPerDay() const { return static_cast<int>(buyOptions.size()); }
};

// A chest sold in the shop with alternative prices in order of preference.
struct ChestOfferData {
  const ChestData* chest = nullptr;
  std::vector<BuyOption> buyOptions;
};

// A currency exchange of the shop.
struct CurrencyOfferData {
  CurrencyType costCurrency = CurrencyType::Gems;
  int costAmount = 0;
  CurrencyType receivedCurrency = CurrencyType::Gold;
  int receivedAmount = 0;
};

// The shop's authored layout.
struct ShopContent {
  const DailyOfferOptionScriptable* freeGemsDailyOffer = nullptr;   // slot 0
  const DailyOfferOptionScriptable* freeGoldDailyOffer = nullptr;   // slot 1
  const DailyOfferOptionScriptable* freeChestDailyOffer = nullptr;  // slot 2
  std::vector<const DailyOfferOptionScriptable*> offers;            // drawn for slots 3 and up
  int dailyOfferSlots = 6;                                          // slots on screen, the fixed three included
  std::vector<ChestOfferData> chestOffers;
  std::vector<CurrencyOfferData> currencyOffers;
};
