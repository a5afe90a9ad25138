#include "screens/menu/shop_tab.h"

#include "progression/world_time_api.h"

std::chrono::seconds ShopTab::TimeRemaining() {
  using namespace std::chrono;
  const WorldTimeAPI::TimePoint now = WorldTimeAPI::Now();
  const auto nextMidnight = floor<days>(now) + days(1);
  return duration_cast<seconds>(nextMidnight - now);
}
