/*
 * Opens and closes a settings canvas by scaling its panel and fading the dim behind it. Show
 * enables the canvas before animating; Hide leaves it enabled until the fade completes. Each kills
 * the running tweens first, so either may interrupt the other.
 */
#include "screens/menu/settings.h"

#include "platform/core/game_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

using platform::Ease;

void Settings::Awake() {
  instance = this;
  if (!canvas) canvas = GetComponent<platform::Canvas>();
  if (canvas) canvas->SetEnabled(false);
  // Shrinks the panel to nothing, so that the first Show has something to grow from; the canvas is
  // already off.
  Hide();
}

void Settings::OnDestroy() {
  // A newer Settings may have registered itself meanwhile, and its pointer must survive.
  if (instance == this) instance = nullptr;
}

void Settings::Show() {
  if (canvas) canvas->SetEnabled(true);
  if (panel) {
    platform::DOKill(panel->transform());
    platform::DOScale(panel->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
  }
  FadeBackground(kShownDim, false);
}

void Settings::Hide() {
  if (panel) {
    platform::DOKill(panel->transform());
    platform::DOScale(panel->transform(), 0.0f, 0.1f).SetUpdate(true);
  }
  FadeBackground(kHiddenDim, true);
}

void Settings::FadeBackground(platform::Color target, bool hideAtEnd) {
  platform::Canvas* drawn = canvas;
  // With no dim there is no fade to wait for, so the canvas goes off at once.
  if (!background) {
    if (hideAtEnd && drawn) drawn->SetEnabled(false);
    return;
  }
  platform::Image* image = background;
  // A Show cut short by a Hide (or the other way round) must not finish the old fade.
  platform::DOKill(image);
  platform::Tween& fade = platform::Tweens::To(0.0f, 1.0f, 0.2f,
                                               [image, target](float t) {
                                                 image->SetColor(platform::Color::Lerp(image->color(), target, t));
                                               })
                              .SetTarget(image)
                              .SetUpdate(true);
  if (hideAtEnd && drawn) fade.OnComplete([drawn] { drawn->SetEnabled(false); });
}
