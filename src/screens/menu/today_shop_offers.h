#pragma once
// TodayShopOffers: the day's selection of the daily shop, one offer per slot, and the day of the
// month of the trusted clock it was drawn on (−1 when none). "/todayShop.json" keeps only `day`
// for reading back; the drawn slots are restored from the "TodayOffer_" + slot keys.
#include <string>
#include <vector>

struct DailyOfferOptionScriptable;

struct TodayShopOffers {
  int day = -1;
  std::vector<const DailyOfferOptionScriptable*> selectedOffers;  // one per slot; null: empty

  // The file's text: one compact object {"day":D,"selectedOffers":[...]}, each offer written as a
  // reference {"offerID":…,"offerName":…} (null for an empty slot).
  std::string ToJson() const;
  // The `day` of a file's text; false with `problem` set when the text is not a selection (not an
  // object, `day` missing or not a day of the month).
  static bool ReadDay(const std::string& text, int& day, std::string& problem);
};
