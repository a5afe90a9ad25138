#pragma once
// Allocation-free walks over the components of one object, for the UI's per-frame passes
// (GameObject::GetComponents builds a vector each call).
#include <unordered_map>

#include "platform/core/game_object.h"

namespace platform::ui_detail {

// The objects holding at least one component of some kind, counted in when one is attached and out
// when it is destroyed: a per-frame walk asks it before casting every component of every object it
// passes (those casts cost more than the rest of a battle frame).
class HolderSet {
 public:
  void Add(const GameObject* go) { ++counts_[go]; }
  void Remove(const GameObject* go) {
    auto it = counts_.find(go);
    if (it != counts_.end() && --it->second <= 0) counts_.erase(it);
  }
  bool Holds(const GameObject* go) const { return counts_.contains(go); }
  // Calls f(const GameObject*) for each holder, in no particular order.
  template <typename F>
  void ForEachHolder(F&& f) const {
    for (const auto& [go, count] : counts_) f(go);
  }

 private:
  std::unordered_map<const GameObject*, int> counts_;
};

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
