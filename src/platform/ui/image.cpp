/*
 * Draws a sprite in the element's rect, either whole or cut down to fillAmount_. A whole image
 * goes to the draw list as one quad with its rotation and pivot. A partial one is built by
 * BuildGeometry as white triangles in local space, which Draw then moves through the world matrix
 * and colours. Both routes start from DrawRect, so the aspect correction applies to each.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// Corners go bottom-left, top-left, top-right, bottom-right, and the two triangles share the
// diagonal from the first to the third. Indices are offset by the vertices already present.
void AddQuad(Image::Geometry& g, Rect r, Rect uv, Color c) {
  int base = static_cast<int>(g.vertices.size());
  g.vertices.push_back({{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c});
  g.vertices.push_back({{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c});
  g.vertices.push_back({{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c});
  g.vertices.push_back({{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c});
  for (int i : {0, 1, 2, 0, 2, 3}) g.indices.push_back(base + i);
}

// The point of the square [-1,1]² hit by a ray from the centre at `angle` radians.
Vector2 SquarePoint(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  // Dividing by the larger component pushes the point out to the square's edge: 45 degrees gives
  // (1, 1). Sine and cosine are never both zero, so m is above zero.
  float m = std::fmax(std::fabs(c), std::fabs(s));
  return {c / m, s / m};
}

}  // namespace

// Shrinks the longer side and centres the result: a 200 by 100 sprite in a 300 by 100 rect becomes
// 200 wide and moves right by 50. The zero checks guard the divisions.
Rect Image::DrawRect() const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  if (preserveAspect && sprite && sprite->size().x > 0 && sprite->size().y > 0 && r.width > 0 && r.height > 0) {
    float aspect = sprite->size().x / sprite->size().y;
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  return r;
}

Image::Geometry Image::BuildGeometry() const {
  Geometry g;
  Rect r = DrawRect();
  Color c = Color::white();
  if (type == Type::Simple || fillAmount_ >= 1.0f) {
    AddQuad(g, r, {0, 0, 1, 1}, c);
    return g;
  }
  float f = fillAmount_;
  if (f <= 0) return g;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      // Rect and uv are cropped by the same fraction, so the picture is uncovered, not squeezed.
      // At 0.25 with origin 1, the last quarter of the rect shows uv from 0.75 to 1. Any other
      // origin fills from the left.
      Rect part = r, uv{0, 0, 1, 1};
      part.width = r.width * f;
      uv.width = f;
      if (fillOrigin == 1) {
        part.x = r.xMax() - part.width;
        uv.x = 1 - f;
      }
      AddQuad(g, part, uv, c);
      break;
    }
    case FillMethod::Vertical: {
      Rect part = r, uv{0, 0, 1, 1};
      part.height = r.height * f;
      uv.height = f;
      if (fillOrigin == 1) {
        part.y = r.yMax() - part.height;
        uv.y = 1 - f;
      }
      AddQuad(g, part, uv, c);
      break;
    }
    case FillMethod::Radial360: {
      // Start direction per origin: bottom, right, top, left.
      static constexpr float kStart[4] = {-90, 0, 90, 180};
      // The double modulo brings negative origins into range too: -1 becomes 3.
      float start = kStart[((fillOrigin % 4) + 4) % 4] * Mathf::Deg2Rad;
      float dir = fillClockwise ? -1.0f : 1.0f;
      float sweep = f * 2 * Mathf::PI;
      // Maps the square to the rect, so in a wide rect the sweep is stretched along with the
      // picture.
      auto emit = [&](Vector2 sq) {
        Vector2 uv{(sq.x + 1) * 0.5f, (sq.y + 1) * 0.5f};
        g.vertices.push_back({{r.x + uv.x * r.width, r.y + uv.y * r.height}, uv, c});
      };
      // The centre is vertex 0, the hub that every triangle of the fan shares.
      emit({0, 0});
      emit(SquarePoint(start));
      // Corners of the square lie at odd multiples of 45 degrees; the fan needs each one crossed.
      float offsets[8];
      int count = 0;
      for (int k = -6; k <= 6 && count < 8; ++k) {
        // How far the sweep travels from the start to this corner. Corners that coincide with
        // either end are dropped, since they would only add empty triangles.
        float offset = dir * (Mathf::PI / 4 + k * Mathf::PI / 2 - start);
        if (offset > 1e-5f && offset < sweep - 1e-5f) offsets[count++] = offset;
      }
      // Going clockwise the offsets come out in falling order, and the fan needs them in the order
      // the sweep meets them. Half a turn from the bottom passes corners at 45 and 135 degrees,
      // giving 5 vertices and 3 triangles.
      std::sort(offsets, offsets + count);
      for (int i = 0; i < count; ++i) emit(SquarePoint(start + dir * offsets[i]));
      emit(SquarePoint(start + dir * sweep));
      int n = static_cast<int>(g.vertices.size());
      for (int i = 1; i + 1 < n; ++i) {
        g.indices.push_back(0);
        g.indices.push_back(i);
        g.indices.push_back(i + 1);
      }
      break;
    }
  }
  return g;
}

void Image::Draw(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || !ctx.list) return;
  Color c = DrawColor(ctx.groupAlpha);
  if (c.a <= 0) return;
  const Sprite* s = sprite.get();
  Material mat = greyscale ? Material::Greyscale : Material::Default;
  if (type == Type::Simple || fillAmount_ >= 1.0f) {
    // One quad, rotated about the pivot when the transform is turned.
    Rect local = DrawRect();
    Vector3 scale = rt->lossyScale();
    Vector3 origin = rt->TransformPoint({0, 0, 0});
    float w = local.width * std::fabs(scale.x), h = local.height * std::fabs(scale.y);
    // Sizes use the absolute scale, and mirroring is passed on separately as the two sign flags.
    Rect r{origin.x + local.x * std::fabs(scale.x), origin.y + local.y * std::fabs(scale.y), w, h};
    // The local origin is the transform's pivot, so its place in the rect is the rotation centre:
    // x = -25 in a width of 100 gives 0.25. An empty side falls back to the middle.
    Vector2 pivot{w > 0 ? -local.x / local.width : 0.5f, h > 0 ? -local.y / local.height : 0.5f};
    float rot = rt->eulerAngles().z;
    // Brings the angle to the short way round: 350 becomes -10.
    if (rot > 180) rot -= 360;
    ctx.list->AddQuad(s, mat, r, c, rot, pivot, scale.x < 0, scale.y < 0);
    return;
  }
  Geometry g = BuildGeometry();
  if (g.indices.empty()) return;
  const Matrix4x4& m = rt->WorldMatrix();
  for (DrawVertex& v : g.vertices) {
    Vector3 p = m.MultiplyPoint({v.position.x, v.position.y, 0});
    v.position = {p.x, p.y};
    v.color = c;
  }
  ctx.list->AddTriangles(s, mat, g.vertices.data(), static_cast<uint32_t>(g.vertices.size()), g.indices.data(),
                         static_cast<uint32_t>(g.indices.size()));
}

}  // namespace platform
