/*
 * Gives a bottom bar button its selected, unselected and locked looks. Selection swaps the
 * background and starts separate tweens for the icon and the layout width, each stopping its
 * predecessor so quick switching continues from the current state. Locking goes through
 * EnableInteraction and leaves the selection look alone.
 */
#include "screens/menu/bottom_bar_button.h"

#include "platform/core/game_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"

using platform::Ease;

void BottomBarButton::OnEnable() {
  // The lookups precede the base class's enable, so anything it triggers on this button finds them
  // done.
  if (!layoutElement) layoutElement = GetComponent<platform::LayoutElement>();
  if (!button) button = GetComponent<platform::Button>();
  UnlockableFeature::OnEnable();
}

void BottomBarButton::SetSelected() {
  if (background && selectedSprite) background->sprite = selectedSprite;
  TweenWidth(kSelectedWidth);
  if (icon) {
    // Stops the move and scale still running from the last change, which would otherwise pull the
    // icon towards the old target.
    platform::DOKill(icon);
    platform::DOLocalMoveY(icon, kSelectedIconY, kSelectSeconds).SetEase(Ease::OutBack);
    platform::DOScale(icon, kSelectedIconScale, kSelectSeconds).SetEase(Ease::OutBack);
  }
  OnSelected.Invoke();
}

void BottomBarButton::SetUnselected() {
  if (background && unselectedSprite) background->sprite = unselectedSprite;
  TweenWidth(kUnselectedWidth);
  if (icon) {
    platform::DOKill(icon);
    platform::DOLocalMoveY(icon, kUnselectedIconY, kUnselectSeconds);
    platform::DOScale(icon, 1.0f, kUnselectSeconds);
  }
}

void BottomBarButton::TweenWidth(float to) {
  if (!layoutElement) layoutElement = GetComponent<platform::LayoutElement>();
  if (!layoutElement) return;
  widthTween_.Kill();
  platform::LayoutElement* element = layoutElement;
  // A width never set reads as the unselected one, so the first selection still widens.
  const float from = element->preferredWidth < 0 ? kUnselectedWidth : element->preferredWidth;
  // Checked after the kill, so a tween heading elsewhere is stopped even when the width already
  // matches.
  if (from == to) return;
  // The tween runs a 0 to 1 share that is mapped onto the widths: from 200 to 300, an eased share
  // of 0.25 gives 225.
  widthTween_ = platform::Tweens::To(0.0f, 1.0f, kWidthSeconds,
                                     [element, from, to](float t) { element->preferredWidth = from + (to - from) * t; })
                    .SetEase(Ease::InOutQuad)
                    .SetTarget(element)
                    .handle();
}

void BottomBarButton::EnableInteraction(bool value) {
  if (button) button->SetInteractable(value);
  if (lockImage) lockImage->SetActive(!value);
  if (label) label->SetActive(value);
  // The badge is hidden by alpha, so its object stays active, unlike the lock and label.
  if (notification) notification->SetAlpha(value ? 1.0f : 0.0f);
}

void BottomBarButton::ActivateForNow() {
  // Looked up here too, so the call works before OnEnable has run.
  if (!button) button = GetComponent<platform::Button>();
  EnableInteraction(true);
}

void BottomBarButton::DeactivateForNow() {
  if (!button) button = GetComponent<platform::Button>();
  EnableInteraction(false);
}
