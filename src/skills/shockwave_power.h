#pragma once
// ShockwavePower: the ring released when the castle is revived (freezes the enemies around it).
// A stand-in that counts launches until the powers work builds it on ActivePower.
#include "toolkit/cached_references.h"

class ShockwavePower : public com::Velmo::Tools::CachedReferences {
 public:
  // The scene's shockwave (found on first use, inactive included; null when there is none).
  static ShockwavePower* Instance();
  int timesLaunched = 0;
  void LaunchPower() { ++timesLaunched; }
};
