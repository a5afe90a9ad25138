#pragma once
// ShopTab: the menu's shop page: the daily offers (three fixed free slots and drawn ones that
// change with the trusted day), chest offers, currency exchanges and the cards left to buy.
#include <chrono>

#include "toolkit/cached_references.h"

class ShopTab : public com::Velmo::Tools::CachedReferences {
 public:
  // From the trusted now (WorldTimeAPI::Now) to the next midnight of the trusted clock (UTC),
  // whole seconds rounded down; exactly at midnight the next reset is a full day away.
  static std::chrono::seconds TimeRemaining();
};
