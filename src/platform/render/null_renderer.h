#pragma once
// NullRenderer: the headless backend. Draws nothing; remembers how much the last frame held so
// that headless runs and tests can check that a frame was built.
#include "platform/render/renderer.h"

namespace platform {

class NullRenderer final : public Renderer {
 public:
  void Render(const DrawList& list, Color clearColor) override;
  bool ReadPixels(Image8& out) override { return false; }

  int lastCommandCount() const { return lastCommandCount_; }
  Color lastClearColor() const { return lastClearColor_; }
  int64_t framesRendered() const { return framesRendered_; }

 private:
  int lastCommandCount_ = 0;
  Color lastClearColor_ = Color::black();
  int64_t framesRendered_ = 0;
};

}  // namespace platform
