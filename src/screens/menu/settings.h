#pragma once
// Settings: the menu's second settings canvas. Hidden (not drawn) from creation; Show pops the
// panel in over a fading dim, Hide pops it out and stops drawing the canvas once the dim is gone.
// The animations run on real time.
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Canvas;
class Image;
}  // namespace platform

class Settings : public com::Velmo::Tools::CachedReferences {
 public:
  static inline Settings* instance = nullptr;
  static constexpr platform::Color kShownDim{0, 0, 0, 0.8f};
  static constexpr platform::Color kHiddenDim{0, 0, 0, 0};

  platform::Canvas* canvas = nullptr;  // looked up on creation
  platform::Image* background = nullptr;
  platform::GameObject* panel = nullptr;

  void Show();
  void Hide();

  void Awake() override;
  void OnDestroy() override;

 private:
  // Each update moves the colour from where it is towards `target` by the eased fraction.
  void FadeBackground(platform::Color target, bool hideAtEnd);
};
