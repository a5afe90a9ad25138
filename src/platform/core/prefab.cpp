/*
 * Runs a prefab's builder to create an object tree and can then place its root.
 */
#include "platform/core/prefab.h"

#include "platform/core/debug.h"

namespace platform {

GameObject* Prefab::Build(Transform* parent) const {
  if (!builder_) {
    Debug::LogError("Prefab '" + name_ + "' has no builder");
    return nullptr;
  }
  return builder_(parent);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return prefab.Build(parent); }

GameObject* Instantiate(const Prefab& prefab, Vector3 position, const Quaternion& rotation, Transform* parent) {
  GameObject* go = prefab.Build(parent);
  if (go) {
    // These are world values applied after the build, so they replace whatever position and
    // rotation the builder gave the root.
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
  }
  return go;
}

}  // namespace platform
