#pragma once
// TrailRenderer: a ribbon behind a moving object. While `emitting`, LateUpdate samples the
// transform's position whenever it has moved `minVertexDistance` from the last point; each point
// lives `time` seconds (game time unless `useUnscaledTime`). Drawn as a triangle strip from the
// object (startWidth, startColor) to the oldest point (endWidth, endColor).
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/world_renderer.h"

namespace platform {

class TrailRenderer : public WorldRenderer {
 public:
  struct Point {
    Vector2 position;  // world units
    double time = 0;   // when it was sampled
  };

  bool emitting = true;
  float time = 0.5f;                         // seconds a point lives
  float startWidth = 0.2f, endWidth = 0.0f;  // world units
  Color startColor = Color::white(), endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool useUnscaledTime = false;
  Material material = Material::Default;

  // Removes every point (after a teleport, when reusing a pooled object).
  void Clear() { points_.clear(); }
  // Oldest first.
  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }

  void LateUpdate() override;
  void Draw(DrawList& list, const WorldView& view) const override;

 private:
  double Now() const;
  std::vector<Point> points_;
};

}  // namespace platform
