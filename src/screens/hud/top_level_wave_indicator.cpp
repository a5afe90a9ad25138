/*
 * Fades a whole indicator through one canvas group and, in the wave variant, shows a number and
 * tweens a fill bar. Show and Hide both stop the running fade and set their own starting opacity,
 * so the latest call wins.
 */
#include "screens/hud/top_level_wave_indicator.h"

#include <string>

#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

void TopLevelWaveIndicator::Awake() { Group(); }

platform::CanvasGroup* TopLevelWaveIndicator::Group() {
  if (!canvasGroup) canvasGroup = gameObject()->GetComponent<platform::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<platform::CanvasGroup>();
  return canvasGroup;
}

void TopLevelWaveIndicator::Show(float duration, float delay) {
  platform::CanvasGroup* group = Group();
  platform::DOKill(group);
  group->SetAlpha(0);
  platform::DOFade(group, 1, duration).SetDelay(delay);
}

void TopLevelWaveIndicator::Hide(float duration, float delay) {
  platform::CanvasGroup* group = Group();
  platform::DOKill(group);
  // Applied before the delay starts, so even a hidden indicator is fully visible until the fade
  // begins.
  group->SetAlpha(1);
  platform::DOFade(group, 0, duration).SetDelay(delay);
}

void EnemyWaveIndicator::Initialize(int index) {
  if (waveNumber) waveNumber->SetText(std::to_string(index));
}

void EnemyWaveIndicator::SetProgress(float progress) {
  if (!fill) return;
  // Two fill tweens at once would pull the bar towards different amounts.
  platform::DOKill(fill);
  platform::DOFillAmount(fill, progress, 0.4f);
}
