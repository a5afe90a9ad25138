#pragma once
// Canvas: the root of a screen-space interface. Its RectTransform spans the screen in canvas units
// (Screen size / scaleFactor) and is scaled by scaleFactor, so one world unit below it is one screen
// pixel (origin bottom left, y up) while the layout is authored for the reference resolution.
//
// Scale: scaleWithScreenSize blends the width and height ratios to the reference resolution
// logarithmically: scale = 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight). With
// scaleWithScreenSize off the scale is 1 (one canvas unit is one pixel).
//
// Only the screen-space overlay is implemented: the other kinds exist so that code can name them
// (and refuse them); they are laid out, drawn and hit-tested like an overlay. Canvases draw and
// receive the pointer by sortingOrder (higher on top; equal orders in creation order). A Canvas
// below another Canvas is part of the outer one.
//
// The canvas's GameObject must be created with GameObject::CreateWith<RectTransform>.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace platform {

class RectTransform;

class Canvas : public Behaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  static std::string_view RenderModeName(RenderMode mode);

  // A new root object with a RectTransform and a Canvas.
  static Canvas* Create(std::string name = "Canvas", int sortingOrder = 0);

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool scaleWithScreenSize = true;
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height

  float scaleFactor() const;
  // The screen area the canvas covers, in pixels.
  Rect pixelRect() const;
  RectTransform* rectTransform() const;
  // No Canvas above it in the hierarchy.
  bool isRootCanvas() const;

  // Fits the root rect to the current screen size and scale (done every frame before input,
  // layout and drawing; call it after changing Screen or the scale settings mid-frame).
  void UpdateRootRect();
  // The enabled, live root canvases, bottom first, into `out` (cleared first). Per-frame callers
  // keep their own buffer so that a warm frame allocates nothing.
  static void SortedRootCanvases(std::vector<Canvas*>& out);
  static std::vector<Canvas*> SortedRootCanvases();
  // UpdateRootRect on every enabled root canvas.
  static void RefreshAll();
  // The scale factor of the given screen size with the default settings.
  static float ScaleFor(float width, float height, Vector2 reference = {1080, 1920}, float match = 0.5f);

  ~Canvas() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnAttached() override;
};

}  // namespace platform
