#pragma once
// ShopTab: the menu's shop page. For now only the daily reset's countdown lives here, which the
// hunts page's free-ticket timer reads; the page itself (daily offers, chests, exchanges, cards)
// comes with the shop work.
#include <chrono>

class ShopTab {
 public:
  // From the trusted now (WorldTimeAPI::Now) to the next midnight of the trusted clock (UTC),
  // whole seconds rounded down; exactly at midnight the next reset is a full day away.
  static std::chrono::seconds TimeRemaining();
};
