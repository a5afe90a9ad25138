/*
 * Resizes its own rect along one axis to the minimum or preferred size that LayoutUtility reports,
 * and tells LayoutRebuilder when it is attached and destroyed.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/core/game_object.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/layout_utility.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void ContentSizeFitter::OnAttached() { LayoutRebuilder::NoteLayoutAttached(gameObject()); }

ContentSizeFitter::~ContentSizeFitter() {
  if (gameObject()) LayoutRebuilder::NoteLayoutDetached(gameObject());
}

void ContentSizeFitter::SetLayout(int axis) {
  auto* rt = transform()->AsRectTransform();
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  // Axis 0 is horizontal and any other value vertical; an Unconstrained axis keeps its current
  // size.
  if (!rt || fit == FitMode::Unconstrained) return;
  float size =
      fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace platform
