#pragma once
// LayoutElement: overrides the sizes a layout group reads from an element. A negative value means
// "not set" (the element's own content decides: a Text's text, an Image's sprite, a nested layout
// group's children). ignoreLayout takes the element out of its parent's layout altogether.
#include "platform/core/behaviour.h"

namespace platform {

class LayoutElement : public Behaviour {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace platform
