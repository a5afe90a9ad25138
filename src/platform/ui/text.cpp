/*
 * Turns a string into lines of runs fitted to the rect and hands them to the draw list. layout()
 * parses and measures behind a cache key, and both drawing paths place their text from its result.
 * Without a glyphModifier, Draw() emits whole runs; with one, DrawGlyphs() takes character boxes
 * from Glyphs(), lets the modifier move each, and derives position, angle and size from the moved
 * corners. Alignment, baseline and icon arithmetic appears in both Draw() and Glyphs(), and the
 * fontless width estimate in both FontMeasure and Glyphs(), so each pair must change together.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/render/font.h"
#include "platform/render/sprite.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_sprite_sheet.h"

namespace platform {
namespace {

// Font metrics; without a font (none could be opened) a fixed-width estimate keeps layout going.
class FontMeasure : public TextMeasure {
 public:
  explicit FontMeasure(const Font* font) : font_(font) {}
  float Width(std::string_view utf8, float size, bool bold) const override {
    const Font* f = bold && bold_ ? bold_ : font_;
    if (f) return f->Measure(utf8, size);
    float n = 0;
    // Counts the bytes that start a UTF-8 character and skips continuation bytes (10xxxxxx). Three
    // bytes holding two characters at size 20 measure 2 * 20 * 0.55 = 22.
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n * size * 0.55f;
  }
  float LineHeight(float size) const override { return font_ ? font_->LineHeight(size) : size * 1.2f; }
  float Ascent(float size) const override { return font_ ? font_->Ascent(size) : size * 0.9f; }
  // Asking for the aspect may load the icon, so measuring a text can already touch the sprite
  // assets.
  float SpriteWidth(int sprite, float size) const override { return size * TextSpriteSheet::Aspect(sprite); }
  const Font* bold_ = nullptr;

 private:
  const Font* font_;
};

// Only the default font has a bold partner here. For another font this is null, and bold runs are
// measured and drawn with the regular face.
const Font* BoldFor(const Font* f) {
  auto def = Font::Default();
  if (f && def && f == def.get()) {
    auto bold = Font::DefaultBold();
    return bold ? bold.get() : nullptr;
  }
  return nullptr;
}

}  // namespace

const Font* Text::ResolvedFont() {
  if (font) return font.get();
  // Kept for the whole run: fonts must not close during static destruction.
  static auto* def = new std::shared_ptr<Font>(Font::Default());
  return def->get();
}

const TextLayout& Text::layout() {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  const Font* f = ResolvedFont();
  // Alpha is fixed at 1 in the key and applied only when drawing, so fading a label does not
  // rebuild its layout.
  Color rgb{color_.r, color_.g, color_.b, 1};
  bool truncate = overflow == Overflow::Truncate;
  // Compared field by field first: the text is copied only when something changed.
  if (valid_ && key_.text == text && key_.font == f && key_.fontSize == fontSize && key_.width == r.width &&
      key_.height == r.height && key_.color == rgb && key_.wrapping == wrapping && key_.richText == richText &&
      key_.truncate == truncate)
    return layout_;
  // Filled by position: the order must match the fields of Key, where height comes last.
  key_ = {text, f, fontSize, r.width, rgb, wrapping, richText, truncate, r.height};
  valid_ = true;
  FontMeasure m(key_.font);
  m.bold_ = BoldFor(key_.font);
  runs_ = ParseRichText(text, key_.color, fontSize, richText);
  layout_ = LayoutRichText(runs_, m, r.width, wrapping);
  if (key_.truncate) {
    // Keeps the leading lines whose bottom edge fits, with 0.01 of slack for rounding. Three lines
    // of 40 in a rect 100 high end at 40, 80 and 120, so two stay.
    size_t keep = 0;
    while (keep < layout_.lines.size() && layout_.lines[keep].top + layout_.lines[keep].height <= r.height + 0.01f)
      ++keep;
    layout_.lines.resize(keep);
    // Shrunk to the kept lines, because vertical alignment places the block by this height;
    // preferredHeight() then reports the cut height too.
    layout_.preferredHeight = keep ? layout_.lines.back().top + layout_.lines.back().height : 0;
  }
  return layout_;
}

float Text::preferredWidth() {
  const Font* f = ResolvedFont();
  // A cache apart from layout(), since this width does not depend on the rect. unwrappedSize_
  // starts at -1 so that the first call measures even an empty text.
  if (unwrappedFor_ != text || unwrappedFont_ != f || unwrappedSize_ != fontSize) {
    FontMeasure m(f);
    m.bold_ = BoldFor(f);
    unwrappedWidth_ =
        LayoutRichText(ParseRichText(text, Color::white(), fontSize, richText), m, 0, false).preferredWidth;
    unwrappedFor_ = text;
    unwrappedFont_ = f;
    unwrappedSize_ = fontSize;
  }
  return unwrappedWidth_;
}

float Text::preferredHeight() { return layout().preferredHeight; }

// The utf8 views point into the text behind the cached layout, so use the glyphs before layout()
// rebuilds it.
std::vector<TextGlyph> Text::Glyphs() {
  std::vector<TextGlyph> out;
  RectTransform* rt = rectTransform();
  if (!rt) return out;
  const TextLayout& l = layout();
  const Font* regular = ResolvedFont();
  const Font* bold = BoldFor(regular);
  Rect r = rt->rect();
  // y grows upwards, so the free height is taken off the top edge: a block of 80 in a rect of 200
  // with middle alignment starts 60 below it. A block taller than the rect makes the difference
  // negative and, unless upper aligned, sticks out above.
  float top = r.yMax() - (r.height - l.preferredHeight) * VerticalFraction(alignment);
  for (size_t li = 0; li < l.lines.size(); ++li) {
    const TextLine& line = l.lines[li];
    float left = r.xMin() + (r.width - line.width) * HorizontalFraction(alignment);
    float baseline = top - (line.top + line.ascent);
    for (const LaidRun& run : line.runs) {
      const Font* f = run.bold && bold ? bold : regular;
      float ascent = f ? f->Ascent(run.size) : run.size * 0.9f;
      // The fontless 0.9 and 0.3 add up to the 1.2 line height that FontMeasure estimates.
      float descent = f ? std::max(0.0f, f->LineHeight(run.size) - ascent) : run.size * 0.3f;
      auto add = [&](float x0, float x1, float below, float above, std::string_view utf8, int sprite) {
        TextGlyph& g = out.emplace_back();
        g.vertices[0] = {x0, baseline - below, 0};
        g.vertices[1] = {x0, baseline + above, 0};
        g.vertices[2] = {x1, baseline + above, 0};
        g.vertices[3] = {x1, baseline - below, 0};
        g.baseline = baseline;
        g.descent = below;
        g.line = static_cast<int>(li);
        g.utf8 = utf8;
        g.sprite = sprite;
        g.size = run.size;
        g.color = run.color;
        g.bold = run.bold;
      };
      float runLeft = left + run.x;
      if (run.sprite >= 0) {
        // An icon reaches a fifth of its size below the baseline: at size 30, 6 below and 24
        // above.
        add(runLeft, runLeft + run.width, run.size * 0.2f, run.size * 0.8f, {}, run.sprite);
        continue;
      }
      // One character at a time; each starts where the run's text before it ends (kerning kept).
      auto width = [&](std::string_view part) {
        if (f) return f->Measure(part, run.size);
        float n = 0;
        for (char c : part) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n * run.size * 0.55f;
      };
      std::string_view text = run.text;
      size_t i = 0;
      while (i < text.size()) {
        // Continuation bytes are taken along, so a character of several bytes stays whole.
        size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        std::string_view ch = text.substr(i, next - i);
        float x0 = width(text.substr(0, i)), x1 = width(text.substr(0, next));
        // Whitespace gets no glyph and never reaches the modifier, but its width still counts in
        // the prefixes measured for later characters.
        if (ch != " " && ch != "\n" && ch != "\t") add(runLeft + x0, runLeft + x1, descent, ascent, ch, -1);
        i = next;
      }
    }
  }
  return out;
}

void Text::DrawGlyphs(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  Color tint = tint_;
  float alpha = color_.a * tint.a * ctx.groupAlpha;
  const Font* regular = ResolvedFont();
  const Font* bold = BoldFor(regular);
  std::vector<TextGlyph> glyphs = Glyphs();
  for (TextGlyph& g : glyphs) {
    // Taken before the modifier runs, as the unmoved height that the stretch is measured against.
    const float localHeight = g.vertices[1].y - g.vertices[0].y;
    glyphModifier(g);
    // Both divisions below need a positive height.
    if (localHeight <= 0) continue;
    // The baseline's point on the moved left edge, the turn of the moved bottom edge and the
    // stretch of the left edge, all in screen space.
    const float below = g.descent / localHeight;
    // With 9 of a 36 high box below the baseline, the text's origin lies a quarter of the way up
    // the left edge.
    const Vector3 bottomLeft = rt->TransformPoint(g.vertices[0]);
    const Vector3 topLeft = rt->TransformPoint(g.vertices[1]);
    const Vector3 bottomRight = rt->TransformPoint(g.vertices[3]);
    const Vector3 at = bottomLeft + (topLeft - bottomLeft) * below;
    const float angle = std::atan2(bottomRight.y - bottomLeft.y, bottomRight.x - bottomLeft.x) * Mathf::Rad2Deg;
    // Includes the canvas scale: a left edge 72 long on screen for a local height of 36 gives 2,
    // so size 30 is drawn at 60.
    const float stretch = (topLeft - bottomLeft).magnitude() / localHeight;
    if (g.sprite >= 0) {
      auto icon = TextSpriteSheet::Get(g.sprite);
      if (!icon) continue;
      // Icons take the tint and the alpha but not the run's colour.
      Color c{tint.r, tint.g, tint.b, alpha};
      ctx.list->AddQuad(icon.get(), Material::Default,
                        {bottomLeft.x, bottomLeft.y, (bottomRight - bottomLeft).magnitude(), localHeight * stretch}, c,
                        angle, {0, 0});
      continue;
    }
    Color c{g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * alpha};
    ctx.list->AddText(g.bold && bold ? bold : regular, g.size * stretch, g.utf8, {at.x, at.y}, c, angle);
  }
}

void Text::Draw(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || !ctx.list) return;
  // A fully transparent text skips the modifier calls as well.
  if (glyphModifier) {
    if (color_.a * tint_.a * ctx.groupAlpha > 0) DrawGlyphs(ctx);
    return;
  }
  const TextLayout& l = layout();
  if (l.lines.empty()) return;
  Color tint = tint_;
  float alpha = color_.a * tint.a * ctx.groupAlpha;
  if (alpha <= 0) return;
  Rect r = rt->rect();
  Vector3 scale = rt->lossyScale();
  // Text is sized by the vertical scale alone, while an icon's width follows the horizontal one.
  float pxScale = std::fabs(scale.y);
  const Font* regular = ResolvedFont();
  const Font* bold = BoldFor(regular);
  float top = r.yMax() - (r.height - l.preferredHeight) * VerticalFraction(alignment);
  for (const TextLine& line : l.lines) {
    float left = r.xMin() + (r.width - line.width) * HorizontalFraction(alignment);
    float baseline = top - (line.top + line.ascent);
    for (const LaidRun& run : line.runs) {
      Vector3 at = rt->TransformPoint({left + run.x, baseline, 0});
      if (run.sprite >= 0) {
        auto icon = TextSpriteSheet::Get(run.sprite);
        // Nothing is drawn, but the layout has already reserved the icon's width.
        if (!icon) continue;
        Vector3 bottom = rt->TransformPoint({left + run.x, baseline - run.size * 0.2f, 0});
        Color c{tint.r, tint.g, tint.b, alpha};
        ctx.list->AddQuad(icon.get(), Material::Default,
                          {bottom.x, bottom.y, run.width * std::fabs(scale.x), run.size * pxScale}, c);
        continue;
      }
      if (run.text.empty()) continue;
      Color c{run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * alpha};
      ctx.list->AddText(run.bold && bold ? bold : regular, run.size * pxScale, run.text, {at.x, at.y}, c);
    }
  }
}

}  // namespace platform
