/*
 * Turns pointer events and interactability into a tint on the target graphic and into onClick
 * calls. Pointer down and up only record held_; state() derives the current state from it and from
 * the CanvasGroups above, and ApplyTint writes the matching colour. Clicks go through Press, which
 * code can also call directly.
 */
#include "platform/ui/button.h"

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
  held_ = false;
  // Written directly because ApplyTint would pick disabledColor for a non-interactable button.
  if (Graphic* g = targetGraphic.Get()) g->SetTint(colors.normalColor * colors.colorMultiplier);
}

void Button::SetInteractable(bool value) {
  interactable_ = value;
  if (!value) held_ = false;
  ApplyTint();
}

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(transform()); }

Button::State Button::state() const {
  if (!IsInteractable()) return State::Disabled;
  if (held_) return State::Pressed;
  return State::Normal;
}

void Button::ApplyTint() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // a graphic added after the button
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (state()) {
    case State::Normal:
      c = colors.normalColor;
      break;
    case State::Highlighted:
      c = colors.highlightedColor;
      break;
    case State::Pressed:
      c = colors.pressedColor;
      break;
    case State::Disabled:
      c = colors.disabledColor;
      break;
  }
  g->SetTint(c * colors.colorMultiplier);
}

// Polled each frame, since a CanvasGroup above can change its public fields without telling the
// button.
void Button::Update() { ApplyTint(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  held_ = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
  held_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace platform
