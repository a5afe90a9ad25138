#pragma once
// BoxCollider2D: a rectangle of `size` (scaled by the lossy scale per axis) that turns with the
// Transform's Z rotation.
#include "platform/physics/collider2d.h"

namespace platform {

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() : Collider2D(Kind::Box) {}

  Vector2 size() const { return size_; }
  // Negative components are taken as their magnitude.
  void SetSize(Vector2 value);

 private:
  Vector2 size_{1, 1};
};

}  // namespace platform
