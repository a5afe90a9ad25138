#pragma once
// WorldRenderer: the base of what the world pass draws (SpriteRenderer, ParticleSystem,
// TrailRenderer). A renderer is registered while it is enabled on an active object (OnEnable /
// OnDisable), so the pass never walks the scenes. Subclasses that override OnEnable or OnDisable
// call these first.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace platform {

class Camera;
class DrawList;

// How world units map to screen pixels for one camera this frame.
struct WorldView {
  Vector2 cameraPosition;
  float pixelsPerUnit = 1;
  Vector2 screenCenter;  // the camera's centre on the screen, pixels
  Rect pixelRect;        // the camera's screen rectangle
  Vector2 ToScreen(Vector2 world) const { return screenCenter + (world - cameraPosition) * pixelsPerUnit; }
  // False when a circle of `radius` pixels around `screen` misses the camera's rectangle.
  bool Visible(Vector2 screen, float radius) const {
    return screen.x + radius >= pixelRect.x && screen.x - radius <= pixelRect.xMax() &&
           screen.y + radius >= pixelRect.y && screen.y - radius <= pixelRect.yMax();
  }
  static WorldView Of(const Camera& camera);
};

class WorldRenderer : public Behaviour {
 public:
  ~WorldRenderer() override;

  int sortingOrder = 0;  // higher draws later (on top); ties in creation order

  void OnEnable() override;
  void OnDisable() override;

  // Adds this renderer's drawing for the frame; positions through `view`.
  virtual void Draw(DrawList& list, const WorldView& view) const = 0;

  // The registered renderers, in no particular order.
  static const std::vector<WorldRenderer*>& Registered();
  // The world pass: every registered renderer through Camera::main() in sorting order; nothing
  // without a camera. Clipped to the camera's rectangle when it does not cover the screen.
  static void DrawWorld(DrawList& list);

 private:
  int registryIndex_ = -1;
};

}  // namespace platform
