#pragma once
// Engine-internal: the collision world behind Collider2D and Physics2D (Box2D inside).
//
// One dynamic, gravity-free, never-sleeping body per active collider, holding one sensor fixture.
// Box2D makes no contact between two kinematic or static bodies, sensors included, hence the
// dynamic type; bodies are placed with SetTransform and the world is stepped with a zero time
// step, which runs the broad phase and the contact update (overlap is all we need, never a
// response) without the solver. Fixture user data holds the collider's slot in the entry table,
// whose entry carries the collider's handle, so a stale slot is detected rather than followed.
//
// The world exists while at least one body does: removing the last body (as Application::Shutdown
// does when it tears the scenes down) frees it with every recorded event, so runs share nothing.
#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class Collider2D;

// Where a collider's shape is in the world now.
struct ColliderPlacement {
  Vector2 position{};  // body origin: the Transform's world position
  float z = 0;
  float angle = 0;     // radians: the Transform's world Z rotation
  Vector2 center{};    // shape centre in body space: offset × lossy scale
  float radius = 0;    // circles: radius × max(|scale.x|, |scale.y|)
  Vector2 halfSize{};  // boxes: size / 2 × |scale|
};

class PhysicsWorld {
 public:
  static ColliderPlacement Place(const Collider2D& collider);

  static void AddBody(Collider2D& collider);
  static void RemoveBody(Collider2D& collider);
  // A shape property changed: the body is rebuilt at the next sync.
  static void MarkDirty(Collider2D& collider);
  // The trigger flag changed: contacts of the collider are filtered again.
  static void Refilter(Collider2D& collider);

  // Brings every changed body up to date (before a step and before each query).
  static void SyncAll();
  // Exact point test against the collider's body, synced first; false without a body.
  static bool TestPoint(const Collider2D& collider, Vector2 point);

  // Visits the live colliders on `layerMask` whose shape overlaps the query shape, exactly (the
  // tree only selects candidates). A visitor returns false to stop.
  using Visitor = bool (*)(Collider2D* hit, void* context);
  static void QueryCircle(Vector2 center, float radius, int layerMask, Visitor visit, void* context);
  static void QueryBox(Vector2 center, Vector2 size, float angleDegrees, int layerMask, Visitor visit, void* context);
  static void QueryPoint(Vector2 point, int layerMask, Visitor visit, void* context);

  // The Physics phase: sync, step, then send the overlap events recorded during the step.
  static void Step();

  static int BodyCount();
  // Bit j of ignoredLayers[i]: layers i and j make no contact.
  static void SetIgnoreLayers(int layer1, int layer2, bool ignore);
  static bool IgnoresLayers(int layer1, int layer2);
  static void ResetLayerCollisions();
  static bool HasWorld();
};

}  // namespace platform
