/*
 * Measures children and lays them out in a line, with one routine serving both directions by
 * asking whether the axis runs along the line or across it. CalculateTotals adds sizes up along
 * the line and takes the largest across it. SetLayout calls it again on the main axis, so sizing
 * and placing rest on the same figures from ChildSizes. Across the line each child is placed
 * independently of the others.
 */
#include "platform/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "platform/ui/layout_utility.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<double>& out) const {
  LayoutGroup::AppendSettings(out);
  out.insert(out.end(), {spacing, static_cast<double>(childControlWidth), static_cast<double>(childControlHeight),
                         static_cast<double>(childForceExpandWidth), static_cast<double>(childForceExpandHeight)});
}

// An uncontrolled child reports its sizeDelta as both minimum and preferred. forceExpand still
// makes it flexible, which widens its slot but not the child itself.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand,
                                                 float& min, float& preferred, float& flexible) const {
  if (!control) {
    min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    preferred = min;
    flexible = 0;
  } else {
    LayoutSizes s = LayoutUtility::GetSizes(child, axis);
    min = s.min;
    preferred = s.preferred;
    flexible = s.flexible;
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

LayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalculateTotals(int axis) {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // True when the axis runs across the line: axis 0 of a vertical group or axis 1 of a horizontal
  // one.
  bool alongOther = isVertical_ ^ (axis == 1);
  Totals t{pad, pad, 0};
  int count = 0;
  ForEachRectChild([&](RectTransform* c) {
    ++count;
    float mn, pr, fl;
    ChildSizes(c, axis, control, expand, mn, pr, fl);
    if (alongOther) {
      t.min = std::max(mn + pad, t.min);
      t.preferred = std::max(pr + pad, t.preferred);
      t.flexible = std::max(fl, t.flexible);
    } else {
      t.min += mn + spacing;
      t.preferred += pr + spacing;
      t.flexible += fl;
    }
  });
  // There is one gap fewer than there are children; an empty group stays at its padding alone.
  if (!alongOther && count > 0) {
    t.min -= spacing;
    t.preferred -= spacing;
  }
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float size = axis == 0 ? rt->rect().width : rt->rect().height;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = AlignmentOnAxis(axis);
  bool alongOther = isVertical_ ^ (axis == 1);
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  auto children = RectChildren();
  if (alongOther) {
    float inner = size - pad;
    for (RectTransform* c : children) {
      float mn, pr, fl;
      ChildSizes(c, axis, control, expand, mn, pr, fl);
      // With size 200, padding 20, minimum 50 and preferred 120, a rigid child gets 120 and a
      // flexible one the full 180. When the room falls below the minimum, the child keeps its
      // minimum and sticks out.
      float required = std::clamp(inner, mn, fl > 0 ? size : pr);
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(c, axis, start, required);
      } else {
        float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
        SetChildAlongAxis(c, axis, start + (required - own) * alignment);
      }
    }
    return;
  }
  Totals t = CalculateTotals(axis);
  float pos = axis == 0 ? padding.left : padding.top;
  float flexMultiplier = 0;
  float surplus = size - t.preferred;
  if (surplus > 0) {
    // With nothing flexible to absorb the extra room, the whole row shifts by the alignment. The
    // padding is taken off because the offset is worked out for the content alone.
    if (t.flexible == 0)
      pos = GetStartOffset(axis, t.preferred - pad);
    else
      flexMultiplier = surplus / t.flexible;
  }
  float lerp = 0;
  // Size 150 between a minimum of 100 and a preferred 200 gives 0.5, so each child gets half of
  // its own growth. Below the minimum it stays at 0 and the children overflow. The test avoids
  // dividing by zero.
  if (t.min != t.preferred) lerp = Mathf::Clamp01((size - t.min) / (t.preferred - t.min));
  for (RectTransform* c : children) {
    float mn, pr, fl;
    ChildSizes(c, axis, control, expand, mn, pr, fl);
    // Extra room goes out by share: a surplus of 60 over a total flexible of 3 gives 20 per unit,
    // so a child with flexible 2 grows by 40.
    float childSize = mn + (pr - mn) * lerp + fl * flexMultiplier;
    if (control) {
      SetChildAlongAxis(c, axis, pos, childSize);
    } else {
      float own = axis == 0 ? c->sizeDelta().x : c->sizeDelta().y;
      SetChildAlongAxis(c, axis, pos + (childSize - own) * alignment);
    }
    // Advances by the slot, not by the child's own size, so an uncontrolled child never shifts its
    // neighbours.
    pos += childSize + spacing;
  }
}

}  // namespace platform
