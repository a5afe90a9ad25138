#pragma once
// Image: a sprite (or a plain rectangle when it has none) stretched over its rect.
//
// Filled images show a part of the sprite: Horizontal and Vertical crop the rect from the fill
// origin, Radial360 sweeps a fan around the centre from the origin (clockwise unless
// fillClockwise is false). Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left. The radial sweep is measured in the rect's
// normalised square, so 25% covers exactly one quarter of the rect.
#include <memory>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/ui/graphic.h"

namespace platform {

class Sprite;

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool greyscale = false;  // drawn with Material::Greyscale

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

  // The triangles of the visible part in the rect's local space (uv over the sprite). Simple images
  // give one quad (two triangles); an empty fill gives nothing.
  struct Geometry {
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
  };
  Geometry BuildGeometry() const;
  // The rect actually covered by the sprite (the rect, or the fitted part with preserveAspect).
  Rect DrawRect() const;

  void Draw(UIDrawContext& context) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform
