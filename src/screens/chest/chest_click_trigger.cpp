/*
 * Passes a pointer press on to the listeners of pointerDown.
 */
#include "screens/chest/chest_click_trigger.h"

#include "platform/ui/pointer_event_data.h"

void ChestClickTrigger::OnPointerDown(platform::PointerEventData&) { pointerDown.Invoke(); }
