#pragma once
// Object: base of everything that lives in a scene (game objects and their components).
// Ref<T>: a weak handle. Its bool turns false once the target has been destroyed (freed at the
// end of the frame in which Destroy was called). Handles are a slot and a generation in one
// registry, so checking one costs two loads and never allocates.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Component;

struct ObjectHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool operator==(const ObjectHandle&) const = default;
  bool IsAlive() const;
};

namespace detail {
// Generation per slot; a slot's generation changes when its object is freed. Never destroyed, so
// objects freed during static destruction still find it.
extern std::vector<uint32_t>& g_objectGenerations;
}  // namespace detail

inline bool ObjectHandle::IsAlive() const {
  return slot < detail::g_objectGenerations.size() && detail::g_objectGenerations[slot] == generation;
}

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;

  ObjectHandle handle() const { return handle_; }
  // Unique for the run; never reused.
  uint64_t GetInstanceID() const { return instanceId_; }
  // True from the Destroy call until the object is freed at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  // Destroy is deferred to the end of the frame (or to `delay` seconds of game time later).
  // Destroying a GameObject destroys its children; destroying a Component removes it.
  static void Destroy(Object* obj, float delay = 0.0f);

 protected:
  bool destroyPending_ = false;

 private:
  friend class PlayerLoop;
  ObjectHandle handle_;
  uint64_t instanceId_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}  // NOLINT
  template <typename U>
  Ref(const Ref<U>& other) : ptr_(other.Get()), handle_(other.handle()) {}  // NOLINT

  T* Get() const { return handle_.IsAlive() ? ptr_ : nullptr; }
  explicit operator bool() const { return ptr_ != nullptr && handle_.IsAlive(); }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  ObjectHandle handle() const { return handle_; }
  void Reset() { *this = Ref(); }
  // Same target (alive or not).
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  bool operator==(const T* p) const { return p ? (Get() == p) : !*this; }

 private:
  T* ptr_ = nullptr;
  ObjectHandle handle_;
};

inline void Destroy(Object* obj, float delay = 0.0f) { Object::Destroy(obj, delay); }

}  // namespace platform
