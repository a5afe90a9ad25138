#pragma once
// HorizontalLayoutGroup: children side by side, left to right.
#include "platform/ui/horizontal_or_vertical_layout_group.h"

namespace platform {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace platform
