#pragma once
// DrawList: what one frame draws, in order, independent of the backend. Built each frame by the
// RenderPipeline (world, then UI) and handed to the Renderer. All positions are screen pixels with
// the origin at the bottom left and y up (the camera's screen space); the SDL backend flips y.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Sprite;
class Font;

enum class Material { Default, SolidColor, Greyscale };

struct DrawVertex {
  Vector2 position;  // screen pixels
  Vector2 uv;        // 0..1 over the sprite, (0,0) bottom left
  Color color;
};

struct DrawCommand {
  enum class Kind { Quad, Triangles, Text };
  Kind kind = Kind::Quad;
  const Sprite* sprite = nullptr;  // null: untextured (a plain coloured shape)
  Material material = Material::Default;
  Color color;                     // tint (Quad, Text); Triangles carry vertex colours
  // Quad: the sprite stretched over `rect`, rotated by `rotation` degrees (counter-clockwise)
  // about `rect`'s point at `pivot` (normalised).
  Rect rect;
  float rotation = 0;
  Vector2 pivot{0.5f, 0.5f};
  bool flipX = false, flipY = false;
  // Triangles: vertices[firstVertex .. firstVertex + vertexCount), indices[firstIndex ..) into them
  // relative to firstVertex.
  uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  // Text: one run on one line, its baseline's left end at `rect.x, rect.y`, turned by `rotation`
  // about that point.
  const Font* font = nullptr;
  float fontSize = 0;
  uint32_t textOffset = 0, textLength = 0;  // into DrawList::text
  // Drawing is clipped to this rectangle when `clipped` (scroll views, masks).
  bool clipped = false;
  Rect clip;
};

class DrawList {
 public:
  void Clear();
  void AddQuad(const Sprite* sprite, Material material, const Rect& rect, Color color, float rotation = 0,
               Vector2 pivot = {0.5f, 0.5f}, bool flipX = false, bool flipY = false);
  // Indices are relative to the first of `vertices`.
  void AddTriangles(const Sprite* sprite, Material material, const DrawVertex* vertices, uint32_t vertexCount,
                    const int* indices, uint32_t indexCount);
  // `rotation`: degrees counter-clockwise about the baseline's left end (bent text).
  void AddText(const Font* font, float pixelSize, std::string_view utf8, Vector2 baselineLeft, Color color,
               float rotation = 0);
  // Every command added while a clip is pushed is clipped to the intersection of the pushed rects.
  void PushClip(const Rect& rect);
  void PopClip();

  std::string_view TextOf(const DrawCommand& c) const { return std::string_view(text).substr(c.textOffset, c.textLength); }

  std::vector<DrawCommand> commands;
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  std::string text;

 private:
  void ApplyClip(DrawCommand& c) const;
  std::vector<Rect> clips_;
};

}  // namespace platform
