#pragma once
// BooleanUI: the toggle of a bool field row. The dot sits right and lit for true, left and grey
// for false; a press flips it and raises onSwitch.
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace platform {
class RectTransform;
class Image;
}  // namespace platform

namespace Velmo {

class BooleanUI : public platform::Behaviour {
 public:
  static constexpr platform::Color kOnColor{1, 0.75f, 0.35f, 1};
  static constexpr platform::Color kOffColor{0.5f, 0.5f, 0.5f, 1};
  static constexpr float kOnX = 25, kOffX = -25;
  static constexpr float kMoveTime = 0.1f;  // unscaled: the panel works while the game is paused

  platform::RectTransform* dotPosition = nullptr;
  platform::Image* dotColor = nullptr;
  platform::Event<BooleanUI&> onSwitch;
  bool boolState = false;

  // Places the dot at once, raising nothing.
  void Init(bool value);
  // Moves the dot in kMoveTime, raising nothing.
  void SetBoolean(bool value);
  // Flips the state, then raises onSwitch.
  void SwitchBool();
};

}  // namespace Velmo
