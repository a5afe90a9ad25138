#pragma once
// TowerAttackSquash: the short squash of a tower's picture when it attacks (its pictures are single
// drawings, so the attack reads through the scale rather than through frames). On the picture's
// object, next to its GenericAnimator.
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

class TowerAttackSquash : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kDuration = 0.12f;  // out and back

  int played = 0;  // attacks shown since creation

  // Restarts the squash from the resting scale.
  void Play();

  void Awake() override;

 private:
  platform::Vector3 restScale_{1, 1, 1};
};
