#pragma once
// Bounds: an axis-aligned box given by its centre and full size (world units).
#include "platform/core/math.h"

namespace platform {

struct Bounds {
  Vector3 center{};
  Vector3 size{};

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size_) : center(center_), size(size_) {}

  constexpr Vector3 extents() const { return size * 0.5f; }
  constexpr Vector3 min() const { return center - extents(); }
  constexpr Vector3 max() const { return center + extents(); }
  // Inclusive of the faces.
  constexpr bool Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // True when the boxes overlap or touch.
  constexpr bool Intersects(const Bounds& o) const {
    const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace platform
