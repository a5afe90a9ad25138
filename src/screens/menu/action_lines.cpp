/*
 * Launches a ring of line images outwards and reuses them: the first Play builds them from
 * lineCount and lineSize, later calls only reset and relaunch them, so changing those two
 * afterwards has no effect. No playing flag is kept; IsPlaying reads the alpha that the fade
 * brings to 0.
 */
#include "screens/menu/action_lines.h"

#include <cmath>

#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

void ActionLines::Play() {
  if (lines_.empty()) {
    for (int i = 0; i < lineCount; ++i) {
      GameObject* go = GameObject::CreateWith<RectTransform>("Line", transform());
      auto* rt = static_cast<RectTransform*>(go->transform());
      rt->SetPivot({0.5f, 0});
      // Uneven lengths read as motion rather than a clock face.
      rt->SetSizeDelta({lineSize.x, lineSize.y * (i % 3 == 0 ? 1.0f : i % 3 == 1 ? 0.7f : 0.85f)});
      auto* image = go->AddComponent<Image>();
      image->sprite = Sprite::White();
      image->raycastTarget = false;
      lines_.push_back(image);
    }
  }
  const float turn = 6.2831853f / static_cast<float>(lines_.size());
  for (size_t i = 0; i < lines_.size(); ++i) {
    Image* line = lines_[i];
    RectTransform* rt = line->rectTransform();
    // Tweens of an earlier burst would go on writing position and alpha over the reset below.
    DOKill(rt);
    DOKill(line);
    const float angle = turn * (static_cast<float>(i) + 0.5f * static_cast<float>(i % 2));
    const Vector2 dir{-std::sin(angle), std::cos(angle)};
    rt->SetLocalEulerAngles({0, 0, angle * 57.29578f});
    rt->SetAnchoredPosition(dir * innerRadius);
    line->SetColor(color);
    line->gameObject()->SetActive(true);
    DOAnchorPos(rt, dir * outerRadius, duration).SetEase(Ease::OutQuad);
    DOFade(line, 0, duration).SetEase(Ease::InQuad);
  }
}

bool ActionLines::IsPlaying() const {
  for (const Image* line : lines_)
    if (line->color().a > 0.001f) return true;
  return false;
}
