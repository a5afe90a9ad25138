#include "screens/effects/color_change_system.h"

#include <algorithm>

#include "platform/render/sprite_renderer.h"

void ColorChangeSystem::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponent<platform::SpriteRenderer>();
  // Every hit adds a tint for the length of its flash, so an enemy under fire holds several at once;
  // room for them up front keeps a battle from allocating whenever one reaches a new count.
  colorChanges.reserve(16);
}

void ColorChangeSystem::AddColorChange(const std::string& id, platform::Color color, int priority, bool solidColor) {
  // The list stays ordered by priority, earlier entries first among equals; inserting after the
  // last entry of the same priority keeps that without the buffer a stable sort would allocate on
  // every hit.
  auto at = std::upper_bound(colorChanges.begin(), colorChanges.end(), priority,
                             [](int p, const ColorChange& c) { return p < c.priority; });
  colorChanges.insert(at, {id, color, priority, solidColor});
  ApplyColorChanges();
}

void ColorChangeSystem::RemoveColorChange(const std::string& id) {
  std::erase_if(colorChanges, [&](const ColorChange& c) { return c.id == id; });
  ApplyColorChanges();
}

void ColorChangeSystem::RemoveAllColorChanges() {
  colorChanges.clear();
  ApplyColorChanges();
}

void ColorChangeSystem::ApplyColorChanges() {
  if (!spriteRenderer) spriteRenderer = GetComponent<platform::SpriteRenderer>();
  if (!spriteRenderer) return;
  if (colorChanges.empty()) {
    spriteRenderer->material = defaultMaterial;
    spriteRenderer->color = platform::Color::white();
    return;
  }
  const ColorChange& top = colorChanges.front();
  spriteRenderer->material = top.solidColor ? colorMaterial : defaultMaterial;
  spriteRenderer->color = top.color;
}
