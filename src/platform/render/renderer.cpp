/*
 * Holds the process-wide choice of render backend and the helpers for images read back from one.
 * Code that draws asks for the current backend, which falls back to a null renderer when none is
 * installed, and a picture filled by ReadPixels can be sampled by pixel or saved as a PNG.
 */
#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "platform/core/debug.h"
#include "platform/render/null_renderer.h"

namespace platform {
namespace {

// Created on first use and not deleted, so the reference Current() returns stays valid through
// static destruction.
NullRenderer& Null() {
  static auto* null = new NullRenderer();
  return *null;
}
Renderer* g_current = nullptr;

}  // namespace

Color Image8::PixelAt(int x, int yFromTop) const {
  if (x < 0 || yFromTop < 0 || x >= width || yFromTop >= height ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return Color::clear();
  // Rows are packed with no padding: in an image 10 pixels wide, pixel (3, 2) starts at byte (2 *
  // 10 + 3) * 4 = 92.
  const uint8_t* p = &rgba[(static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Renderer& Renderer::Current() { return g_current ? *g_current : Null(); }
void Renderer::SetCurrent(Renderer* renderer) { g_current = renderer; }

bool SavePng(const Image8& image, const std::string& file) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    Debug::LogError("SavePng " + file + ": the image is empty or its pixels are missing");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Debug::LogError("SavePng " + file + ": " + SDL_GetError());
    return false;
  }
  // Written beside the target and renamed over it, so a failed write never leaves half a file.
  std::string temp = file + ".part";
  bool ok = IMG_SavePNG(surface, temp.c_str()) == 0;
  // The message is copied before the cleanup calls below, which may replace the library's last
  // error.
  std::string error = ok ? "" : IMG_GetError();
  SDL_FreeSurface(surface);
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temp, file, ec);
    if (ec) {
      ok = false;
      error = ec.message();
    }
  }
  if (!ok) {
    std::filesystem::remove(temp, ec);
    Debug::LogError("SavePng " + file + ": " + error);
  }
  return ok;
}

}  // namespace platform
