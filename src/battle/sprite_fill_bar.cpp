#include "battle/sprite_fill_bar.h"

#include <algorithm>

void SpriteFillBar::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  if (platform::Transform* t = fill.Get()) {
    platform::Vector3 s = t->localScale();
    s.x = fillAmount_ * width;
    t->SetLocalScale(s);
    platform::Vector3 p = t->localPosition();
    p.x = -width * 0.5f * (1 - fillAmount_);
    t->SetLocalPosition(p);
  }
}
