/*
 * Records drawing calls as commands in call order, with mesh and text data appended to shared
 * buffers that the commands address by offset. Each add method ends by stamping the current clip
 * on its command, so a clip must be pushed before the content it limits.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

namespace platform {

// Open clips are dropped too, so an unmatched push does not reach the next list.
void DrawList::Clear() {
  commands.clear();
  vertices.clear();
  indices.clear();
  text.clear();
  clips_.clear();
}

// The top of the stack is already the intersection of all pushed clips, so copying it is enough.
void DrawList::ApplyClip(DrawCommand& c) const {
  if (clips_.empty()) return;
  c.clipped = true;
  c.clip = clips_.back();
}

void DrawList::AddQuad(const Sprite* sprite, Material material, const Rect& rect, Color color, float rotation,
                       Vector2 pivot, bool flipX, bool flipY) {
  DrawCommand& c = commands.emplace_back();
  c.kind = DrawCommand::Kind::Quad;
  c.sprite = sprite;
  c.material = material;
  c.color = color;
  c.rect = rect;
  c.rotation = rotation;
  c.pivot = pivot;
  c.flipX = flipX;
  c.flipY = flipY;
  ApplyClip(c);
}

void DrawList::AddTriangles(const Sprite* sprite, Material material, const DrawVertex* verts, uint32_t vertexCount,
                            const int* idx, uint32_t indexCount) {
  if (vertexCount == 0 || indexCount == 0) return;
  DrawCommand& c = commands.emplace_back();
  c.kind = DrawCommand::Kind::Triangles;
  c.sprite = sprite;
  c.material = material;
  c.color = Color::white();
  // Taken before the append below. After a mesh of 4 vertices this is 4, while the new mesh's
  // indices are stored unshifted, still counting from 0.
  c.firstVertex = static_cast<uint32_t>(vertices.size());
  c.vertexCount = vertexCount;
  c.firstIndex = static_cast<uint32_t>(indices.size());
  c.indexCount = indexCount;
  vertices.insert(vertices.end(), verts, verts + vertexCount);
  indices.insert(indices.end(), idx, idx + indexCount);
  ApplyClip(c);
}

void DrawList::AddText(const Font* font, float pixelSize, std::string_view utf8, Vector2 baselineLeft, Color color,
                       float rotation) {
  if (!font || utf8.empty()) return;
  DrawCommand& c = commands.emplace_back();
  c.kind = DrawCommand::Kind::Text;
  c.font = font;
  c.fontSize = pixelSize;
  c.color = color;
  c.rect = Rect(baselineLeft.x, baselineLeft.y, 0, 0);
  c.rotation = rotation;
  // An offset stays valid when a later append reallocates the text buffer; a pointer would not.
  c.textOffset = static_cast<uint32_t>(text.size());
  c.textLength = static_cast<uint32_t>(utf8.size());
  text.append(utf8);
  ApplyClip(c);
}

void DrawList::PushClip(const Rect& rect) {
  Rect r = rect;
  if (r.width < 0) r.width = 0;
  if (r.height < 0) r.height = 0;
  if (!clips_.empty()) {
    const Rect& top = clips_.back();
    float x0 = std::max(r.x, top.x), y0 = std::max(r.y, top.y);
    float x1 = std::min(r.xMax(), top.xMax()), y1 = std::min(r.yMax(), top.yMax());
    // Pushing x 80..150 inside 0..100 leaves 80..100; pushing 120..150 there gives width 0, not a
    // negative one.
    r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  clips_.push_back(r);
}

void DrawList::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace platform
