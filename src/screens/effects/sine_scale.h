#pragma once
// SineScale: a looping decoration; from its first enable on, its object scales to 1.5 and back in half-second sweeps,
// in real time (it keeps breathing while the game is paused).
#include "toolkit/cached_references.h"

class SineScale : public com::Velmo::Tools::CachedReferences {
 public:
  void OnEnable() override;

 private:
  bool started_ = false;
};
