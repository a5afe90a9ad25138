/*
 * Draws each active root canvas by walking its transforms depth first, handing the accumulated
 * alpha down and setting a clip around the children of a scroll viewport.
 */
#include "platform/ui/ui_renderer.h"

#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/component_walk.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace platform {
namespace {

void DrawNode(DrawList& list, Transform* t, float parentAlpha) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
  float alpha = parentAlpha;
  ui_detail::ForEach<CanvasGroup>(go, [&](CanvasGroup& g) {
    // Drops the inherited alpha before applying its own: under a parent at 0.5, a group at 0.8
    // gives 0.4, or 0.8 with this flag.
    if (g.ignoreParentGroups) alpha = 1;
    alpha *= g.alpha;
  });
  // Ends the whole branch, including deeper groups that ignore their parents.
  if (alpha <= 0) return;
  UIDrawContext ctx{&list, alpha};
  // Drawn before the clip is pushed, so a viewport's own graphics are not cut by it.
  ui_detail::ForEach<Graphic>(go, [&](Graphic& g) { g.Draw(ctx); });
  bool clip = false;
  if (ScrollRect::ClipsAt(t))
    if (auto* rt = t->AsRectTransform()) {
      list.PushClip(rt->WorldRect());
      clip = true;
    }
  for (size_t i = 0; i < t->children().size(); ++i) DrawNode(list, t->children()[i], alpha);
  if (clip) list.PopClip();
}

}  // namespace

void UIRenderer::Draw(DrawList& list) {
  // Layout is already current: the end-of-frame pass ran just before the render phase.
  Canvas::RefreshAll();
  static std::vector<Canvas*> canvases;
  Canvas::SortedRootCanvases(canvases);
  for (Canvas* c : canvases)
    if (c->isActiveAndEnabled()) DrawNode(list, c->transform(), 1.0f);
}

}  // namespace platform
