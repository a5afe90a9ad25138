#pragma once
// GoldHandler: the gold collected in this battle (shown on the end screen). The wallet is paid by
// the pickup itself; this only counts and shows the floating text.
#include "battle/exp_pickup.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"
#include "toolkit/velmo_object_pooler.h"

class GoldHandler : public com::Velmo::Tools::CachedReferences {
 public:
  int gold = 0;
  com::Velmo::Tools::VelmoObjectPooler<ExpPickup> goldPickupPool;

  // `pos` zero: the handler's own position.
  void AddGold(int amount, platform::Vector3 pos);
  void AddGold(int amount) { gold += amount; }
  int GetGold() const { return gold; }
  // Never reduces `gold`: nothing in the game may spend battle gold; a non-zero amount is logged.
  void SpendGold(int amount);

  void Awake() override;
};
