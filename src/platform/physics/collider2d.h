#pragma once
// Collider2D: the base of the 2D collision shapes (CircleCollider2D, BoxCollider2D).
//
// A collider that is active and enabled has one body in the collision world; deactivating the
// object or disabling the collider removes it, so an overlap that still holds when it comes back
// counts as new. Shapes follow the Transform: the body sits at the world position with the world
// Z rotation, and sizes and the offset scale with the lossy scale. The body is brought up to date
// before each physics step and before each query whenever the Transform's version or a property
// changed, so setting Transform values or properties is all a caller does.
//
// Each collider has its own body, so two colliders of one object never trigger each other, while a
// child's collider and its parent's do (they are different objects).
//
// Overlap events: when two colliders of different objects begin to overlap and at least one of
// them is a trigger, OnTriggerEnter2D(other) is sent after the physics step to every enabled
// Behaviour of each object, each side receiving the other collider. An overlap that persists does
// not fire again; one that ends and begins again does. No events while game time is paused.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/physics/bounds.h"

namespace platform {

class Collider2D : public Behaviour {
 public:
  enum class Kind : uint8_t { Circle, Box };

  ~Collider2D() override;

  Kind kind() const { return kind_; }

  // Centre of the shape in the object's local space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 value);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);

  // World axis-aligned box around the shape as the Transform places it now (inactive or not); z is the
  // Transform's, with no depth.
  Bounds bounds() const;
  // Whether the world point lies in (or on the edge of) the shape; false while inactive or disabled.
  bool OverlapPoint(Vector2 point) const;

  // Body management; final so that no kind can skip it.
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 protected:
  explicit Collider2D(Kind kind) : kind_(kind) {}
  // Kinds call this when a shape property changes.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;
  Kind kind_;
  bool isTrigger_ = false;
  Vector2 offset_{};
  int32_t physicsSlot_ = -1;  // entry in the collision world while the body exists
};

}  // namespace platform
