#include "platform/ui/layout_rebuilder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/component_walk.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_utility.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// The objects holding a layout group or a content size fitter. Never freed: objects torn down
// during the program's exit may still leave it.
ui_detail::HolderSet& LayoutHolders() {
  static auto* holders = new ui_detail::HolderSet();
  return *holders;
}

bool HasLayout(GameObject* go) {
  if (!LayoutHolders().Holds(go)) return false;
  return ui_detail::FirstEnabled<LayoutGroup>(go) || ui_detail::FirstEnabled<ContentSizeFitter>(go);
}

void AppendSizes(std::vector<double>& out, RectTransform* rt) {
  for (int axis = 0; axis < 2; ++axis) {
    LayoutSizes s = LayoutUtility::GetSizes(rt, axis);
    out.insert(out.end(), {s.min, s.preferred, s.flexible});
  }
}

// Everything a node's layout reads; a rebuild is due when it differs from the last build's. The
// result lives in a buffer reused by the next call.
const std::vector<double>& Signature(RectTransform* rt) {
  static std::vector<double> s;
  s.clear();
  GameObject* go = rt->gameObject();
  Rect r = rt->rect();
  s.insert(s.end(), {r.width, r.height});
  ui_detail::ForEach<LayoutGroup>(go, [&](LayoutGroup& g) {
    g.AppendSettingsFor(s);
    g.ForEachRectChild([&](RectTransform* c) {
      s.push_back(static_cast<double>(std::bit_cast<uintptr_t>(c)));
      s.insert(s.end(), {c->pivot().x, c->pivot().y, c->sizeDelta().x, c->sizeDelta().y});
      AppendSizes(s, c);
    });
  });
  ui_detail::ForEach<ContentSizeFitter>(go, [&](ContentSizeFitter& f) {
    s.insert(s.end(), {static_cast<double>(static_cast<int>(f.horizontalFit)),
                       static_cast<double>(static_cast<int>(f.verticalFit))});
    AppendSizes(s, rt);
  });
  return s;
}

void Pass(Transform* t, int axis) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
  if (t->AsRectTransform()) {
    ui_detail::ForEach<ContentSizeFitter>(go, [&](ContentSizeFitter& f) { f.SetLayout(axis); });
    ui_detail::ForEach<LayoutGroup>(go, [&](LayoutGroup& g) { g.SetLayout(axis); });
  }
  for (size_t i = 0; i < t->children().size(); ++i) Pass(t->children()[i], axis);
}

void StoreSignatures(Transform* t) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
  auto* rt = t->AsRectTransform();
  if (rt && HasLayout(go)) {
    const std::vector<double>& s = Signature(rt);
    ui_detail::ForEach<LayoutGroup>(go, [&](LayoutGroup& g) { LayoutRebuilder::Store(g, s); });
    ui_detail::ForEach<ContentSizeFitter>(go, [&](ContentSizeFitter& f) { LayoutRebuilder::Store(f, s); });
  }
  for (size_t i = 0; i < t->children().size(); ++i) StoreSignatures(t->children()[i]);
}

// A holder's depth below its root when it is drawn: active, nothing on its way up about to go, and
// its root an enabled root canvas; -1 otherwise.
int DrawnDepth(const GameObject* go, const std::vector<Canvas*>& roots) {
  if (!go->activeInHierarchy() || go->IsDestroyPending()) return -1;
  int depth = 0;
  const Transform* t = go->transform();
  for (; t->parent(); t = t->parent(), ++depth)
    if (t->parent()->gameObject()->IsDestroyPending()) return -1;
  const GameObject* root = t->gameObject();
  for (const Canvas* c : roots)
    if (c->gameObject() == root) return depth;
  return -1;
}

}  // namespace

void LayoutRebuilder::NoteLayoutAttached(const GameObject* go) { LayoutHolders().Add(go); }
void LayoutRebuilder::NoteLayoutDetached(const GameObject* go) { LayoutHolders().Remove(go); }

void LayoutRebuilder::Store(LayoutGroup& g, const std::vector<double>& s) {
  g.signature_ = s;
  g.dirty_ = false;
}
void LayoutRebuilder::Store(ContentSizeFitter& f, const std::vector<double>& s) {
  f.signature_ = s;
  f.dirty_ = false;
}

bool LayoutRebuilder::NeedsRebuild(RectTransform& rt, const std::vector<double>& signature) {
  bool needed = false;
  GameObject* go = rt.gameObject();
  ui_detail::ForEach<LayoutGroup>(go,
                                  [&](LayoutGroup& g) { needed = needed || g.dirty_ || g.signature_ != signature; });
  ui_detail::ForEach<ContentSizeFitter>(
      go, [&](ContentSizeFitter& f) { needed = needed || f.dirty_ || f.signature_ != signature; });
  return needed;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  Pass(&rect, 0);
  Pass(&rect, 1);
  StoreSignatures(&rect);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  for (Transform* t = &rect; t; t = t->parent()) {
    ui_detail::ForEach<LayoutGroup>(
        t->gameObject(), [](LayoutGroup& g) { g.dirty_ = true; }, false);
    ui_detail::ForEach<ContentSizeFitter>(
        t->gameObject(), [](ContentSizeFitter& f) { f.dirty_ = true; }, false);
  }
}

void LayoutRebuilder::RebuildDirty() {
  // Only the holders of a layout can need a rebuild: they are visited outermost first (a rebuild
  // stores the signatures of its whole subtree, so a holder inside one already rebuilt this frame
  // finds itself up to date), which walks a handful of objects rather than the whole interface.
  static std::vector<Canvas*> canvases;
  static std::vector<std::pair<int, RectTransform*>> due;
  Canvas::SortedRootCanvases(canvases);
  due.clear();
  LayoutHolders().ForEachHolder([](const GameObject* go) {
    auto* g = const_cast<GameObject*>(go);
    if (!HasLayout(g)) return;
    const int depth = DrawnDepth(go, canvases);
    auto* rt = depth >= 0 ? g->transform()->AsRectTransform() : nullptr;
    if (rt) due.emplace_back(depth, rt);
  });
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second->GetInstanceID() < b.second->GetInstanceID();
  });
  for (const auto& [depth, rt] : due)
    if (NeedsRebuild(*rt, Signature(rt))) ForceRebuildLayoutImmediate(*rt);
}

}  // namespace platform
