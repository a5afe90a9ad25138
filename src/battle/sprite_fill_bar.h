#pragma once
// SpriteFillBar: a world-space bar (an enemy's health) drawn by a background sprite and a fill
// sprite. The fill is a child drawn fillAmount × width long (whatever its picture's own width),
// anchored at its left edge, so the bar empties towards the left.
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace platform {
class SpriteRenderer;
}

class SpriteFillBar : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> fill;  // the fill's transform, centred on the bar at full fill
  float width = 0.8f;                       // world units of a full bar

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (NaN: 0).
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};
