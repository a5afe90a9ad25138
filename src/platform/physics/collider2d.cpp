/*
 * Ties a collider's lifetime and properties to its body in PhysicsWorld. Enabling adds the body,
 * while disabling, OnDestroy and the destructor all ask for its removal, so one collider can
 * request that more than once. Setters return early on an unchanged value.
 */
#include "platform/physics/collider2d.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace platform {

Collider2D::~Collider2D() { PhysicsWorld::RemoveBody(*this); }

void Collider2D::OnEnable() { PhysicsWorld::AddBody(*this); }
void Collider2D::OnDisable() { PhysicsWorld::RemoveBody(*this); }
void Collider2D::OnDestroy() { PhysicsWorld::RemoveBody(*this); }

void Collider2D::SetOffset(Vector2 value) {
  if (offset_ == value) return;
  offset_ = value;
  MarkShapeDirty();
}

void Collider2D::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  PhysicsWorld::Refilter(*this);
}

void Collider2D::MarkShapeDirty() { PhysicsWorld::MarkDirty(*this); }

Bounds Collider2D::bounds() const {
  const ColliderPlacement p = PhysicsWorld::Place(*this);
  const float c = std::cos(p.angle), s = std::sin(p.angle);
  const Vector3 center(p.position.x + c * p.center.x - s * p.center.y, p.position.y + s * p.center.x + c * p.center.y,
                       p.z);
  if (kind_ == Kind::Circle) return Bounds(center, Vector3(2 * p.radius, 2 * p.radius, 0));
  // Half extents of the turned box: at 90 degrees a half size of (2, 1) becomes (1, 2), and at 45
  // degrees about 2.12 on both axes.
  const float ex = std::fabs(c) * p.halfSize.x + std::fabs(s) * p.halfSize.y;
  const float ey = std::fabs(s) * p.halfSize.x + std::fabs(c) * p.halfSize.y;
  return Bounds(center, Vector3(2 * ex, 2 * ey, 0));
}

bool Collider2D::OverlapPoint(Vector2 point) const { return PhysicsWorld::TestPoint(*this, point); }

}  // namespace platform
