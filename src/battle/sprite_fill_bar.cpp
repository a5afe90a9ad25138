#include "battle/sprite_fill_bar.h"

#include <algorithm>

#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

void SpriteFillBar::SetFillAmount(float amount) {
  // NaN counts as empty rather than spreading into the transform.
  fillAmount_ = amount >= 0 ? std::min(amount, 1.0f) : 0.0f;
  platform::Transform* t = fill.Get();
  if (!t) return;
  // The fill's picture may be any width: scale it so that it is drawn fillAmount × width long.
  float unit = 1;
  if (auto* renderer = t->gameObject()->GetComponent<platform::SpriteRenderer>(); renderer && renderer->sprite) {
    const float drawn = renderer->sprite->worldSize().x;
    if (drawn > 0) unit = drawn;
  }
  platform::Vector3 s = t->localScale();
  s.x = fillAmount_ * width / unit;
  t->SetLocalScale(s);
  platform::Vector3 p = t->localPosition();
  p.x = -width * 0.5f * (1 - fillAmount_);
  t->SetLocalPosition(p);
}
