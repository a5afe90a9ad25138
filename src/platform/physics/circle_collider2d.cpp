/*
 * Stores the radius as a magnitude; setting -0.5 over 0.5 dirties nothing.
 */
#include "platform/physics/circle_collider2d.h"

#include <cmath>

namespace platform {

void CircleCollider2D::SetRadius(float value) {
  value = std::fabs(value);
  if (radius_ == value) return;
  radius_ = value;
  MarkShapeDirty();
}

}  // namespace platform
