/*
 * Combines a graphic's colours by multiplication and tests the pointer against its rect; a graphic
 * without a RectTransform is never hit.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return transform()->AsRectTransform(); }

Color Graphic::DrawColor(float groupAlpha) const {
  Color c = color_ * tint_;
  c.a *= groupAlpha;
  return c;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsWorldPoint(screenPoint);
}

}  // namespace platform
