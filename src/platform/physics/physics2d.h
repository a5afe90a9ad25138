#pragma once
// Physics2D: overlap queries against the active colliders. Shapes are tested exactly (the
// broad phase only picks candidates), edges included; bodies are brought up to date with their
// Transforms first, so a query sees what was set just before it. Results leave out disabled
// colliders, inactive objects and anything whose Destroy is pending; the pointers stay valid
// until the end of the frame. A layer mask has bit N set for GameObject::layer N (LayerMask).
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Collider2D;

class Physics2D {
 public:
  static constexpr int kAllLayers = -1;

  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = kAllLayers);
  // Fills `results` up to its size; returns how many were written.
  static int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results,
                                   int layerMask = kAllLayers);
  // Any one overlapping collider, or nullptr.
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = kAllLayers);

  // A box of full `size` centred on `point`, turned counter-clockwise by `angleDegrees`.
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angleDegrees,
                                                int layerMask = kAllLayers);
  static int OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angleDegrees, std::span<Collider2D*> results,
                                int layerMask = kAllLayers);
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angleDegrees, int layerMask = kAllLayers);

  static std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint, int layerMask = kAllLayers);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);

  // Bodies in the collision world (one per active, enabled collider).
  static int BodyCount();

  // The layer collision matrix: no overlap event is raised between colliders on two ignored
  // layers (either order; a layer with itself too), and the collision engine keeps no contact for
  // them, so a crowd on one layer costs nothing in pairs. Queries are unaffected. A change applies
  // to overlaps that begin afterwards; everything collides by default.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace platform
