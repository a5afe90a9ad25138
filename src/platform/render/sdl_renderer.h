#pragma once
// SdlRenderer: the window backend. Draws a DrawList with an SDL_Renderer (accelerated, or the
// software renderer on a surface: tests draw with no window at all).
//
// Sprites are rasterised from their SVG at the size they are drawn, rounded up to a size bucket
// (multiples of 8 up to 128 pixels, then steps of a quarter octave), and cached per sprite,
// bucket and material; the SolidColor (white silhouette) and Greyscale variants are made from
// the raster's pixels and tinted with colour modulation. Text runs are rendered white once per
// (font, pixel size, string) and tinted the same way. Both caches are bounded and drop the least
// recently used entries.
//
// Render does not present: the driver reads or shows the back buffer afterwards. Destroy this
// object before the SDL_Renderer it draws with; after a render-target or device reset call
// ClearCaches.
#include <cstddef>
#include <memory>

#include "platform/render/renderer.h"

struct SDL_Renderer;

namespace platform {

class SdlRenderer : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* r);
  // A renderer of its own on a software surface of width × height pixels: pixel tests and
  // headless screenshots, with no window and no video system. Null (error logged) on failure.
  static std::unique_ptr<SdlRenderer> CreateSoftware(int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void Render(const DrawList& list, Color clearColor) override;
  // The back buffer as RGBA, top row first; call before the frame is presented.
  bool ReadPixels(Image8& out) override;

  void ClearCaches();
  size_t spriteTextureCount() const;
  size_t textTextureCount() const;
  // Rasterisations and text renders so far (the caches' misses).
  int rasterCount() const;
  int textRenderCount() const;

  size_t maxSpriteTextureBytes = size_t{192} << 20;
  size_t maxTextTextures = 1024;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  struct Owned;  // the surface and renderer of CreateSoftware
  std::unique_ptr<Owned> owned_;
};

}  // namespace platform
