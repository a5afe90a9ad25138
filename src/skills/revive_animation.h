#pragma once
// ReviveAnimation: the HUD's flourish when a revive ticket is used. A stand-in that counts its
// starts until the revive work animates it.
#include "toolkit/cached_references.h"

class ReviveAnimation : public com::Velmo::Tools::CachedReferences {
 public:
  // The HUD's animation, found even while hidden; null when there is none.
  static ReviveAnimation* Instance();
  int timesStarted = 0;
  void StartReviveAnimation() { ++timesStarted; }
};
