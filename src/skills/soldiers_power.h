#pragma once
// SoldiersPower: the power that drops a squad of soldiers who block and fight enemies. A stand-in
// with the queries enemies make (never active yet) until the powers work builds it.
#include <vector>

#include "toolkit/cached_references.h"

class Soldier;

class SoldiersPower : public com::Velmo::Tools::CachedReferences {
 public:
  // The scene's soldier power (found on first use; null when there is none).
  static SoldiersPower* Instance();
  platform::Transform* soldiersParent = nullptr;
  bool dropped = false;

  // The squad is out and fighting.
  bool SoldiersActive() const { return dropped; }
  // Soldiers with health left, without `exclude`.
  std::vector<Soldier*> GetSoldiers(const Soldier* exclude = nullptr) const;
};
