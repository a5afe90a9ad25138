/*
 * Bends text by hooking a per-glyph modifier into a Text while enabled. The modifier reads
 * m_radius on each call, so a changed radius needs no re-enable, and OnDisable unhooks the Text
 * remembered at enable, even if m_TextComponent has changed since.
 */
#include "screens/effects/circular_text.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/ui/text.h"

void CircularText::Bend(platform::TextGlyph& glyph, float radius) {
  using platform::Mathf::Deg2Rad;
  const float r = radius + glyph.baseline;
  if (std::fabs(r) < 1e-4f) return;
  const float x = (glyph.vertices[0].x + glyph.vertices[3].x) * 0.5f;
  // x as an arc length from the top of the circle, in degrees; 90° is the top.
  const float theta = ((x / (2.0f * platform::Mathf::PI * r)) - 0.5f) * 360.0f + 90.0f;
  // At x = 0 theta is -90, so the turn is 0 and the centre (0, r). A quarter circumference to the
  // right gives theta 0, a turn of -90 degrees and the centre (r, 0).
  const float turn = (-theta - 90.0f) * Deg2Rad;
  const float c = std::cos(turn), s = std::sin(turn);
  const platform::Vector3 centre{r * std::cos(theta * Deg2Rad), -r * std::sin(theta * Deg2Rad), 0};
  for (platform::Vector3& v : glyph.vertices) {
    const float dx = v.x - x, dy = v.y - glyph.baseline;
    v = {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c, 0};
  }
}

void CircularText::OnEnable() {
  if (!m_TextComponent) m_TextComponent = GetComponent<platform::Text>();
  bentText_ = m_TextComponent;
  if (!m_TextComponent) return;
  m_TextComponent->glyphModifier = [this](platform::TextGlyph& g) { Bend(g, m_radius); };
}

void CircularText::OnDisable() {
  if (platform::Text* text = bentText_.Get()) text->glyphModifier = nullptr;
  bentText_.Reset();
}
