#pragma once
// VerticalLayoutGroup: children stacked top to bottom.
#include "platform/ui/horizontal_or_vertical_layout_group.h"

namespace platform {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace platform
