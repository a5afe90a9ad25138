#pragma once
// Font: a TrueType face with metrics at any pixel size. Metrics work without a window (the text
// layout of headless runs matches the window's); the SDL backend draws with the same faces.
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

class Font {
 public:
  ~Font();
  // DejaVu Sans (assets/fonts/ if present, else the system's fonts-dejavu-core).
  static std::shared_ptr<Font> Default();
  static std::shared_ptr<Font> DefaultBold();
  // Logs an error naming the file and returns nullptr when it cannot be opened.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file);

  const std::filesystem::path& path() const { return path_; }

  float LineHeight(float pixelSize) const;  // distance between baselines
  float Ascent(float pixelSize) const;      // baseline to the top of the tallest glyph
  float Advance(char32_t codepoint, float pixelSize) const;
  float Measure(std::string_view utf8, float pixelSize) const;  // advance width of a run

  // The TTF_Font* at a whole pixel size, opened on first use and cached (backends only).
  void* Handle(int pixelSize) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::filesystem::path path_;
};

}  // namespace platform
