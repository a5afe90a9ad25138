#pragma once
// SpriteRenderer: draws a sprite at its transform: centred on the sprite's pivot at the world
// position, turned by the Z rotation, sized sprite.worldSize() × the world scale (a negative scale
// mirrors, like a flip). Drawn by the world pass in sortingOrder.
#include <memory>

#include "platform/render/draw_list.h"
#include "platform/render/world_renderer.h"

namespace platform {

class Sprite;

class SpriteRenderer : public WorldRenderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();  // tint; SolidColor fills the silhouette with it
  bool flipX = false;
  bool flipY = false;
  Material material = Material::Default;

  // The drawn size in world units (zero without a sprite).
  Vector2 worldSize() const;
  // The drawn rectangle in world units, ignoring rotation.
  Rect bounds() const;

  void Draw(DrawList& list, const WorldView& view) const override;
};

// The Z rotation of a transform in degrees, counter-clockwise (how 2D drawing turns it).
float RotationZ(const Transform& t);

}  // namespace platform
