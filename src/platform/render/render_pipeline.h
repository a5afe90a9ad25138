#pragma once
// RenderPipeline: builds the frame's DrawList. Passes run in ascending order: the world pass
// (order 0: every enabled SpriteRenderer, ParticleSystem and TrailRenderer seen by the main
// camera, sorted by sorting order, ties in creation order) then the UI pass (order 100: each
// Canvas in sort order, its elements in hierarchy order). Other modules add passes; render
// never includes them.
#include <functional>

#include "platform/core/math.h"

namespace platform {

class DrawList;

class RenderPipeline {
 public:
  using Pass = std::function<void(DrawList&)>;
  static int AddPass(int order, Pass pass);  // returns a token
  static void RemovePass(int token);

  // Clears `list` and runs every pass into it.
  static void BuildFrame(DrawList& list);
  // Builds the frame and hands it to Renderer::Current() with the main camera's background.
  static void RenderFrame();
  static const DrawList& lastFrame();
};

}  // namespace platform
