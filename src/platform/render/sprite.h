#pragma once
// Sprite: a picture from an SVG (or PNG) file under assets/sprites/. The file is read once and
// kept as bytes; each backend rasterises it at the size it is drawn (pixels per world unit × size)
// and caches the result, so sprites stay sharp at any window size.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Sprite {
 public:
  // `name` is a path under assets/sprites/ without the extension ("towers/archer"); ".svg" is
  // tried, then ".png". Cached by name. A missing or unreadable file logs an error naming the file
  // and returns nullptr.
  static std::shared_ptr<Sprite> Load(std::string_view name);
  // The files Load would try for `name`, in order, relative to the data root
  // ("assets/sprites/towers/archer.svg", then ".png"; a name with its extension: that file only).
  static std::vector<std::string> CandidateFiles(std::string_view name);
  // A 1 × 1 unit white square: untextured panels, bars and solid rectangles.
  static std::shared_ptr<Sprite> White();
  static void ClearCache();

  const std::string& name() const { return name_; }
  const std::filesystem::path& path() const { return path_; }
  bool isSvg() const { return isSvg_; }
  std::span<const std::byte> bytes() const { return bytes_; }

  // Authored size in pixels (the SVG's width/height, else its viewBox; a PNG's pixel size).
  Vector2 size() const { return size_; }
  float pixelsPerUnit = 100.0f;
  Vector2 pivot{0.5f, 0.5f};  // normalised, (0,0) is bottom left
  Vector2 worldSize() const { return size_ / pixelsPerUnit; }

  // Builds a sprite from bytes already in memory (tests, generated art). Returns nullptr and logs
  // an error naming `name` if the size cannot be read.
  static std::shared_ptr<Sprite> FromBytes(std::string name, std::vector<std::byte> bytes, bool isSvg);

  // Unique for the run, never reused: backends key their raster caches by it (not by address).
  uint64_t uid() const { return uid_; }

 private:
  static uint64_t NextUid();
  std::string name_;
  std::filesystem::path path_;
  bool isSvg_ = true;
  std::vector<std::byte> bytes_;
  Vector2 size_;
  uint64_t uid_ = NextUid();
};

}  // namespace platform
