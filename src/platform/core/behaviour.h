#pragma once
// Behaviour: the base of scripted components.
//
// Lifecycle, in call order:
//   Awake      once, when the object is first active in the hierarchy (inside AddComponent or
//              SetActive(true)); before OnEnable.
//   OnEnable   each time the behaviour becomes active and enabled. Parents before children.
//   Start      once, before the first Update, in the Start phase of the next frame (a behaviour
//              enabled during the Start phase starts in that same phase).
//   FixedUpdate / Update / LateUpdate   each frame while active and enabled, in enable order.
//              FixedUpdate runs only while game time runs (time scale above 0).
//   OnDisable  each time it stops being active and enabled. Children before parents.
//   OnDestroy  once, when the object or the behaviour is freed, if Awake ran. Children first.
// Deactivating the object stops every routine of its behaviours; disabling one behaviour does
// not. Destroying stops them too. Objects created during a frame join the loops the next frame.
#include <cstdint>

#include "platform/core/component.h"

namespace platform {

class Collider2D;
class Routine;

// A started routine; stopping it through an old handle after the routine ended does nothing.
struct RoutineHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  explicit operator bool() const { return slot != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Active in the hierarchy and enabled.
  bool isActiveAndEnabled() const;

  // Runs the routine at once until its first wait; it then belongs to this behaviour.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  // Number of live routines owned by this behaviour.
  int RoutineCount() const { return routineCount_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The default bodies mark the behaviour as not needing that loop, so it leaves it: an override
  // must not call the base body.
  virtual void Update() { flags_ |= kNoUpdate; }
  virtual void LateUpdate() { flags_ |= kNoLateUpdate; }
  virtual void FixedUpdate() { flags_ |= kNoFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& other) {}

 private:
  friend class PlayerLoop;
  friend class GameObject;
  friend class RoutineScheduler;
  enum : uint8_t { kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4 };
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enableCalled_ = false;  // OnEnable ran without its OnDisable yet
  uint8_t flags_ = 0;
  int32_t loopIndex_[3] = {-1, -1, -1};  // position in the Update, LateUpdate, FixedUpdate lists
  // Routine bookkeeping, kept by the scheduler: an intrusive list of owned routines.
  uint32_t routineHead_ = UINT32_MAX;
  int routineCount_ = 0;
};

}  // namespace platform
