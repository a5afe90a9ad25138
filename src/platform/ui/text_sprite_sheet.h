#pragma once
// TextSpriteSheet: the icons that rich text shows for <sprite=N>. The game registers them, or
// they are loaded on first use from assets/sprites/glyphs/<N>.svg. A missing icon is reported once
// (naming the file) and then drawn as nothing, keeping its space in the line.
#include <memory>

namespace platform {

class Sprite;

class TextSpriteSheet {
 public:
  static void Register(int index, std::shared_ptr<Sprite> sprite);
  // The icon, or nullptr when it is neither registered nor loadable.
  static std::shared_ptr<Sprite> Get(int index);
  // Width over height of the icon (1 when unknown).
  static float Aspect(int index);
  static void Clear();
};

}  // namespace platform
