#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/ui/component_walk.h"

namespace platform {
namespace {
// The objects holding a group. Never freed: objects torn down during the program's exit may still
// leave it.
ui_detail::HolderSet& GroupHolders() {
  static auto* holders = new ui_detail::HolderSet();
  return *holders;
}

// Visits the enabled groups from `t` upwards until one ignores its parents; stop by returning false.
template <typename F>
void ForEachGroup(const Transform* t, F&& visit) {
  for (; t; t = t->parent()) {
    if (!GroupHolders().Holds(t->gameObject())) continue;
    bool stop = false;
    ui_detail::ForEach<CanvasGroup>(t->gameObject(), [&](CanvasGroup& g) {
      if (stop) return;
      if (!visit(g) || g.ignoreParentGroups) stop = true;
    });
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::OnAttached() { GroupHolders().Add(gameObject()); }

CanvasGroup::~CanvasGroup() {
  if (gameObject()) GroupHolders().Remove(gameObject());
}

float CanvasGroup::AlphaOf(const Transform* t) {
  float a = 1.0f;
  ForEachGroup(t, [&](CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const Transform* t) {
  bool result = true;
  ForEachGroup(t, [&](CanvasGroup& g) {
    if (!g.interactable) result = false;
    return result;
  });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform* t) {
  bool result = true;
  ForEachGroup(t, [&](CanvasGroup& g) {
    if (!g.blocksRaycasts) result = false;
    return result;
  });
  return result;
}

}  // namespace platform
