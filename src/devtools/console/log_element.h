#pragma once
// Velmo::LogElement: one row of the console: the type icon, the message with its source location,
// the stripe and the stored trace that the row's button opens.
#include <memory>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class LayoutElement;
class LayoutGroup;
class Sprite;
class Text;
}  // namespace platform

namespace Velmo {

class Console;

class LogElement : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr platform::Color kStripeColor{0.13f, 0.13f, 0.13f, 1};
  static constexpr platform::Color kPlainColor{0, 0, 0, 0};
  // Icon tints where the icon art cannot be drawn (headless): grey logs, amber warnings, red errors.
  static constexpr platform::Color kLogTint{0.75f, 0.77f, 0.8f, 1};
  static constexpr platform::Color kWarningTint{1, 0.75f, 0.2f, 1};
  static constexpr platform::Color kErrorTint{0.95f, 0.3f, 0.3f, 1};
  static constexpr float kMinHeight = 64;
  static constexpr float kPadding = 16;  // above and below the text

  platform::Text* text = nullptr;
  platform::Image* image = nullptr;       // the type icon
  platform::Image* background = nullptr;  // the stripe
  platform::LayoutGroup* layoutGroup = nullptr;
  platform::LayoutElement* layoutElement = nullptr;  // the row's height in the list
  std::shared_ptr<platform::Sprite> logSprite, warningSprite, errorSprite;
  platform::LogType logType = platform::LogType::Log;
  Console* console = nullptr;
  std::string trace;

  void InitializeLog(const std::string& log, bool applyBackground, const std::string& stacktrace,
                     platform::LogType type);
  // Opens this row's trace in the console's overlay.
  void ShowTrace();

  bool striped() const { return striped_; }

 private:
  bool striped_ = false;
};

}  // namespace Velmo
