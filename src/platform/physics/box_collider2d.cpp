/*
 * Resizes the box, marking the shape dirty only when the absolute size differs.
 */
#include "platform/physics/box_collider2d.h"

#include <cmath>

namespace platform {

void BoxCollider2D::SetSize(Vector2 value) {
  value = {std::fabs(value.x), std::fabs(value.y)};
  if (size_ == value) return;
  size_ = value;
  MarkShapeDirty();
}

}  // namespace platform
