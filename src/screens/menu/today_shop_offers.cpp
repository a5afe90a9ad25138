/*
 * Writes the day's selection as compact JSON and reads back only the day number from such a text.
 * ToJson and ReadDay share no state and meet only in the "day" key, so that key must change in
 * both together. When ReadDay fails, it sets the problem text and leaves the caller's day as it
 * was.
 */
#include "screens/menu/today_shop_offers.h"

#include <nlohmann/json.hpp>

#include "content/daily_offer_option_scriptable.h"

std::string TodayShopOffers::ToJson() const {
  nlohmann::ordered_json j;
  j["day"] = day;
  nlohmann::ordered_json offers = nlohmann::ordered_json::array();
  for (const DailyOfferOptionScriptable* offer : selectedOffers) {
    if (!offer) {
      // An empty slot still takes its place in the array, so the position of an entry remains its
      // slot number.
      offers.push_back(nullptr);
      continue;
    }
    nlohmann::ordered_json ref;
    ref["offerID"] = offer->offerID.ToString();
    ref["offerName"] = offer->offerName;
    offers.push_back(std::move(ref));
  }
  j["selectedOffers"] = std::move(offers);
  // The replace handler writes U+FFFD for invalid UTF-8 in a name; the default handler would throw
  // here.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool TodayShopOffers::ReadDay(const std::string& text, int& day, std::string& problem) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    problem = std::string("not valid JSON: ") + e.what();
    return false;
  }
  if (!j.is_object()) {
    problem = "expected a JSON object, found " + std::string(j.type_name());
    return false;
  }
  auto it = j.find("day");
  if (it == j.end()) {
    problem = "\"day\" is missing";
    return false;
  }
  if (!it->is_number_integer()) {
    problem = "\"day\" is not a whole number: " + it->dump();
    return false;
  }
  // Read wide before the range check: 4294967297 narrowed to a 32-bit int first would become 1 and
  // pass as a day.
  const auto value = it->get<long long>();
  // −1 is what a selection that was never drawn writes; anything else must be a day of a month.
  if (value != -1 && (value < 1 || value > 31)) {
    problem = "\"day\" is " + std::to_string(value) + ", not a day of the month (1 to 31)";
    return false;
  }
  day = static_cast<int>(value);
  return true;
}
