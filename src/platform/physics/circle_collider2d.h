#pragma once
// CircleCollider2D: a circle of `radius` (scaled by the larger of |x| and |y| of the lossy scale).
#include "platform/physics/collider2d.h"

namespace platform {

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() : Collider2D(Kind::Circle) {}

  float radius() const { return radius_; }
  // Negative values are taken as their magnitude.
  void SetRadius(float value);

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
