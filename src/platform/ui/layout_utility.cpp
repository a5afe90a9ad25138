/*
 * Works out how much room an element asks for along an axis, and whether it counts in its parent's
 * layout at all. One scan of the components collects the possible sources of a size; GetSizes
 * takes content sizes from the first suitable source and then lays the explicit LayoutElement
 * values over them.
 */
#include "platform/ui/layout_utility.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/component_walk.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

struct Parts {
  LayoutElement* element = nullptr;
  LayoutGroup* group = nullptr;
  Text* text = nullptr;
  Image* image = nullptr;
};

// Keeps the first enabled component of each kind, in component order, and skips those about to be
// destroyed; later duplicates have no effect.
Parts Scan(RectTransform* rt) {
  Parts p;
  for (const auto& c : rt->gameObject()->components()) {
    Component* k = c.get();
    if (k->IsDestroyPending()) continue;
    auto* b = dynamic_cast<Behaviour*>(k);
    if (!b || !b->enabled()) continue;
    if (!p.element)
      if (auto* e = dynamic_cast<LayoutElement*>(b)) {
        p.element = e;
        continue;
      }
    if (!p.group)
      if (auto* g = dynamic_cast<LayoutGroup*>(b)) {
        p.group = g;
        continue;
      }
    if (auto* g = dynamic_cast<Graphic*>(b)) {
      if (!p.text)
        if (auto* t = dynamic_cast<Text*>(g)) p.text = t;
      if (!p.image)
        if (auto* i = dynamic_cast<Image*>(g)) p.image = i;
    }
  }
  return p;
}

}  // namespace

LayoutSizes LayoutUtility::GetSizes(RectTransform* rt, int axis) {
  LayoutSizes out;
  if (!rt) return out;
  Parts p = Scan(rt);
  // Negative means unset, so an explicit 0 still overrides the content's size.
  float setMin = -1, setPreferred = -1, setFlexible = -1;
  if (LayoutElement* e = p.element) {
    setMin = axis == 0 ? e->minWidth : e->minHeight;
    setPreferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    setFlexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
  }
  // The group's totals are computed only if at least one value is left to them. When they are
  // used, a Text or Image on the same object is ignored.
  if (p.group && (setMin < 0 || setPreferred < 0 || setFlexible < 0)) {
    LayoutGroup::Totals t = p.group->CalculateTotals(axis);
    out = {t.min, t.preferred, t.flexible};
  } else if (p.text) {
    out.preferred = axis == 0 ? p.text->preferredWidth() : p.text->preferredHeight();
  } else if (p.image && p.image->sprite) {
    out.preferred = axis == 0 ? p.image->sprite->size().x : p.image->sprite->size().y;
  }
  if (setMin >= 0) out.min = setMin;
  if (setPreferred >= 0) out.preferred = setPreferred;
  if (setFlexible >= 0) out.flexible = setFlexible;
  // A sprite 64 wide under a minWidth of 100 with no preferredWidth ends with a preferred width of
  // 100.
  out.preferred = std::max(out.min, out.preferred);
  return out;
}

float LayoutUtility::GetMinSize(RectTransform* rt, int axis) { return GetSizes(rt, axis).min; }
float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) { return GetSizes(rt, axis).preferred; }
float LayoutUtility::GetFlexibleSize(RectTransform* rt, int axis) { return GetSizes(rt, axis).flexible; }

// Tests the object's own active flag, not its ancestors', so children can still be measured inside
// an inactive branch. The first enabled LayoutElement decides; without one the child takes part.
bool LayoutUtility::TakesPart(RectTransform* rt) {
  if (!rt || !rt->gameObject()->activeSelf() || rt->gameObject()->IsDestroyPending()) return false;
  for (const auto& c : rt->gameObject()->components())
    if (auto* e = dynamic_cast<LayoutElement*>(c.get()); e && e->enabled() && !c->IsDestroyPending())
      return !e->ignoreLayout;
  return true;
}
}  // namespace platform
