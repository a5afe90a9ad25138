/*
 * Switches one tab header and its content on or off and forwards button presses to whoever
 * subscribed. The colours are read from the group at each call, so a changed group colour shows at
 * the next Select or Deselect.
 */
#include "screens/menu/tab.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "screens/menu/tab_group.h"

platform::Color Tab::activeColor() const { return tabGroup ? tabGroup->tabActive : platform::Color::white(); }
platform::Color Tab::inactiveColor() const { return tabGroup ? tabGroup->tabIdle : platform::Color::white(); }

void Tab::Awake() { LookUpParts(); }

void Tab::LookUpParts() {
  // Parts already assigned are kept, so repeated calls are harmless. The text may sit on a child,
  // but the image and button must be on the tab's own object.
  if (!tabText) tabText = GetComponentInChildren<platform::Text>(true);
  if (!tabImage) tabImage = GetComponent<platform::Image>();
  if (!tabButton) tabButton = GetComponent<platform::Button>();
}

void Tab::Select() {
  if (tabImage) tabImage->SetColor(activeColor());
  if (!content) return;
  content->SetActive(true);
  for (platform::ScrollRect* scroll : content->GetComponentsInChildren<platform::ScrollRect>(true))
    scroll->SetVerticalNormalizedPosition(1);
}

void Tab::Deselect() {
  if (tabImage) tabImage->SetColor(inactiveColor());
  if (content) content->SetActive(false);
}

platform::EventToken Tab::Subscribe(std::function<void(Tab*)> onTabSelected) {
  if (!tabButton) return 0;
  // The listener holds a raw `this`, so it must be removed with the returned token before the tab
  // goes away.
  return tabButton->onClick.AddListener([this, f = std::move(onTabSelected)] { f(this); });
}

void Tab::Unsubscribe(platform::EventToken token) {
  if (tabButton) tabButton->onClick.RemoveListener(token);
}
