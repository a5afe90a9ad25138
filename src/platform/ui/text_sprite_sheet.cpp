/*
 * Hands out the icon for an index from one map shared by the whole process, loading it on the
 * first request unless it was registered before.
 */
#include "platform/ui/text_sprite_sheet.h"

#include <string>
#include <unordered_map>

#include "platform/render/sprite.h"

namespace platform {
namespace {
// Null entries remember icons that failed to load, so the error is logged once.
std::unordered_map<int, std::shared_ptr<Sprite>>& Sheet() {
  // Never deleted, so the map does not release its sprites during static destruction.
  static auto* sheet = new std::unordered_map<int, std::shared_ptr<Sprite>>();
  return *sheet;
}
}  // namespace

void TextSpriteSheet::Register(int index, std::shared_ptr<Sprite> sprite) { Sheet()[index] = std::move(sprite); }

std::shared_ptr<Sprite> TextSpriteSheet::Get(int index) {
  auto& sheet = Sheet();
  if (auto it = sheet.find(index); it != sheet.end()) return it->second;
  auto sprite = Sprite::Load("glyphs/" + std::to_string(index));
  sheet[index] = sprite;
  return sprite;
}

float TextSpriteSheet::Aspect(int index) {
  auto s = Get(index);
  // Zero height would be a zero divisor; such an icon counts as square.
  if (!s || s->size().x <= 0 || s->size().y <= 0) return 1.0f;
  return s->size().x / s->size().y;
}

void TextSpriteSheet::Clear() { Sheet().clear(); }

}  // namespace platform
