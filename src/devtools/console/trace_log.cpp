/*
 * Opens and closes the trace overlay by tweening the backdrop's alpha and the panel's scale. Both
 * directions kill the running tweens first, since a hide left running would shrink the panel
 * against a new show and switch the overlay off at its end.
 */
#include "devtools/console/trace_log.h"

#include "platform/core/game_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

namespace Velmo {

void TraceLog::ShowTraceLog(const std::string& trace) {
  // Read before SetActive changes it. An overlay that is already visible, even halfway through
  // closing, animates on from its present alpha and scale instead of jumping to zero.
  const bool wasHidden = !gameObject()->activeSelf();
  gameObject()->SetActive(true);
  if (text) text->SetText(trace.empty() ? std::string(kUnavailable) : trace);
  // Real time throughout: the overlay is used while the game is paused.
  if (background) {
    platform::DOKill(background);
    if (wasHidden) background->alpha = 0;
    platform::DOFade(background, kBackgroundAlpha, kShowTime).SetUpdate(true);
  }
  if (main) {
    platform::DOKill(main);
    if (wasHidden) main->SetLocalScale({0, 0, 1});
    platform::ScrollRect* scroll = scrollRect;
    // Position 1 is the top of the trace; it is set once the panel has reached full size.
    platform::DOScale(main, 1.0f, kShowTime).SetEase(platform::Ease::OutBack).SetUpdate(true).OnComplete([scroll] {
      if (scroll) scroll->SetVerticalNormalizedPosition(1);
    });
  } else if (scrollRect) {
    scrollRect->SetVerticalNormalizedPosition(1);
  }
}

void TraceLog::HideTraceLog() {
  if (background) {
    platform::DOKill(background);
    platform::DOFade(background, 0, kHideTime).SetUpdate(true);
  }
  if (!main) {
    gameObject()->SetActive(false);
    return;
  }
  platform::DOKill(main);
  // The object stays active until the panel has shrunk, as deactivating it at once would cut the
  // animation off.
  platform::GameObject* overlay = gameObject();
  platform::DOScale(main, 0.0f, kHideTime).SetUpdate(true).OnComplete([overlay] { overlay->SetActive(false); });
}

}  // namespace Velmo
