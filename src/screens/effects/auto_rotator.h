#pragma once
// AutoRotator: turns its object about the view axis at a steady rate, for ever.
#include "toolkit/cached_references.h"

class AutoRotator : public com::Velmo::Tools::CachedReferences {
 public:
  float rotationSpeed = 10;  // degrees per second, counter-clockwise
  bool ignoreTimescale = false;

  void Update() override;
};
