#pragma once
// CrystalTween: a looping decoration; from its first enable on, its object bobs 0.05 up and back over a second each
// way.
#include "toolkit/cached_references.h"

class CrystalTween : public com::Velmo::Tools::CachedReferences {
 public:
  void OnEnable() override;

 private:
  bool started_ = false;
};
