#include "devtools/console/log_element.h"

#include <algorithm>

#include "devtools/console/console.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/text.h"

namespace Velmo {

void LogElement::InitializeLog(const std::string& log, bool applyBackground, const std::string& stacktrace,
                               platform::LogType type) {
  trace = stacktrace;
  logType = type;
  striped_ = applyBackground;
  if (text) text->SetText(log);
  if (background) background->SetColor(applyBackground ? kStripeColor : kPlainColor);
  if (image) {
    std::shared_ptr<platform::Sprite> icon;
    platform::Color tint;
    switch (Console::FilterIndexOf(type)) {
      case 0:
        icon = logSprite, tint = kLogTint;
        break;
      case 1:
        icon = warningSprite, tint = kWarningTint;
        break;
      default:
        icon = errorSprite, tint = kErrorTint;
        break;
    }
    image->sprite = icon;
    // The icon art carries its own colour; the plain square stand-in carries the type's.
    image->SetColor(icon ? platform::Color::white() : tint);
  }
  // The row grows with a long message (its text wraps at the row's width).
  if (layoutElement && text)
    layoutElement->preferredHeight = std::max(kMinHeight, text->preferredHeight() + 2 * kPadding);
  if (!console) console = gameObject()->GetComponentInParent<Console>(true);
}

void LogElement::ShowTrace() {
  Console* owner = console ? console : Console::instance;
  if (owner) owner->ShowTrace(trace);
}

}  // namespace Velmo
