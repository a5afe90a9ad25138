/*
 * Flips one filter's state, repaints its button and then passes the new state to the console,
 * first as the filter setting and then for the rows.
 */
#include "devtools/console/switch_log_visibility.h"

#include "devtools/console/console.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace Velmo {

void SwitchLogVisibility::Switch(int index) {
  active = !active;
  if (group) group->alpha = active ? 1.0f : kOffAlpha;
  if (face) face->SetColor(active ? activeColor : disableColor);
  Console* target = console ? console : Console::instance;
  // The button has already changed by now, so without a console only its look and `active` flip.
  if (!target) return;
  target->SetFilter(index, active);
  target->SwitchElementsVisibility(index, active);
}

}  // namespace Velmo
