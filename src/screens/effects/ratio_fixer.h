#pragma once
// AspectRatioFixer: fits the camera to the screen's shape. FitToWidth (on creation) sizes the view
// so that a fixed width of the field shows whatever the aspect; LetterBox instead keeps an 18 : 37
// picture and leaves bars on the longer side.
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Camera;
}

class AspectRatioFixer : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kFitHalfWidth = 2.5f;        // world units shown left and right of the centre
  static constexpr float kTargetAspect = 0.4864865f;  // 18 : 37
  platform::Camera* camera = nullptr;                 // when null, the one on this object, else the main camera

  // Half the view height for a screen of `width` × `height` pixels.
  static float FitToWidthSize(float width, float height);
  // The viewport rectangle that shows the 18 : 37 picture on a `width` × `height` screen.
  static platform::Rect LetterBoxRect(float width, float height);

  void FitToWidth();
  void LetterBox();

  void Awake() override;

 private:
  platform::Camera* TargetCamera();
};
