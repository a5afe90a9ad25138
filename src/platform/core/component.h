#pragma once
// Component: a part of a GameObject. Behaviour (behaviour.h) is the scripted kind.
#include <vector>

#include "platform/core/object.h"

namespace platform {

class Transform;

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 protected:
  // Called once right after the component is attached, before Awake (engine-internal kinds use it).
  virtual void OnAttached() {}

 private:
  friend class GameObject;
  friend class PlayerLoop;
  GameObject* gameObject_ = nullptr;
};

}  // namespace platform
