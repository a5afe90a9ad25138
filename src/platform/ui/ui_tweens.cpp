/*
 * Wraps one property of a UI component in a getter and a setter and hands both to Tweens::To().
 * The lambdas hold a bare pointer to the component, so each factory also sets that component as
 * the tween's target, which ties the tween's life to it. A new factory needs the same null check
 * and target.
 */
#include "platform/ui/ui_tweens.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {
// The factories return a reference, so even a failure needs a real tween to refer to. A
// zero-length one with an empty setter is made and killed at once, and callers can still chain
// calls on the result.
Tween& Ended(const char* factory, const char* what) {
  Debug::LogError(std::string(factory) + ": null " + what + "; no tween started");
  Tween& t = Tweens::To(0.0f, 0.0f, 0.0f, [](float) {});
  t.Kill();
  return t;
}
}  // namespace

Tween& DOAnchorPos(RectTransform* r, Vector2 end, float duration) {
  if (!r) return Ended("DOAnchorPos", "RectTransform");
  return Tweens::To([r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); }, end, duration)
      .SetTarget(r);
}

Tween& DOAnchorPosX(RectTransform* r, float endX, float duration) {
  if (!r) return Ended("DOAnchorPosX", "RectTransform");
  return Tweens::To([r] { return r->anchoredPosition().x; },
                    [r](float x) {
                      // Reads y afresh at each step, so a DOAnchorPosY on the same rect can run
                      // alongside without either undoing the other.
                      r->SetAnchoredPosition({x, r->anchoredPosition().y});
                    },
                    endX, duration)
      .SetTarget(r);
}

Tween& DOAnchorPosY(RectTransform* r, float endY, float duration) {
  if (!r) return Ended("DOAnchorPosY", "RectTransform");
  return Tweens::To([r] { return r->anchoredPosition().y; },
                    [r](float y) {
                      r->SetAnchoredPosition({r->anchoredPosition().x, y});
                    },
                    endY, duration)
      .SetTarget(r);
}

Tween& DOSizeDelta(RectTransform* r, Vector2 end, float duration) {
  if (!r) return Ended("DOSizeDelta", "RectTransform");
  return Tweens::To([r] { return r->sizeDelta(); }, [r](Vector2 v) { r->SetSizeDelta(v); }, end, duration).SetTarget(r);
}

Tween& DOFade(Graphic* g, float endAlpha, float duration) {
  if (!g) return Ended("DOFade", "Graphic");
  return Tweens::To([g] { return g->color().a; },
                    [g](float a) {
                      // Starts from the current colour at each step, so a change of red, green or
                      // blue made during the fade survives.
                      Color c = g->color();
                      c.a = a;
                      g->SetColor(c);
                    },
                    endAlpha, duration)
      .SetTarget(g);
}

// Fades everything under the group, since the renderer multiplies this alpha down the branch; the
// Graphic overload touches one component only.
Tween& DOFade(CanvasGroup* group, float endAlpha, float duration) {
  if (!group) return Ended("DOFade", "CanvasGroup");
  return Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endAlpha, duration)
      .SetTarget(group);
}

Tween& DOColor(Graphic* g, Color end, float duration) {
  if (!g) return Ended("DOColor", "Graphic");
  // Sets the whole colour, alpha included, so a DOFade running on the same graphic competes with
  // it.
  return Tweens::To([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, end, duration).SetTarget(g);
}

Tween& DOFillAmount(Image* image, float end, float duration) {
  if (!image) return Ended("DOFillAmount", "Image");
  return Tweens::To([image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, end,
                    duration)
      .SetTarget(image);
}

}  // namespace platform
