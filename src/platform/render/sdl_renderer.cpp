/*
 * Replays a DrawList through SDL: coordinates with y up become output pixels with y down, and
 * sprites and text become textures made on a miss and reused. Render walks the commands in order,
 * sets the clip, then hands each to the quad, triangle or text path, which asks SpriteTex or
 * TextTex for its texture. Both caches stamp entries with the frame counter that Render advances,
 * and eviction compares those stamps to keep what the current frame uses.
 */
#include "platform/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/app/screen.h"
#include "platform/core/debug.h"
#include "platform/render/draw_list.h"
#include "platform/render/font.h"
#include "platform/render/sprite.h"

namespace platform {
namespace {

Uint8 To8(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// The raster size for a drawn long side: small sizes to a multiple of 8, larger ones to steps of
// a quarter octave (about 19%), so a scale tween reuses a bounded set of rasters.
int Bucket(float longSide) {
  float l = std::ceil(std::fmax(longSide, 1.0f));
  int b;
  if (l <= 128.0f) {
    b = static_cast<int>(l);
  } else {
    // 200 has a log2 of about 7.64, which rounds up to 7.75; two to that power is about 215.3, so
    // b is 216, already a multiple of 8.
    float k = std::ceil(std::log2(l) * 4.0f) / 4.0f;
    b = static_cast<int>(std::ceil(std::exp2(k)));
  }
  // Rounds up to a multiple of 8 in integers: 50 becomes 56, and 56 stays 56.
  b = (b + 7) / 8 * 8;
  return std::min(b, 4096);
}

// The material is part of the key because it changes the stored pixels, while tint is applied at
// draw time and is not. A bitmap sprite has bucket 0, so one raster per material serves every
// drawn size.
struct SpriteKey {
  uint64_t uid;
  int bucket;
  Material material;
  bool operator==(const SpriteKey&) const = default;
};
struct SpriteKeyHash {
  size_t operator()(const SpriteKey& k) const {
    uint64_t h = k.uid * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.bucket) * 0xC2B2AE3D27D4EB4Full + static_cast<uint64_t>(k.material);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};
struct SpriteTexture {
  SDL_Texture* texture = nullptr;  // null: the sprite could not be rasterised (reported once)
  size_t bytes = 0;
  uint64_t lastUsed = 0;
};

// Keeps the font, size and string it was made from, because the map is keyed by a hash alone and
// TextTex must tell a hit from a collision.
struct TextTexture {
  const Font* font = nullptr;
  int size = 0;
  std::string text;
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0, ascent = 0;
  uint64_t lastUsed = 0;
};

uint64_t TextHash(const Font* font, int size, std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  h ^= reinterpret_cast<uintptr_t>(font) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(size) << 48;
  return h;
}

// Rewrites the raster in place and leaves alpha alone, so the shape survives. Expects four bytes a
// pixel, which Rasterise ensures by converting.
void ApplyMaterial(SDL_Surface* s, Material m) {
  if (m == Material::Default) return;
  auto* row = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y, row += s->pitch) {
    for (int x = 0; x < s->w; ++x) {
      uint8_t* p = row + x * 4;  // RGBA byte order
      if (m == Material::SolidColor) {
        p[0] = p[1] = p[2] = 255;
      } else {
        // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (255 * 299 +
        // 500) / 1000 = 76.
        auto l = static_cast<uint8_t>((p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000);
        p[0] = p[1] = p[2] = l;
      }
    }
  }
}

}  // namespace

// The caches own their textures and destroy them in Clear, so r must still be alive when this
// object goes.
struct SdlRenderer::Impl {
  SDL_Renderer* r = nullptr;
  int outW = 0, outH = 0;
  float scaleX = 1, scaleY = 1;  // screen pixels → output pixels (1 when the driver keeps Screen in step)
  uint64_t frame = 0;
  SDL_Texture* white = nullptr;
  std::unordered_map<SpriteKey, SpriteTexture, SpriteKeyHash> sprites;
  size_t spriteBytes = 0;
  std::unordered_map<uint64_t, TextTexture> texts;
  std::vector<SDL_Vertex> geometry;
  std::string textBuffer;
  int rasterCount = 0, textRenderCount = 0;
  // Mirrors the clip last given to SDL, so SetClip can skip repeated calls; clip has meaning only
  // while clipOn is true.
  bool clipOn = false;
  SDL_Rect clip{};
  // These point at the renderer's public limits, so a change there takes effect at the next miss.
  size_t* maxSpriteBytes = nullptr;
  size_t* maxTexts = nullptr;

  ~Impl() { Clear(); }

  void Clear() {
    for (auto& [k, t] : sprites)
      if (t.texture) SDL_DestroyTexture(t.texture);
    sprites.clear();
    spriteBytes = 0;
    for (auto& [k, t] : texts)
      if (t.texture) SDL_DestroyTexture(t.texture);
    texts.clear();
    if (white) SDL_DestroyTexture(white);
    white = nullptr;
  }

  // Untextured shapes draw with a small white texture: the software renderer drops clipped
  // stretches of a 1 × 1 source, 8 × 8 survives them.
  SDL_Texture* White() {
    if (white) return white;
    white = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 8, 8);
    if (!white) return nullptr;
    uint32_t pixels[64];
    std::fill(std::begin(pixels), std::end(pixels), 0xFFFFFFFFu);
    SDL_UpdateTexture(white, nullptr, pixels, 8 * 4);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    return white;
  }

  // Returns a surface the caller must free, with its bytes in RGBA order, or null if loading or
  // conversion fails. The bucket matters for SVGs only; other images keep their own size.
  SDL_Surface* Rasterise(const Sprite& s, int bucket) {
    auto bytes = s.bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = nullptr;
    if (s.isSvg()) {
      Vector2 size = s.size();
      // Fixes the longer side at the bucket; the 0 lets SDL_image derive the other from the
      // document's aspect. This loader leaves the stream open, hence the explicit close, while
      // IMG_Load_RW is told to close it itself.
      surface = size.x >= size.y ? IMG_LoadSizedSVG_RW(rw, bucket, 0) : IMG_LoadSizedSVG_RW(rw, 0, bucket);
      SDL_RWclose(rw);
    } else {
      surface = IMG_Load_RW(rw, 1);
    }
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(surface);
      surface = converted;
    }
    return surface;
  }

  // The texture for `sprite` drawn at w × h output pixels; null when it cannot be drawn.
  SDL_Texture* SpriteTex(const Sprite* sprite, float w, float h, Material material) {
    if (!sprite || sprite == Sprite::White().get()) return White();
    int bucket = 0;
    if (sprite->isSvg()) {
      Vector2 size = sprite->size();
      // The larger of the two scales, so the tighter axis does not limit the detail: a 100 × 50
      // sprite drawn at 40 × 30 has scales 0.4 and 0.6, giving a long side of 60 and bucket 64.
      float scale = std::fmax(w / size.x, h / size.y);
      bucket = Bucket(scale * std::fmax(size.x, size.y));
    }
    SpriteKey key{sprite->uid(), bucket, material};
    auto it = sprites.find(key);
    if (it != sprites.end()) {
      it->second.lastUsed = frame;
      return it->second.texture;
    }
    ++rasterCount;
    SpriteTexture entry;
    entry.lastUsed = frame;
    SDL_Surface* surface = Rasterise(*sprite, bucket);
    if (surface) {
      ApplyMaterial(surface, material);
      entry.texture = SDL_CreateTextureFromSurface(r, surface);
      if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        entry.bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
      }
      SDL_FreeSurface(surface);
    }
    // A failed entry is cached as well, with a null texture and 0 bytes, so later draws hit it and
    // return null instead of rasterising and logging again.
    if (!entry.texture) {
      const std::string& where = sprite->path().empty() ? sprite->name() : sprite->path().string();
      Debug::LogError("Sprite " + where + " cannot be drawn: " + IMG_GetError());
    }
    spriteBytes += entry.bytes;
    SDL_Texture* texture = entry.texture;
    sprites.emplace(key, entry);
    if (spriteBytes > *maxSpriteBytes) EvictSprites();
    return texture;
  }

  // Drops the longest unused entries until an eighth of the budget is free, so that the next miss
  // need not evict again: a limit of 192 MiB is cut to 168 MiB. Entries of the current frame are
  // not candidates, so a frame that needs more than the limit stays above it.
  void EvictSprites() {
    std::vector<std::pair<uint64_t, SpriteKey>> old;
    for (auto& [k, t] : sprites)
      if (t.lastUsed != frame) old.push_back({t.lastUsed, k});
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t target = *maxSpriteBytes / 8 * 7;
    for (const auto& [used, key] : old) {
      if (spriteBytes <= target) break;
      auto it = sprites.find(key);
      spriteBytes -= it->second.bytes;
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      sprites.erase(it);
    }
  }

  // The pointer refers to the map's own entry and holds until a collision, an eviction or Clear
  // erases it, so use it before the next call. Null means the run cannot be drawn.
  TextTexture* TextTex(const Font& font, int size, std::string_view text) {
    uint64_t hash = TextHash(&font, size, text);
    auto it = texts.find(hash);
    if (it != texts.end()) {
      TextTexture& t = it->second;
      if (t.font == &font && t.size == size && t.text == text) {
        t.lastUsed = frame;
        return t.texture ? &t : nullptr;
      }
      if (t.texture) SDL_DestroyTexture(t.texture);  // a hash collision: the newer run takes the slot
      texts.erase(it);
    }
    auto* face = static_cast<TTF_Font*>(font.Handle(size));
    if (!face) return nullptr;
    ++textRenderCount;
    // SDL_ttf needs a terminated string, which a view does not promise.
    textBuffer.assign(text);
    TextTexture entry;
    entry.font = &font;
    entry.size = size;
    entry.text = textBuffer;
    entry.lastUsed = frame;
    entry.ascent = TTF_FontAscent(face);
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(face, textBuffer.c_str(), SDL_Color{255, 255, 255, 255})) {
      entry.texture = SDL_CreateTextureFromSurface(r, s);
      entry.w = s->w;
      entry.h = s->h;
      SDL_FreeSurface(s);
      if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    if (!entry.texture)
      Debug::LogError("Text \"" + textBuffer + "\" in " + font.path().string() + " cannot be drawn: " + TTF_GetError());
    texts.emplace(hash, std::move(entry));
    if (texts.size() > *maxTexts) EvictTexts();
    // Looked up afresh because eviction may have erased entries; the new one carries the current
    // frame number and survives.
    auto found = texts.find(hash);
    return found != texts.end() && found->second.texture ? &found->second : nullptr;
  }

  // Works like EvictSprites but counts entries, not bytes: the default limit of 1024 is cut to
  // 896.
  void EvictTexts() {
    std::vector<std::pair<uint64_t, uint64_t>> old;
    for (auto& [k, t] : texts)
      if (t.lastUsed != frame) old.push_back({t.lastUsed, k});
    std::sort(old.begin(), old.end());
    const size_t target = *maxTexts / 8 * 7;
    for (const auto& [used, key] : old) {
      if (texts.size() <= target) break;
      auto it = texts.find(key);
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      texts.erase(it);
    }
  }

  float X(float x) const { return x * scaleX; }
  // Flips the axis: with 600 output rows and scale 1, y = 100 lands on row 500.
  float Y(float y) const { return static_cast<float>(outH) - y * scaleY; }

  // False when the command's clip is empty (nothing of it can show).
  bool SetClip(const DrawCommand& c) {
    if (!c.clipped) {
      if (clipOn) SDL_RenderSetClipRect(r, nullptr);
      clipOn = false;
      return true;
    }
    int x0 = static_cast<int>(std::lround(X(c.clip.x))), x1 = static_cast<int>(std::lround(X(c.clip.xMax())));
    // The top edge comes from yMax because of the flip: 100 to 300 in a 600-row output gives rows
    // 300 to 500. Edges are rounded rather than sizes, so clips that share an edge meet without a
    // gap or overlap.
    int y0 = static_cast<int>(std::lround(Y(c.clip.yMax()))), y1 = static_cast<int>(std::lround(Y(c.clip.y)));
    if (x1 <= x0 || y1 <= y0) return false;
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    if (!clipOn || !SDL_RectEquals(&rect, &clip)) {
      SDL_RenderSetClipRect(r, &rect);
      clip = rect;
      clipOn = true;
    }
    return true;
  }

  void DrawQuad(const DrawCommand& c) {
    float w = c.rect.width * scaleX, h = c.rect.height * scaleY;
    if (w <= 0 || h <= 0) return;
    SDL_Texture* tex = SpriteTex(c.sprite, w, h, c.material);
    if (!tex) return;
    // Set on each draw, as commands with other tints share the texture.
    SDL_SetTextureColorMod(tex, To8(c.color.r), To8(c.color.g), To8(c.color.b));
    SDL_SetTextureAlphaMod(tex, To8(c.color.a));
    SDL_FRect dst{X(c.rect.x), Y(c.rect.yMax()), w, h};
    int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    if (c.rotation == 0 && flip == 0) {
      SDL_RenderCopyF(r, tex, nullptr, &dst);
    } else {
      // The pivot is a fraction from the bottom left, SDL's centre is in pixels from the top left:
      // pivot y 0.25 on a quad 80 high gives 60.
      SDL_FPoint center{c.pivot.x * w, (1 - c.pivot.y) * h};
      // The list turns counter-clockwise with y up; SDL turns clockwise with y down: the same sense
      // on screen is the negated angle.
      SDL_RenderCopyExF(r, tex, nullptr, &dst, -c.rotation, &center, static_cast<SDL_RendererFlip>(flip));
    }
  }

  // Draws the command's slice of the shared arrays, with indices counted from firstVertex. The
  // ranges and indices are checked before SDL is called, so a bad one drops the whole command.
  void DrawTriangles(const DrawList& list, const DrawCommand& c) {
    if (c.firstVertex + c.vertexCount > list.vertices.size() || c.firstIndex + c.indexCount > list.indices.size())
      return;
    geometry.clear();
    // Start inverted so that the first vertex sets both ends. The finished box stands for the
    // drawn size when SpriteTex picks a raster.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
      const DrawVertex& v = list.vertices[c.firstVertex + i];
      SDL_Vertex sv;
      sv.position = {X(v.position.x), Y(v.position.y)};
      sv.color = {To8(v.color.r), To8(v.color.g), To8(v.color.b), To8(v.color.a)};
      sv.tex_coord = {v.uv.x, 1.0f - v.uv.y};
      x0 = std::fmin(x0, sv.position.x);
      x1 = std::fmax(x1, sv.position.x);
      y0 = std::fmin(y0, sv.position.y);
      y1 = std::fmax(y1, sv.position.y);
      geometry.push_back(sv);
    }
    const int* indices = list.indices.data() + c.firstIndex;
    for (uint32_t i = 0; i < c.indexCount; ++i)
      if (indices[i] < 0 || static_cast<uint32_t>(indices[i]) >= c.vertexCount) return;
    SDL_Texture* tex = nullptr;
    if (c.sprite && c.sprite != Sprite::White().get()) {
      tex = SpriteTex(c.sprite, x1 - x0, y1 - y0, c.material);
      if (!tex) return;
      // Vertex colours already carry the tint, so modulation left by an earlier quad on the same
      // texture must be undone.
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(r, tex, geometry.data(), static_cast<int>(geometry.size()), indices,
                       static_cast<int>(c.indexCount));
  }

  // The command's rect gives the left end of the baseline, so the texture's top edge lies one
  // ascent above it. Glyphs are rendered at the unscaled size and stretched by scaleX and scaleY.
  void DrawText(const DrawList& list, const DrawCommand& c) {
    if (!c.font) return;
    int size = std::clamp(static_cast<int>(c.fontSize + 0.5f), 1, 2048);
    TextTexture* t = TextTex(*c.font, size, list.TextOf(c));
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, To8(c.color.r), To8(c.color.g), To8(c.color.b));
    SDL_SetTextureAlphaMod(t->texture, To8(c.color.a));
    // Whole pixels keep glyphs crisp.
    SDL_FRect dst{std::round(X(c.rect.x)), std::round(Y(c.rect.y + static_cast<float>(t->ascent))),
                  static_cast<float>(t->w) * scaleX, static_cast<float>(t->h) * scaleY};
    if (c.rotation == 0) {
      SDL_RenderCopyF(r, t->texture, nullptr, &dst);
      return;
    }
    // About the baseline's left end; negated as for quads (SDL turns clockwise with y down).
    SDL_FPoint center{0, static_cast<float>(t->ascent) * scaleY};
    SDL_RenderCopyExF(r, t->texture, nullptr, &dst, -c.rotation, &center, SDL_FLIP_NONE);
  }
};

// The limits are linked by address, which holds because the class cannot be copied. A null r is
// accepted: Render then does nothing and ReadPixels returns false.
SdlRenderer::SdlRenderer(SDL_Renderer* r) : impl_(std::make_unique<Impl>()) {
  impl_->r = r;
  impl_->maxSpriteBytes = &maxSpriteTextureBytes;
  impl_->maxTexts = &maxTextTextures;
}

// The software renderer draws into the surface's pixels, so it is destroyed first.
struct SdlRenderer::Owned {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Owned() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

std::unique_ptr<SdlRenderer> SdlRenderer::CreateSoftware(int width, int height) {
  auto owned = std::make_unique<Owned>();
  owned->surface =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (owned->surface) owned->renderer = SDL_CreateSoftwareRenderer(owned->surface);
  if (!owned->renderer) {
    Debug::LogError(std::string("SdlRenderer: no software renderer: ") + SDL_GetError());
    return nullptr;
  }
  auto r = std::make_unique<SdlRenderer>(owned->renderer);
  r->owned_ = std::move(owned);
  return r;
}

SdlRenderer::~SdlRenderer() {
  // Textures go before the renderer that made them.
  impl_.reset();
  // Without the explicit resets the members would go in reverse order of declaration, owned_
  // first, taking the SDL renderer from under the textures.
  owned_.reset();
}

void SdlRenderer::ClearCaches() { impl_->Clear(); }
size_t SdlRenderer::spriteTextureCount() const { return impl_->sprites.size(); }
size_t SdlRenderer::textTextureCount() const { return impl_->texts.size(); }
int SdlRenderer::rasterCount() const { return impl_->rasterCount; }
int SdlRenderer::textRenderCount() const { return impl_->textRenderCount; }

void SdlRenderer::Render(const DrawList& list, Color clearColor) {
  Impl& m = *impl_;
  if (!m.r) return;
  ++m.frame;
  if (SDL_GetRendererOutputSize(m.r, &m.outW, &m.outH) != 0 || m.outW <= 0 || m.outH <= 0) return;
  // A Screen 800 wide on an output of 1600 gives 2; the floor of 1 avoids dividing by zero.
  m.scaleX = static_cast<float>(m.outW) / static_cast<float>(std::max(Screen::width, 1));
  m.scaleY = static_cast<float>(m.outH) / static_cast<float>(std::max(Screen::height, 1));

  // Brings SDL and clipOn to the same state, in case other code changed the clip between frames.
  SDL_RenderSetClipRect(m.r, nullptr);
  m.clipOn = false;
  SDL_SetRenderDrawBlendMode(m.r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m.r, To8(clearColor.r), To8(clearColor.g), To8(clearColor.b), To8(clearColor.a));
  SDL_RenderClear(m.r);
  // Triangles without a texture blend by this draw mode; textures carry their own.
  SDL_SetRenderDrawBlendMode(m.r, SDL_BLENDMODE_BLEND);

  for (const DrawCommand& c : list.commands) {
    if (!m.SetClip(c)) continue;
    switch (c.kind) {
      case DrawCommand::Kind::Quad:
        m.DrawQuad(c);
        break;
      case DrawCommand::Kind::Triangles:
        m.DrawTriangles(list, c);
        break;
      case DrawCommand::Kind::Text:
        m.DrawText(list, c);
        break;
    }
  }
  if (m.clipOn) SDL_RenderSetClipRect(m.r, nullptr);
  m.clipOn = false;
}

// The image is resized before the read, so its contents count only when true is returned.
bool SdlRenderer::ReadPixels(Image8& out) {
  Impl& m = *impl_;
  int w = 0, h = 0;
  if (!m.r || SDL_GetRendererOutputSize(m.r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (SDL_RenderReadPixels(m.r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    Debug::LogError(std::string("ReadPixels: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
