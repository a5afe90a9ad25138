#pragma once
// Soldier: one member of the soldier squad. A stand-in with the state enemies read until the
// soldiers work builds it.
#include "toolkit/cached_references.h"

class Soldier : public com::Velmo::Tools::CachedReferences {
 public:
  float healthLeft = 0;
};
