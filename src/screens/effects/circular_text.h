#pragma once
// CircularText: bends the characters of a Text along a circle of m_radius (canvas units) around
// the text's origin, the middle of the text on top. Applied at every draw while enabled.
#include "platform/core/object.h"
#include "toolkit/cached_references.h"

namespace platform {
class Text;
struct TextGlyph;
}  // namespace platform

class CircularText : public com::Velmo::Tools::CachedReferences {
 public:
  platform::Text* m_TextComponent = nullptr;  // when null, the Text on this object
  float m_radius = 10;

  // Moves one character onto the circle: the middle of its bottom edge at its baseline goes to the
  // point whose arc from the top is the character's x, and the character turns to follow the curve.
  // A circle of (almost) no radius leaves it as laid out.
  static void Bend(platform::TextGlyph& glyph, float radius);

  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Ref<platform::Text> bentText_;
};
