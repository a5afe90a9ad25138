/*
 * Computes a view size or a viewport from the screen's pixel size and writes it to the camera; the
 * static methods hold the arithmetic and need no camera.
 */
#include "screens/effects/ratio_fixer.h"

#include "platform/app/screen.h"
#include "platform/render/camera.h"

float AspectRatioFixer::FitToWidthSize(float width, float height) {
  if (!(width > 0) || !(height > 0)) return kFitHalfWidth;  // no surface yet: keep a square view
  // Half the height times the aspect gives back 2.5: at 1080 × 1920 the size is about 4.44.
  return kFitHalfWidth / (width / height);
}

platform::Rect AspectRatioFixer::LetterBoxRect(float width, float height) {
  if (!(width > 0) || !(height > 0)) return {0, 0, 1, 1};
  // At 1080 × 2400 this is 0.925, which leaves bars of 0.0375 of the height above and below.
  const float x = (width / height) / kTargetAspect;
  if (x < 1) return {0, (1 - x) / 2, 1, x};  // taller than the picture: bars above and below
  const float w = 1 / x;
  return {(1 - w) / 2, 0, w, 1};  // wider: bars left and right
}

platform::Camera* AspectRatioFixer::TargetCamera() {
  if (!camera) camera = GetComponent<platform::Camera>();
  // The main camera is not stored, so it is looked up anew on each call.
  return camera ? camera : platform::Camera::main();
}

void AspectRatioFixer::Awake() { FitToWidth(); }

void AspectRatioFixer::FitToWidth() {
  if (platform::Camera* c = TargetCamera())
    c->orthographicSize =
        FitToWidthSize(static_cast<float>(platform::Screen::width), static_cast<float>(platform::Screen::height));
}

void AspectRatioFixer::LetterBox() {
  if (platform::Camera* c = TargetCamera())
    c->rect = LetterBoxRect(static_cast<float>(platform::Screen::width), static_cast<float>(platform::Screen::height));
}
