/*
 * Shared groundwork for layout groups: it reports the group to the rebuilder, picks the children
 * that take part, and turns offsets measured from the top left into anchored positions. A derived
 * group asks GetStartOffset where its block begins, then hands each child's offset to
 * SetChildAlongAxis, one axis at a time.
 */
#include "platform/ui/layout_group.h"

#include "platform/core/game_object.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/layout_utility.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void LayoutGroup::OnAttached() { LayoutRebuilder::NoteLayoutAttached(gameObject()); }

LayoutGroup::~LayoutGroup() {
  if (gameObject()) LayoutRebuilder::NoteLayoutDetached(gameObject());
}

RectTransform* LayoutGroup::rectTransform() const { return transform()->AsRectTransform(); }

const std::vector<Transform*>& LayoutGroup::ChildTransforms() const { return transform()->children(); }

RectTransform* LayoutGroup::AsLayoutChild(Transform* t) {
  auto* rt = t->AsRectTransform();
  return LayoutUtility::TakesPart(rt) ? rt : nullptr;
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  ForEachRectChild([&](RectTransform* rt) { out.push_back(rt); });
  return out;
}

// The rebuilder compares these values with those of the last build, so a setting that is not
// appended does not cause a rebuild by changing.
void LayoutGroup::AppendSettings(std::vector<double>& out) const {
  out.insert(out.end(), {padding.left, padding.right, padding.top, padding.bottom,
                         static_cast<double>(static_cast<int>(childAlignment))});
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredWithoutPadding) const {
  RectTransform* rt = rectTransform();
  float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
  // With width 200, side paddings of 10 and content of 100 the surplus is 80, so centring starts
  // at 10 + 40 = 50. Content that is too large makes the surplus negative, and centre or far
  // alignment then starts before the padding.
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  Vector2 amin = child->anchorMin(), amax = child->anchorMax(), ap = child->anchoredPosition(), sd = child->sizeDelta();
  Vector2 pv = child->pivot();
  if (axis == 0) {
    amin.x = amax.x = 0;
    sd.x = size;
    ap.x = pos + size * pv.x;
  } else {
    amin.y = amax.y = 1;
    sd.y = size;
    // Local y points up while pos counts down from the parent's top edge: pos 20, size 30 and
    // pivot 0.5 give -20 - 15 = -35.
    ap.y = -pos - size * (1 - pv.y);
  }
  child->SetPlacement(amin, amax, ap, sd);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, axis == 0 ? child->sizeDelta().x : child->sizeDelta().y);
}

}  // namespace platform
