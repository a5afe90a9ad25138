#pragma once
// ReviveCanvas: the revive offer shown when the castle's health runs out (gems, doubling each time,
// or a rewarded video). For now a stand-in that declines at once: it lifts the "Revive" pause,
// lets the castle fall and closes; the revive work shows the real choice.
#include "toolkit/cached_references.h"

class ReviveCanvas : public com::Velmo::Tools::CachedReferences {
 public:
  int reviveCost = 0;
  bool rvAvailable = false;

  // Called right after the screen is made.
  void SetReviveCost(int gemsCost, bool rvAvailable);
  void Decline();
};
