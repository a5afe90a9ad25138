/*
 * Ties together a transform, a list of owned components and an active state that depends on the
 * ancestors. Components enter through AddComponent, which passes them to Attach, and are found
 * again by type with dynamic_cast, on this object, down the tree or up it. The searches skip
 * components waiting to be destroyed and, unless told otherwise, inactive objects. The inline
 * Component helpers at the end forward to the same searches through the owning object.
 */
#pragma once
// GameObject: a named, tagged, layered node of a scene with a Transform and components.
// Objects are owned by their scene; create them with GameObject::Create (into the scene of the
// parent, else the active scene) and end them with Destroy.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"

namespace platform {

// Only pointers to Scene are used here, so a forward declaration is enough.
class Scene;

class GameObject final : public Object {
 public:
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // Creates the object with a derived Transform kind (the UI's RectTransform).
  template <typename TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
    // The check stays in the template; the rest of the work needs only a Transform pointer and is
    // shared in CreateWithTransform.
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return CreateWithTransform(std::move(name), parent, std::make_unique<TTransform>());
  }
  ~GameObject() override;

  Transform* transform() const { return transform_.get(); }
  Scene* scene() const { return scene_; }

  std::string tag = "Untagged";
  int layer = 0;
  bool CompareTag(const std::string& t) const { return tag == t; }

  // The object's own switch. It can be true while activeInHierarchy is false, as for a switched-on
  // child of an inactive parent.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Parents' OnEnable run before children's; children's OnDisable before parents'.
  void SetActive(bool value);

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    // Transforms are refused because the object already has its one transform, held apart from
    // components_.
    static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    // On an active object Awake and, if enabled, OnEnable run inside this call, before the caller
    // gets the pointer. On an inactive one they wait for the first activation.
    Attach(std::move(owned));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    // The transform is not in components_, so a request for a Transform kind must look here. A
    // search for plain Component does not return it.
    if constexpr (std::is_base_of_v<Transform, T>) {
      if (auto* t = dynamic_cast<T*>(transform_.get())) return t;
    }
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Transform, T>) {
      if (auto* t = dynamic_cast<T*>(transform_.get())) out.push_back(t);
    }
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // Prunes the whole branch, since nothing below an inactive object can be active.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    // Starts at this object itself and ends after the root, whose transform has no parent.
    for (const GameObject* go = this; go;
         go = go->transform_->parent() ? go->transform_->parent()->gameObject() : nullptr) {
      // Goes on to the parent rather than giving up: an inactive child can still find a component
      // on an active ancestor.
      if (!includeInactive && !go->activeInHierarchy_) continue;
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // Unlike the searches, this list still includes components waiting to be destroyed.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class PlayerLoop;
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  // Private, so objects come from the Create functions, which set the scene and transform that the
  // other methods use without checking.
  GameObject() = default;
  static GameObject* CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t);
  void Attach(std::unique_ptr<Component> component);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    // One output vector is passed down the recursion, so results keep depth-first order without
    // joining temporary lists for each level.
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
      child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  // Recomputes activeInHierarchy below this object and runs the enable/disable callbacks.
  void RefreshActive(bool parentActive);
  void MoveToScene(Scene* scene);

  std::unique_ptr<Transform> transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // Not owned: the scene owns this object, and MoveToScene keeps the pointer matched to the list
  // that holds it.
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  // Starts false so that the first RefreshActive sees a change and switches the object on.
  bool activeInHierarchy_ = false;
  bool freeMarked_ = false;  // destroyed; freed in the end-of-frame pass
};

// Component helpers that need the full GameObject.
inline Transform* Component::transform() const { return gameObject_->transform(); }
// These helpers read gameObject_, which Attach sets after the component is built, so a component's
// constructor must not call them.
inline const std::string& Component::tag() const { return gameObject_->tag; }
inline bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }
template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}
template <typename T> T* Component::GetComponentInParent(bool inc) const {
  return gameObject_->GetComponentInParent<T>(inc);
}
template <typename T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return gameObject_->GetComponentsInChildren<T>(inc);
}

}  // namespace platform
