#pragma once
// Renderer: the backend that turns a DrawList into pixels. The SDL backend (sdl_renderer.cpp)
// draws into the window; the null backend (null_renderer.cpp) draws nothing and keeps the
// last list so that headless runs and tests can read what would have been drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class DrawList;

struct Image8 {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first, 4 bytes a pixel
  Color PixelAt(int x, int yFromTop) const;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(const DrawList& list, Color clearColor) = 0;
  // The last rendered frame; false for backends that draw nothing.
  virtual bool ReadPixels(Image8& out) = 0;

  // The backend in use; a null renderer until a driver installs another. Not owned.
  static Renderer& Current();
  static void SetCurrent(Renderer* renderer);  // nullptr restores the null renderer
};

// Writes a PNG; logs an error naming the file and returns false on failure.
bool SavePng(const Image8& image, const std::string& file);

}  // namespace platform
