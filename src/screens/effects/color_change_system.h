#pragma once
// ColorChangeSystem: a stack of colour overrides on one sprite (an enemy's hit flash and status
// colours). The entry with the lowest priority number wins: a solid one fills the silhouette with
// its colour, another tints; with none the sprite is drawn plainly in white.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/render/draw_list.h"

namespace platform {
class SpriteRenderer;
}

class ColorChangeSystem : public platform::Behaviour {
 public:
  struct ColorChange {
    std::string id;
    platform::Color color;
    int priority = 0;
    bool solidColor = false;
  };

  platform::SpriteRenderer* spriteRenderer = nullptr;  // when null, the one on this object
  platform::Material defaultMaterial = platform::Material::Default;
  platform::Material colorMaterial = platform::Material::SolidColor;
  std::vector<ColorChange> colorChanges;  // ascending priority

  void AddColorChange(const std::string& id, platform::Color color, int priority, bool solidColor);
  // Removes every entry with that id.
  void RemoveColorChange(const std::string& id);
  void RemoveAllColorChanges();
  void ApplyColorChanges();

  void Awake() override;
};
