/*
 * Keeps the state in boolState and makes the dot follow it, at once through Init or by a short
 * tween through SetBoolean.
 */
#include "devtools/panels/boolean_ui.h"

#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

namespace Velmo {

void BooleanUI::Init(bool value) {
  boolState = value;
  if (dotPosition) {
    // A tween left running would go on moving the dot away from the place set here.
    platform::DOKill(dotPosition);
    platform::Vector2 p = dotPosition->anchoredPosition();
    dotPosition->SetAnchoredPosition({value ? kOnX : kOffX, p.y});
  }
  if (dotColor) {
    platform::DOKill(dotColor);
    dotColor->SetColor(value ? kOnColor : kOffColor);
  }
}

void BooleanUI::SetBoolean(bool value) {
  boolState = value;
  if (dotPosition) {
    platform::DOKill(dotPosition);
    platform::DOAnchorPosX(dotPosition, value ? kOnX : kOffX, kMoveTime).SetUpdate(true);
  }
  if (dotColor) {
    platform::DOKill(dotColor);
    platform::DOColor(dotColor, value ? kOnColor : kOffColor, kMoveTime).SetUpdate(true);
  }
}

void BooleanUI::SwitchBool() {
  // The state changes before the event, so listeners reading boolState get the new value.
  SetBoolean(!boolState);
  onSwitch.Invoke(*this);
}

}  // namespace Velmo
