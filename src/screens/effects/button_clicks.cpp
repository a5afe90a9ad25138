#include "screens/effects/button_clicks.h"

// STUB: the effects work fills these in.
void ButtonClicks::PlayButtonPressedSound() {}
void ButtonClicks::Awake() { instance = this; }
void ButtonClicks::OnEnable() {}
void ButtonClicks::OnDestroy() {
  if (instance == this) instance = nullptr;
}
