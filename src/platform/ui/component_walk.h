#pragma once
// Allocation-free walks over the components of one object, for the UI's per-frame passes
// (GameObject::GetComponents builds a vector each call).
#include "platform/core/game_object.h"

namespace platform::ui_detail {

// Calls f(T&) for each live component of kind T on `go`, enabled ones only when `enabledOnly`.
template <typename T, typename F>
void ForEach(const GameObject* go, F&& f, bool enabledOnly = true) {
  for (const auto& c : go->components()) {
    if (c->IsDestroyPending()) continue;
    T* t = dynamic_cast<T*>(c.get());
    if (!t || (enabledOnly && !t->enabled())) continue;
    f(*t);
  }
}

template <typename T>
T* FirstEnabled(const GameObject* go) {
  for (const auto& c : go->components()) {
    if (c->IsDestroyPending()) continue;
    if (T* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
  }
  return nullptr;
}

}  // namespace platform::ui_detail
