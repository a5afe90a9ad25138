#pragma once
// BuyOption: one price step of a shop offer or chest offer.
#include <string>

#include "content/currency_type.h"

struct BuyOption {
  CurrencyType currencyType = CurrencyType::Gold;  // RewardedVideo: the price is watching a video
  int amount = 0;                                  // 0 = free
  bool showsExistencies = false;
  bool showsNotification = false;
  std::string rvPlacementName;
  bool overrideAmountGiven = false;  // carried, not applied by the shop
  int amountGiven = 0;
};
