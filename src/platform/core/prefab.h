#pragma once
// A Prefab is a factory: it builds a fresh object tree under `parent` and returns its root.
// Values a game reads from "the template" live in the content record the prefab was made from.
#include <functional>
#include <string>
#include <utility>

#include "platform/core/game_object.h"

namespace platform {

class Prefab {
 public:
  using Builder = std::function<GameObject*(Transform* parent)>;
  Prefab() = default;
  Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
  explicit operator bool() const { return static_cast<bool>(builder_); }
  const std::string& name() const { return name_; }
  GameObject* Build(Transform* parent) const;

 private:
  std::string name_;
  Builder builder_;
};

// Builds the prefab under `parent` (none: a root of the active scene).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, const Quaternion& rotation, Transform* parent = nullptr);
// Returns the T on the new root, or nullptr (with an error logged) when the prefab lacks one.
template <typename T>
T* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
  GameObject* go = Instantiate(prefab, parent);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace platform
