#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layer_mask.h"

namespace platform {
namespace {

struct Entry {
  Collider2D* collider = nullptr;  // null: a free slot
  ObjectHandle handle;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  b2Body* body = nullptr;
  b2Fixture* fixture = nullptr;
  uint32_t syncedVersion = 0;
  bool dirty = true;
  bool placed = false;  // the body holds a valid placement (false: parked until the values are finite)
  bool reportedInvalid = false;
};

// A begin-contact seen during the step, sent after it.
struct BeginEvent {
  uint32_t slotA;
  ObjectHandle a;
  uint32_t slotB;
  ObjectHandle b;
};

struct State;
State& S();

uint32_t SlotOf(b2Fixture* f) { return static_cast<uint32_t>(f->GetUserData().pointer); }

// Called by Box2D inside its step: reads our tables and records, never calls back into Box2D or
// into game code.
class Listener final : public b2ContactListener, public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  void BeginContact(b2Contact* contact) override;
};

struct State {
  std::unique_ptr<b2World> world;
  std::vector<Entry> entries;
  std::vector<uint32_t> freeSlots;
  int bodyCount = 0;
  std::vector<BeginEvent> pending;      // recorded during the step
  std::vector<BeginEvent> dispatching;  // being sent
  bool busy = false;                    // stepping or sending: the world stays
  bool hookAdded = false;
  Listener listener;
  std::array<uint32_t, 32> ignoredLayers{};
};

// Never destroyed: colliders freed during static destruction still find it.
State& S() {
  static State* state = new State();
  return *state;
}

bool Listener::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const State& s = S();
  const Entry& a = s.entries[SlotOf(fixtureA)];
  const Entry& b = s.entries[SlotOf(fixtureB)];
  if (a.gameObject == b.gameObject) return false;
  if (PhysicsWorld::IgnoresLayers(a.gameObject->layer, b.gameObject->layer)) return false;
  return a.collider->isTrigger() || b.collider->isTrigger();
}

void Listener::BeginContact(b2Contact* contact) {
  State& s = S();
  const uint32_t slotA = SlotOf(contact->GetFixtureA());
  const uint32_t slotB = SlotOf(contact->GetFixtureB());
  s.pending.push_back({slotA, s.entries[slotA].handle, slotB, s.entries[slotB].handle});
}

bool Finite(const ColliderPlacement& p) {
  return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.angle) &&
         std::isfinite(p.center.x) && std::isfinite(p.center.y) && std::isfinite(p.radius) &&
         std::isfinite(p.halfSize.x) && std::isfinite(p.halfSize.y);
}

void WriteShape(b2Shape* shape, const ColliderPlacement& p) {
  if (shape->GetType() == b2Shape::e_circle) {
    auto* circle = static_cast<b2CircleShape*>(shape);
    circle->m_p.Set(p.center.x, p.center.y);
    circle->m_radius = p.radius;
  } else {
    auto* box = static_cast<b2PolygonShape*>(shape);
    box->SetAsBox(p.halfSize.x, p.halfSize.y, b2Vec2(p.center.x, p.center.y), 0.0f);
    box->m_radius = 0.0f;  // no collision skin: overlap tests are exact
  }
}

// Brings one body up to the collider's Transform and properties. The shape is rewritten in place
// (the fixture and its contacts stay, so a resize does not count as a new overlap) and
// SetTransform refreshes the broad-phase proxy.
void Apply(Entry& e) {
  const ColliderPlacement p = PhysicsWorld::Place(*e.collider);
  e.syncedVersion = e.transform->version();
  e.dirty = false;
  if (!Finite(p)) {
    if (!e.reportedInvalid)
      Debug::LogError("Collider2D on '" + e.gameObject->name +
                      "': position, rotation, scale or size is not finite; its body keeps the last valid placement");
    e.reportedInvalid = true;
    return;
  }
  e.reportedInvalid = false;
  e.placed = true;
  WriteShape(e.fixture->GetShape(), p);
  e.body->SetTransform(b2Vec2(p.position.x, p.position.y), p.angle);
}

bool NeedsSync(const Entry& e) { return e.dirty || e.syncedVersion != e.transform->version(); }

// The collider of a slot if it is still the one recorded and may take part (alive, active, enabled,
// not being destroyed).
Collider2D* Live(uint32_t slot, ObjectHandle handle) {
  const State& s = S();
  if (slot >= s.entries.size()) return nullptr;
  const Entry& e = s.entries[slot];
  if (!e.collider || !e.placed || !(e.handle == handle) || !handle.IsAlive()) return nullptr;
  if (e.collider->IsDestroyPending() || e.gameObject->IsDestroyPending()) return nullptr;
  if (!e.collider->isActiveAndEnabled()) return nullptr;
  return e.collider;
}

bool Usable(const Entry& e) {
  return e.collider && e.placed && !e.collider->IsDestroyPending() && !e.gameObject->IsDestroyPending() &&
         e.collider->isActiveAndEnabled();
}

void EnsureHook() {
  // Phase hooks outlive Application::Initialize / Shutdown, so one registration serves every run.
  State& s = S();
  if (s.hookAdded) return;
  s.hookAdded = true;
  Application::AddPhaseHook(Application::Phase::Physics, [] { PhysicsWorld::Step(); });
}

void FreeWorldIfEmpty() {
  State& s = S();
  if (s.bodyCount > 0 || s.busy || !s.world) return;
  s.world.reset();
  s.entries.clear();
  s.freeSlots.clear();
  s.pending.clear();
  s.dispatching.clear();
}

// Sends OnTriggerEnter2D(other) to the enabled behaviours of `self`'s object, re-checking both
// colliders before each call: a handler may deactivate or destroy either side.
void Send(uint32_t selfSlot, ObjectHandle selfHandle, uint32_t otherSlot, ObjectHandle otherHandle) {
  Collider2D* self = Live(selfSlot, selfHandle);
  if (!self) return;
  GameObject* go = self->gameObject();
  // Components added by a handler join from the next event on this object, not this one.
  const size_t count = go->components().size();
  for (size_t i = 0; i < count && i < go->components().size(); ++i) {
    Collider2D* other = Live(otherSlot, otherHandle);
    if (!other || !Live(selfSlot, selfHandle)) return;
    auto* behaviour = dynamic_cast<Behaviour*>(go->components()[i].get());
    if (!behaviour || behaviour->IsDestroyPending() || !behaviour->isActiveAndEnabled()) continue;
    behaviour->OnTriggerEnter2D(*other);
  }
}

template <typename Test>
class QueryCallback final : public b2QueryCallback {
 public:
  QueryCallback(Test test, int mask, PhysicsWorld::Visitor visit, void* context)
      : test_(test), mask_{mask}, visit_(visit), context_(context) {}
  bool ReportFixture(b2Fixture* fixture) override {
    const Entry& e = S().entries[SlotOf(fixture)];
    if (!Usable(e) || !mask_.Includes(e.gameObject->layer) || !test_(fixture)) return true;
    return visit_(e.collider, context_);
  }

 private:
  Test test_;
  LayerMask mask_;
  PhysicsWorld::Visitor visit_;
  void* context_;
};

template <typename Test>
void Query(const b2AABB& aabb, Test test, int mask, PhysicsWorld::Visitor visit, void* context) {
  State& s = S();
  if (!s.world) return;
  PhysicsWorld::SyncAll();
  QueryCallback<Test> callback(test, mask, visit, context);
  s.world->QueryAABB(&callback, aabb);
}

void QueryShape(const b2Shape& shape, const b2Transform& xf, int mask, PhysicsWorld::Visitor visit, void* context) {
  b2AABB aabb;
  shape.ComputeAABB(&aabb, xf, 0);
  Query(
      aabb,
      [&shape, &xf](b2Fixture* f) {
        return b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform());
      },
      mask, visit, context);
}

bool FiniteQuery(const char* what, std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) {
      Debug::LogError(std::string("Physics2D.") + what + ": the query position, size or angle is not finite");
      return false;
    }
  return true;
}

}  // namespace

ColliderPlacement PhysicsWorld::Place(const Collider2D& collider) {
  const Transform* t = collider.transform();
  ColliderPlacement p;
  const Vector3 position = t->position();
  p.position = {position.x, position.y};
  p.z = position.z;
  const Vector3 right = t->rotation() * Vector3::right();
  p.angle = std::atan2(right.y, right.x);
  const Vector3 scale = t->lossyScale();
  const Vector2 offset = collider.offset();
  p.center = {offset.x * scale.x, offset.y * scale.y};
  if (collider.kind() == Collider2D::Kind::Circle) {
    const float r = static_cast<const CircleCollider2D&>(collider).radius();
    p.radius = r * std::fmax(std::fabs(scale.x), std::fabs(scale.y));
  } else {
    const Vector2 size = static_cast<const BoxCollider2D&>(collider).size();
    p.halfSize = {0.5f * size.x * std::fabs(scale.x), 0.5f * size.y * std::fabs(scale.y)};
  }
  return p;
}

void PhysicsWorld::AddBody(Collider2D& collider) {
  if (collider.physicsSlot_ >= 0) return;
  State& s = S();
  EnsureHook();
  if (!s.world) {
    s.world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    s.world->SetAllowSleeping(false);
    s.world->SetContinuousPhysics(false);
    s.world->SetContactListener(&s.listener);
    s.world->SetContactFilter(&s.listener);
  }
  if (s.world->IsLocked()) {
    Debug::LogError("Collider2D on '" + collider.gameObject()->name + "' was enabled inside the physics step");
    return;
  }
  uint32_t slot;
  if (!s.freeSlots.empty()) {
    slot = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(s.entries.size());
    s.entries.emplace_back();
  }
  Entry& e = s.entries[slot];
  e = Entry{};
  e.collider = &collider;
  e.handle = collider.handle();
  e.gameObject = collider.gameObject();
  e.transform = collider.transform();

  ColliderPlacement p = Place(collider);
  const bool valid = Finite(p);
  if (!valid) p = ColliderPlacement{};  // parked at the origin with no extent until the values are valid

  b2BodyDef bodyDef;
  bodyDef.type = b2_dynamicBody;
  bodyDef.gravityScale = 0.0f;
  bodyDef.allowSleep = false;
  bodyDef.position.Set(p.position.x, p.position.y);
  bodyDef.angle = p.angle;
  bodyDef.userData.pointer = slot;
  e.body = s.world->CreateBody(&bodyDef);

  b2CircleShape circle;
  b2PolygonShape box;
  b2Shape* shape = collider.kind() == Collider2D::Kind::Circle ? static_cast<b2Shape*>(&circle) : &box;
  WriteShape(shape, p);
  b2FixtureDef fixtureDef;
  fixtureDef.shape = shape;
  fixtureDef.isSensor = true;
  fixtureDef.density = 0.0f;
  fixtureDef.userData.pointer = slot;
  e.fixture = e.body->CreateFixture(&fixtureDef);

  e.syncedVersion = e.transform->version();
  e.dirty = !valid;
  e.placed = valid;
  collider.physicsSlot_ = static_cast<int32_t>(slot);
  ++s.bodyCount;
}

void PhysicsWorld::RemoveBody(Collider2D& collider) {
  if (collider.physicsSlot_ < 0) return;
  State& s = S();
  const auto slot = static_cast<uint32_t>(collider.physicsSlot_);
  collider.physicsSlot_ = -1;
  Entry& e = s.entries[slot];
  // Destroying the body ends its contacts; EndContact is not listened to.
  s.world->DestroyBody(e.body);
  e = Entry{};
  s.freeSlots.push_back(slot);
  --s.bodyCount;
  FreeWorldIfEmpty();
}

void PhysicsWorld::SetIgnoreLayers(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
    Debug::LogError("Physics2D.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(layer1) + " and " +
                    std::to_string(layer2));
    return;
  }
  auto& m = S().ignoredLayers;
  const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
  if (ignore) {
    m[layer1] |= bit2;
    m[layer2] |= bit1;
  } else {
    m[layer1] &= ~bit2;
    m[layer2] &= ~bit1;
  }
}

void PhysicsWorld::ResetLayerCollisions() { S().ignoredLayers.fill(0); }

bool PhysicsWorld::IgnoresLayers(int layer1, int layer2) {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
  return (S().ignoredLayers[layer1] >> layer2 & 1u) != 0;
}

void PhysicsWorld::MarkDirty(Collider2D& collider) {
  if (collider.physicsSlot_ >= 0) S().entries[collider.physicsSlot_].dirty = true;
}

void PhysicsWorld::Refilter(Collider2D& collider) {
  if (collider.physicsSlot_ < 0) return;
  Entry& e = S().entries[collider.physicsSlot_];
  e.fixture->Refilter();
  // Re-placing the body makes the next step look for new pairs, so a pair filtered out before
  // can begin now.
  e.dirty = true;
}

void PhysicsWorld::SyncAll() {
  for (Entry& e : S().entries)
    if (e.collider && NeedsSync(e)) Apply(e);
}

bool PhysicsWorld::TestPoint(const Collider2D& collider, Vector2 point) {
  if (collider.physicsSlot_ < 0 || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  Entry& e = S().entries[collider.physicsSlot_];
  if (NeedsSync(e)) Apply(e);
  return e.fixture->TestPoint(b2Vec2(point.x, point.y));
}

void PhysicsWorld::QueryCircle(Vector2 center, float radius, int layerMask, Visitor visit, void* context) {
  if (!FiniteQuery("OverlapCircle", {center.x, center.y, radius})) return;
  b2CircleShape circle;
  circle.m_radius = std::fabs(radius);
  b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0.0f));
  QueryShape(circle, xf, layerMask, visit, context);
}

void PhysicsWorld::QueryBox(Vector2 center, Vector2 size, float angleDegrees, int layerMask, Visitor visit,
                            void* context) {
  if (!FiniteQuery("OverlapBox", {center.x, center.y, size.x, size.y, angleDegrees})) return;
  b2PolygonShape box;
  box.SetAsBox(0.5f * std::fabs(size.x), 0.5f * std::fabs(size.y));
  box.m_radius = 0.0f;
  b2Transform xf(b2Vec2(center.x, center.y), b2Rot(angleDegrees * Mathf::Deg2Rad));
  QueryShape(box, xf, layerMask, visit, context);
}

void PhysicsWorld::QueryPoint(Vector2 point, int layerMask, Visitor visit, void* context) {
  if (!FiniteQuery("OverlapPoint", {point.x, point.y})) return;
  const b2Vec2 p(point.x, point.y);
  b2AABB aabb;
  aabb.lowerBound = p;
  aabb.upperBound = p;
  Query(
      aabb, [p](b2Fixture* f) { return f->TestPoint(p); }, layerMask, visit, context);
}

void PhysicsWorld::Step() {
  State& s = S();
  if (!s.world || s.busy) return;
  // Cleared even if a handler throws, so that physics is not left switched off.
  struct Busy {
    State& s;
    explicit Busy(State& state) : s(state) { s.busy = true; }
    ~Busy() {
      s.busy = false;
      FreeWorldIfEmpty();
    }
  } busy(s);
  SyncAll();
  // A zero step: new pairs and the contact update, no solver (see the header).
  s.world->Step(0.0f, 1, 1);
  s.dispatching.swap(s.pending);
  s.pending.clear();
  for (size_t i = 0; i < s.dispatching.size(); ++i) {
    const BeginEvent ev = s.dispatching[i];
    Send(ev.slotA, ev.a, ev.slotB, ev.b);
    Send(ev.slotB, ev.b, ev.slotA, ev.a);
  }
  s.dispatching.clear();
}

int PhysicsWorld::BodyCount() { return S().bodyCount; }
bool PhysicsWorld::HasWorld() { return S().world != nullptr; }

}  // namespace platform
