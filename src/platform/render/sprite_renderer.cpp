/*
 * Turns a sprite and its transform into one screen-space quad: scale signs become mirroring, the
 * pivot anchors the picture, and quads that cannot reach the camera's rectangle are dropped.
 */
#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/sprite.h"

namespace platform {

// Without an X or Y part the quaternion gives the angle directly: z = w = 0.7071 yields 90.
// Otherwise the angle is that of the turned right axis, projected onto the XY plane.
float RotationZ(const Transform& t) {
  Quaternion q = t.rotation();
  if (q.x == 0 && q.y == 0) return 2.0f * std::atan2(q.z, q.w) * Mathf::Rad2Deg;
  Vector3 right = q * Vector3::right();
  return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
}

Vector2 SpriteRenderer::worldSize() const {
  if (!sprite) return {};
  Vector3 s = transform()->lossyScale();
  Vector2 w = sprite->worldSize();
  return {w.x * std::fabs(s.x), w.y * std::fabs(s.y)};
}

Rect SpriteRenderer::bounds() const {
  if (!sprite) return {};
  Vector2 size = worldSize();
  Vector3 p = transform()->position();
  Vector3 s = transform()->lossyScale();
  // A flip and a negative scale cancel out; either one alone turns a pivot of 0.25 into 0.75.
  float px = (flipX != (s.x < 0)) ? 1 - sprite->pivot.x : sprite->pivot.x;
  float py = (flipY != (s.y < 0)) ? 1 - sprite->pivot.y : sprite->pivot.y;
  return {p.x - px * size.x, p.y - py * size.y, size.x, size.y};
}

void SpriteRenderer::Draw(DrawList& list, const WorldView& view) const {
  if (!sprite || color.a <= 0.0f) return;
  const Transform& t = *transform();
  Vector3 p = t.position();
  Vector3 s = t.parent() ? t.lossyScale() : t.localScale();
  Vector2 ws = sprite->worldSize();
  float w = ws.x * std::fabs(s.x) * view.pixelsPerUnit, h = ws.y * std::fabs(s.y) * view.pixelsPerUnit;
  if (w <= 0 || h <= 0) return;
  bool fx = flipX != (s.x < 0), fy = flipY != (s.y < 0);
  // Mirroring is about the pivot, as a negative scale would do.
  Vector2 pivot{fx ? 1 - sprite->pivot.x : sprite->pivot.x, fy ? 1 - sprite->pivot.y : sprite->pivot.y};
  Vector2 c = view.ToScreen({p.x, p.y});
  // Reach from the pivot to the farthest corner, so the test holds at any rotation: a centred 60 ×
  // 80 quad gives 30 and 40, radius 50.
  float rx = std::fmax(pivot.x, 1 - pivot.x) * w, ry = std::fmax(pivot.y, 1 - pivot.y) * h;
  if (!view.Visible(c, std::sqrt(rx * rx + ry * ry))) return;
  list.AddQuad(sprite.get(), material, Rect(c.x - pivot.x * w, c.y - pivot.y * h, w, h), color, RotationZ(t), pivot, fx,
               fy);
}

}  // namespace platform
