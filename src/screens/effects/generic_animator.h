#pragma once
// GenericAnimator: plays a named animation on a picture. Until the presentation work gives it its
// frame sequences, "attack" is a short squash of the object's scale and other names are only
// remembered.
#include <string>

#include "platform/core/math.h"
#include "toolkit/cached_references.h"

class GenericAnimator : public com::Velmo::Tools::CachedReferences {
 public:
  std::string currentAnimation;
  int animationsStarted = 0;

  void ChangeAnimation(const std::string& name);

  void Awake() override;

 private:
  platform::Vector3 restScale_{1, 1, 1};
};
