#pragma once
// Velmo::SwitchLogVisibility: one of the console's three filter buttons (0 logs, 1 warnings,
// 2 errors). Off, it fades to 0.12 and the console hides the rows of its types.
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class CanvasGroup;
class Image;
}  // namespace platform

namespace Velmo {

class Console;

class SwitchLogVisibility : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kOffAlpha = 0.12f;

  Console* console = nullptr;  // null: the console instance
  platform::CanvasGroup* group = nullptr;
  platform::Image* face = nullptr;  // tinted active / disabled when set
  bool active = true;
  platform::Color disableColor{0.2f, 0.2f, 0.2f, 1};
  platform::Color activeColor{0.27f, 0.27f, 0.27f, 1};

  // Flips the filter `index` (0 logs, 1 warnings, 2 errors) and the rows of its types.
  void Switch(int index);
};

}  // namespace Velmo
