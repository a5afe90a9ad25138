/*
 * Keeps a list of timestamped positions and draws it as a ribbon. LateUpdate drops expired points
 * from the front and appends new ones at the back. Draw works on a copy, turning each point into
 * two vertices whose width and colour follow its age on the same clock.
 */
#include "platform/render/trail_renderer.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace platform {

double TrailRenderer::Now() const { return useUnscaledTime ? Time::unscaledTimeAsDouble : Time::timeAsDouble; }

void TrailRenderer::LateUpdate() {
  const double now = Now();
  // Points are in time order, so the expired ones form a prefix and go in one erase.
  size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].time >= time) ++expired;
  if (expired > 0) points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));
  // Checked after expiry, so a trail that stops emitting still fades out.
  if (!emitting) return;
  Vector3 p = transform()->position();
  Vector2 here{p.x, p.y};
  if (points_.empty() || Vector2::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

void TrailRenderer::Draw(DrawList& list, const WorldView& view) const {
  if (points_.empty() || time <= 0) return;
  const double now = Now();
  // Kept between frames so that a warm trail draws without allocating.
  static std::vector<Point> line;
  static std::vector<DrawVertex> verts;
  static std::vector<int> indices;
  line.assign(points_.begin(), points_.end());
  if (emitting) {
    Vector3 p = transform()->position();
    Vector2 head{p.x, p.y};
    // Joins the ribbon to the object between samples; a coincident point would add a zero-length
    // segment.
    if (Vector2::Distance(line.back().position, head) > 1e-4f) line.push_back({head, now});
  }
  const size_t n = line.size();
  if (n < 2) return;
  verts.clear();
  indices.clear();
  for (size_t i = 0; i < n; ++i) {
    Vector2 s = view.ToScreen(line[i].position);
    // The end points stand in for their missing neighbour, which leaves a one-sided direction
    // there.
    Vector2 prev = view.ToScreen(line[i > 0 ? i - 1 : i].position);
    Vector2 next = view.ToScreen(line[i + 1 < n ? i + 1 : i].position);
    Vector2 dir = (next - prev).normalized();
    Vector2 normal{-dir.y, dir.x};
    // At age 0.25 of 0.5 seconds t is 0.5, so widths 0.2 to 0 give 0.1, half of it on each side.
    float t = Mathf::Clamp01(static_cast<float>((now - line[i].time) / time));
    float half = Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f * view.pixelsPerUnit;
    Color c = Color::Lerp(startColor, endColor, t);
    float v = static_cast<float>(i) / static_cast<float>(n - 1);
    verts.push_back({s + normal * half, {v, 0}, c});
    verts.push_back({s - normal * half, {v, 1}, c});
    // Point i owns vertices 2i and 2i + 1: i = 1 gives triangles 2, 3, 4 and 3, 5, 4.
    if (i + 1 < n) {
      int a = static_cast<int>(2 * i);
      indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
  }
  list.AddTriangles(nullptr, material, verts.data(), static_cast<uint32_t>(verts.size()), indices.data(),
                    static_cast<uint32_t>(indices.size()));
}

}  // namespace platform
