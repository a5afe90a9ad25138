#pragma once
// Velmo::ErrorNotification: a banner under the top edge that leads to the console. Clicking it
// opens the debug panel on the console; it hides itself when the console is opened.
#include <string>

#include "platform/core/event.h"
#include "toolkit/cached_references.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace Velmo {

class VelmoDebugger;

class ErrorNotification : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kShownY = -80;
  static constexpr float kHideTime = 0.12f;  // real time

  VelmoDebugger* velmoDebugger = nullptr;
  platform::RectTransform* container = nullptr;  // anchored at the top edge, pivot at its top
  platform::Text* text = nullptr;

  // Kept for callers; errors are read in the console itself, so this shows nothing.
  void ShowError(const std::string& errorTxt);
  // Hides the banner, brings the panel into view and opens the console.
  void ClickError();
  // Slides the banner out above the top edge.
  void HideError();
  // Where the banner rests out of view: its own height above its anchor.
  float HiddenY() const;

  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool placed_ = false;
  VelmoDebugger* subscribedTo_ = nullptr;
  platform::EventToken consoleOpenedToken_ = 0;
};

}  // namespace Velmo
