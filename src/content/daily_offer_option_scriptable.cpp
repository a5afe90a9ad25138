/*
 * Picks a price step by index; the empty check comes first because std::clamp needs last >= 0.
 */
#include "content/daily_offer_option_scriptable.h"

#include <algorithm>

const BuyOption* DailyOfferOptionScriptable::GetBuyOption(int timesBoughtToday) const {
  if (buyOptions.empty()) return nullptr;
  int last = static_cast<int>(buyOptions.size()) - 1;
  return &buyOptions[std::clamp(timesBoughtToday, 0, last)];
}
