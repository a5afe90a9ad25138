#include "platform/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fstream>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/debug.h"

namespace platform {

struct Font::Impl {
  std::vector<unsigned char> bytes;  // the file, kept: every face reads from it
  mutable std::unordered_map<int, TTF_Font*> faces;
  mutable bool reportedFailure = false;
  ~Impl() {
    for (auto& [size, face] : faces)
      if (face) TTF_CloseFont(face);
  }
};

namespace {

bool EnsureTtf() {
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Debug::LogError(std::string("Font: the TrueType library did not start: ") + TTF_GetError());
    return false;
  }();
  return ok;
}

// Faces are opened at whole pixel sizes; metrics of a fractional size are those of the face the
// backend draws it with, so layout and drawing agree.
int WholeSize(float pixelSize) {
  // Clamped before the conversion: a float past the int range (or NaN) has no int value.
  if (!(pixelSize >= 1.0f)) return 1;
  if (pixelSize >= 2048.0f) return 2048;
  return static_cast<int>(pixelSize + 0.5f);
}

TTF_Font* Face(const Font& font, float pixelSize) { return static_cast<TTF_Font*>(font.Handle(WholeSize(pixelSize))); }

std::unordered_map<std::string, std::shared_ptr<Font>>& Cache() {
  static auto* cache = new std::unordered_map<std::string, std::shared_ptr<Font>>();
  return *cache;
}

std::shared_ptr<Font> LoadDefault(const char* fileName) {
  std::error_code ec;
  std::filesystem::path local = Assets::Path(std::string("assets/fonts/") + fileName);
  if (std::filesystem::is_regular_file(local, ec)) return Font::Load(local);
  return Font::Load(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fileName);
}

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
  static const std::shared_ptr<Font> font = LoadDefault("DejaVuSans.ttf");
  return font;
}

std::shared_ptr<Font> Font::DefaultBold() {
  static const std::shared_ptr<Font> font = LoadDefault("DejaVuSans-Bold.ttf");
  return font;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::string key = file.lexically_normal().string();
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (!EnsureTtf()) return nullptr;

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Debug::LogError("Font: cannot open " + file.string());
    return nullptr;
  }
  auto font = std::make_shared<Font>();
  font->impl_ = std::make_unique<Impl>();
  font->impl_->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const auto& bytes = font->impl_->bytes;
  // Open one face now so that a file that is not a font fails here, with its name, not at draw time.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  TTF_Font* probe = rw && !bytes.empty() ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
  if (!probe) {
    if (rw && bytes.empty()) SDL_RWclose(rw);
    Debug::LogError("Font: " + file.string() + " is not a readable TrueType font (" + TTF_GetError() + ")");
    return nullptr;
  }
  font->impl_->faces.emplace(16, probe);
  font->path_ = file;
  cache.emplace(key, font);
  return font;
}

void* Font::Handle(int pixelSize) const {
  if (!impl_) return nullptr;
  if (pixelSize < 1) pixelSize = 1;
  auto it = impl_->faces.find(pixelSize);
  if (it != impl_->faces.end()) return it->second;
  SDL_RWops* rw = SDL_RWFromConstMem(impl_->bytes.data(), static_cast<int>(impl_->bytes.size()));
  TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!face && !impl_->reportedFailure) {
    impl_->reportedFailure = true;
    Debug::LogError("Font: " + path_.string() + " cannot be opened at " + std::to_string(pixelSize) + " px (" +
                    TTF_GetError() + ")");
  }
  impl_->faces.emplace(pixelSize, face);  // a failure is remembered too: no retry every frame
  return face;
}

float Font::LineHeight(float pixelSize) const {
  TTF_Font* face = Face(*this, pixelSize);
  return face ? static_cast<float>(TTF_FontLineSkip(face)) : pixelSize * 1.2f;
}

float Font::Ascent(float pixelSize) const {
  TTF_Font* face = Face(*this, pixelSize);
  return face ? static_cast<float>(TTF_FontAscent(face)) : pixelSize * 0.8f;
}

float Font::Advance(char32_t codepoint, float pixelSize) const {
  TTF_Font* face = Face(*this, pixelSize);
  int advance = 0;
  if (!face ||
      TTF_GlyphMetrics32(face, static_cast<Uint32>(codepoint), nullptr, nullptr, nullptr, nullptr, &advance) != 0)
    return 0.0f;
  return static_cast<float>(advance);
}

float Font::Measure(std::string_view utf8, float pixelSize) const {
  if (utf8.empty()) return 0.0f;
  TTF_Font* face = Face(*this, pixelSize);
  if (!face) return 0.0f;
  // The library wants a terminated string; the buffer keeps its capacity, so warm calls do not allocate.
  static std::string buffer;
  buffer.assign(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(face, buffer.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

}  // namespace platform
