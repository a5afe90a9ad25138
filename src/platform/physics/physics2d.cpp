/*
 * Answers overlap queries by handing PhysicsWorld a callback and a context pointer, which the
 * callback casts back to its real type. The callback's return value asks the query to go on or
 * stop: the All forms collect hits without limit, the NonAlloc forms stop once the caller's span
 * is full, and the single forms stop at the first hit. Callback and context must be paired
 * correctly, since the void pointer hides a mismatch.
 */
#include "platform/physics/physics2d.h"

#include "platform/physics/physics_world.h"

namespace platform {
namespace {

bool Append(Collider2D* hit, void* context) {
  static_cast<std::vector<Collider2D*>*>(context)->push_back(hit);
  return true;
}

struct SpanSink {
  std::span<Collider2D*> results;
  int count = 0;
};
// With three slots, the first two hits return true and the third returns false, so the query is
// asked to stop as soon as the span fills. The check at the top keeps a further call from writing
// past the end.
bool Fill(Collider2D* hit, void* context) {
  auto& sink = *static_cast<SpanSink*>(context);
  if (static_cast<size_t>(sink.count) >= sink.results.size()) return false;
  sink.results[sink.count++] = hit;
  return static_cast<size_t>(sink.count) < sink.results.size();
}

// No distance is compared: the collider kept is whichever one the query reports first.
bool First(Collider2D* hit, void* context) {
  *static_cast<Collider2D**>(context) = hit;
  return false;
}

}  // namespace

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  PhysicsWorld::QueryCircle(point, radius, layerMask, Append, &out);
  return out;
}

int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results, int layerMask) {
  // Fill can only ask to stop once it is called, so an empty span is answered without a query.
  if (results.empty()) return 0;
  SpanSink sink{results};
  PhysicsWorld::QueryCircle(point, radius, layerMask, Fill, &sink);
  // A count equal to the span's size may mean that more colliders overlapped.
  return sink.count;
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
  Collider2D* hit = nullptr;
  PhysicsWorld::QueryCircle(point, radius, layerMask, First, &hit);
  return hit;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angleDegrees, int layerMask) {
  std::vector<Collider2D*> out;
  PhysicsWorld::QueryBox(point, size, angleDegrees, layerMask, Append, &out);
  return out;
}

int Physics2D::OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angleDegrees, std::span<Collider2D*> results,
                                  int layerMask) {
  if (results.empty()) return 0;
  SpanSink sink{results};
  PhysicsWorld::QueryBox(point, size, angleDegrees, layerMask, Fill, &sink);
  return sink.count;
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angleDegrees, int layerMask) {
  Collider2D* hit = nullptr;
  PhysicsWorld::QueryBox(point, size, angleDegrees, layerMask, First, &hit);
  return hit;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint, int layerMask) {
  std::vector<Collider2D*> out;
  PhysicsWorld::QueryPoint(worldPoint, layerMask, Append, &out);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  Collider2D* hit = nullptr;
  PhysicsWorld::QueryPoint(point, layerMask, First, &hit);
  return hit;
}

int Physics2D::BodyCount() { return PhysicsWorld::BodyCount(); }

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::SetIgnoreLayers(layer1, layer2, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) { return PhysicsWorld::IgnoresLayers(layer1, layer2); }

}  // namespace platform
