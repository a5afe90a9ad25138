#pragma once
// SingleInstance<T>: the one live manager of a kind for the whole run. The first of its kind to
// claim the place survives scene loads; a later duplicate destroys itself. Objects that are being
// destroyed never count as the live instance.
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace com::Velmo::Tools {

template <class T>
class SingleInstance {
 public:
  // The recorded instance, else the first live one in the loaded scenes (inactive objects
  // included), which is then recorded; nullptr when there is none.
  static T* Find() {
    if (T* live = Live()) return live;
    instance_.Reset();
    for (T* found : platform::SceneManager::FindObjectsOfType<T>(true)) {
      if (!found->IsDestroyPending()) {
        instance_ = found;
        break;
      }
    }
    return instance_.Get();
  }

  // Find, else a new object named `name` holding a fresh T (which claims the place in its Awake).
  static T* FindOrCreate(const char* name) {
    if (T* live = Find()) return live;
    platform::GameObject::Create(name)->template AddComponent<T>();
    return Find();
  }

  // For Awake (or the manager's own start-up): true when `self` holds the place, now marked to
  // survive scene loads; false when another live instance holds it, and `self`'s object is then
  // destroyed.
  static bool Claim(T& self) {
    T* live = Live();
    if (live && live != &self) {
      platform::Destroy(self.gameObject());
      return false;
    }
    instance_ = &self;
    platform::SceneManager::DontDestroyOnLoad(self.gameObject());
    return true;
  }

  // For OnDestroy: gives the place up if `self` holds it.
  static void Release(T& self) {
    if (instance_.Get() == &self) instance_.Reset();
  }

  static bool Holds(const T& self) { return instance_.Get() == &self; }

 private:
  static T* Live() {
    T* live = instance_.Get();
    return live && !live->IsDestroyPending() ? live : nullptr;
  }
  static inline platform::Ref<T> instance_;
};

}  // namespace com::Velmo::Tools
