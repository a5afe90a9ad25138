#pragma once
// LayoutUtility: the minimum, preferred and flexible size of an element along an axis (0 across,
// 1 up), as a layout group reads it. A set LayoutElement value wins; otherwise a layout group on the
// element gives its children's totals, a Text its text's size, an Image its sprite's size, and
// anything else 0. The preferred size is never below the minimum.
namespace platform {

class RectTransform;

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

class LayoutUtility {
 public:
  // All three along an axis with one look at the element's components.
  static LayoutSizes GetSizes(RectTransform* rect, int axis);
  static float GetMinSize(RectTransform* rect, int axis);
  static float GetPreferredSize(RectTransform* rect, int axis);
  static float GetFlexibleSize(RectTransform* rect, int axis);
  // A child that takes part in its parent's layout: active and not ignoring layout.
  static bool TakesPart(RectTransform* rect);
};

}  // namespace platform
