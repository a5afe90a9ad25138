#pragma once
// Engine-internal: the collision world behind Collider2D and Physics2D, an overlap-only world of
// its own.
//
// Only overlap is ever asked of it (begin-overlap events and exact queries for circles and turned
// boxes, never a response), and a general physics engine's contact pipeline re-inserted and re-paired
// every moving sensor each frame, which was most of a battle's frame. So: one entry per active
// collider in a slot table, its world shape cached and refreshed when the Transform's version or a
// property changes, and per-layer slot lists, so that a query walks only the layers of its mask.
// The Physics step rebuilds a hashed uniform grid (reused buffers) for the layers that meet other
// crowded layers; short layer lists and shapes too large for the grid are tested against the lists
// directly. Overlapping pairs absent from the previous step's table are the new ones, sent in order
// of their slots after the pair pass, which calls no game code; a slot's generation makes a re-added
// collider's pairs new. Events carry slots, generations and handles, checked before each call, never
// pointers: an event found for a body that has left since is dropped, even if it came back.
//
// The world exists while at least one body does: removing the last body (as Application::Shutdown
// does when it tears the scenes down) clears every table and recorded pair, so runs share nothing.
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
  // The trigger flag changed: its pairs are filtered again from the next step.
  static void Refilter(Collider2D& collider);

  // Brings every changed body up to date (before a step; a query brings up only the lists of its mask).
  static void SyncAll();
  // Exact point test against the collider's shape, synced first; false without a (valid) body.
  static bool TestPoint(const Collider2D& collider, Vector2 point);

  // Visits the live colliders on `layerMask` whose shape overlaps the query shape, exactly (the
  // layer lists and bounds only select candidates). A visitor returns false to stop.
  using Visitor = bool (*)(Collider2D* hit, void* context);
  static void QueryCircle(Vector2 center, float radius, int layerMask, Visitor visit, void* context);
  static void QueryBox(Vector2 center, Vector2 size, float angleDegrees, int layerMask, Visitor visit, void* context);
  static void QueryPoint(Vector2 point, int layerMask, Visitor visit, void* context);

  // The Physics phase: sync, find the pairs that began overlapping, then send their events.
  static void Step();

  static int BodyCount();
  // Bit j of ignoredLayers[i]: layers i and j make no contact.
  static void SetIgnoreLayers(int layer1, int layer2, bool ignore);
  static bool IgnoresLayers(int layer1, int layer2);
  static void ResetLayerCollisions();
  static bool HasWorld();
};

}  // namespace platform
