#include "devtools/console/error_notification.h"

#include "devtools/panels/velmo_debugger.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

namespace Velmo {

void ErrorNotification::ShowError(const std::string&) {}

void ErrorNotification::OnEnable() {
  if (!placed_ && container) {
    placed_ = true;
    // Nothing shows the banner, so it starts out of view rather than as an empty strip.
    container->SetAnchoredPosition({container->anchoredPosition().x, HiddenY()});
  }
  if (!subscribedTo_ && velmoDebugger) {
    subscribedTo_ = velmoDebugger;
    consoleOpenedToken_ = velmoDebugger->consoleOpened.Subscribe([this] { HideError(); });
  }
}

void ErrorNotification::OnDestroy() {
  // The panel may already be gone (the banner lives under it): only a live one is told.
  if (subscribedTo_ && VelmoDebugger::instance == subscribedTo_)
    subscribedTo_->consoleOpened.Unsubscribe(consoleOpenedToken_);
  subscribedTo_ = nullptr;
}

float ErrorNotification::HiddenY() const { return container ? container->rect().height : 0.0f; }

void ErrorNotification::HideError() {
  if (!container) return;
  platform::DOKill(container);
  platform::DOAnchorPosY(container, HiddenY(), kHideTime).SetUpdate(true);
}

void ErrorNotification::ClickError() {
  HideError();
  if (!velmoDebugger) return;
  velmoDebugger->ShowDebugger();
  velmoDebugger->SetActiveWindow(0);
}

}  // namespace Velmo
