#pragma once
// Tab: one header of a TabGroup. It looks up its own text, image and button on creation; Select
// paints the image with the group's active colour, shows `content` and scrolls every scroll view
// inside it to the top; Deselect paints it idle and hides `content`.
#include <functional>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform
class TabGroup;

class Tab : public com::Velmo::Tools::CachedReferences {
 public:
  platform::Text* tabText = nullptr;
  platform::Image* tabImage = nullptr;
  platform::Button* tabButton = nullptr;
  platform::GameObject* content = nullptr;
  TabGroup* tabGroup = nullptr;  // set by the group

  // The group's colours (white without a group).
  platform::Color activeColor() const;
  platform::Color inactiveColor() const;

  void Select();
  void Deselect();
  // Runs `onTabSelected(this)` on each press of the tab's button; 0 without a button.
  platform::EventToken Subscribe(std::function<void(Tab*)> onTabSelected);
  void Unsubscribe(platform::EventToken token);

  // Finds the text, image and button not set yet (Awake; the group calls it too, since a tab
  // enabled below its group wakes after the group's first enable).
  void LookUpParts();

  void Awake() override;
};
