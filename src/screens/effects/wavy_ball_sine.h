#pragma once
// WavyBallSine: a looping decoration; from its first enable on, its object sways to local x -0.5 and back every quarter
// second.
#include "toolkit/cached_references.h"

class WavyBallSine : public com::Velmo::Tools::CachedReferences {
 public:
  void OnEnable() override;

 private:
  bool started_ = false;
};
