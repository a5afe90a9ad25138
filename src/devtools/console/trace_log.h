#pragma once
// Velmo::TraceLog: the overlay that shows one message's stack trace over the console. It fades
// and scales on real time, so it works while the game is paused.
#include <string>

#include "toolkit/cached_references.h"

namespace platform {
class CanvasGroup;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace platform

namespace Velmo {

class TraceLog : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr const char* kUnavailable =
      "The stack trace is unavailable: traces are only recorded in a development build.";
  static constexpr float kBackgroundAlpha = 0.6f;
  static constexpr float kShowTime = 0.2f;
  static constexpr float kHideTime = 0.08f;

  platform::Text* text = nullptr;
  platform::ScrollRect* scrollRect = nullptr;
  platform::RectTransform* main = nullptr;      // the panel that scales in
  platform::CanvasGroup* background = nullptr;  // the dimming backdrop that fades

  // Shows the overlay with `trace` (the unavailable sentence for an empty one).
  void ShowTraceLog(const std::string& trace);
  void HideTraceLog();
};

}  // namespace Velmo
