#pragma once
// The shared arithmetic of the horizontal and vertical groups. Along the main axis children are
// sized between their minimum and preferred sizes as the room allows, then any room left is shared
// by flexible size (childForceExpand counts every child as flexible 1); across it each child takes
// the full padded size if flexible, else its preferred size, and childAlignment places it. A child
// whose size is not controlled keeps its own size and is only positioned.
#include "platform/ui/layout_group.h"

namespace platform {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  Totals CalculateTotals(int axis) override;
  void SetLayout(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : isVertical_(isVertical) {}
  void AppendSettings(std::vector<double>& out) const override;

 private:
  void ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, float& min, float& preferred,
                  float& flexible) const;
  bool isVertical_;
};

}  // namespace platform
