#include "platform/ui/text.h"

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
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n * size * 0.55f;
  }
  float LineHeight(float size) const override { return font_ ? font_->LineHeight(size) : size * 1.2f; }
  float Ascent(float size) const override { return font_ ? font_->Ascent(size) : size * 0.9f; }
  float SpriteWidth(int sprite, float size) const override { return size * TextSpriteSheet::Aspect(sprite); }
  const Font* bold_ = nullptr;

 private:
  const Font* font_;
};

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
  Color rgb{color_.r, color_.g, color_.b, 1};
  bool truncate = overflow == Overflow::Truncate;
  // Compared field by field first: the text is copied only when something changed.
  if (valid_ && key_.text == text && key_.font == f && key_.fontSize == fontSize && key_.width == r.width &&
      key_.height == r.height && key_.color == rgb && key_.wrapping == wrapping && key_.richText == richText &&
      key_.truncate == truncate)
    return layout_;
  key_ = {text, f, fontSize, r.width, rgb, wrapping, richText, truncate, r.height};
  valid_ = true;
  FontMeasure m(key_.font);
  m.bold_ = BoldFor(key_.font);
  runs_ = ParseRichText(text, key_.color, fontSize, richText);
  layout_ = LayoutRichText(runs_, m, r.width, wrapping);
  if (key_.truncate) {
    size_t keep = 0;
    while (keep < layout_.lines.size() && layout_.lines[keep].top + layout_.lines[keep].height <= r.height + 0.01f)
      ++keep;
    layout_.lines.resize(keep);
    layout_.preferredHeight = keep ? layout_.lines.back().top + layout_.lines.back().height : 0;
  }
  return layout_;
}

float Text::preferredWidth() {
  const Font* f = ResolvedFont();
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

void Text::Draw(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || !ctx.list) return;
  const TextLayout& l = layout();
  if (l.lines.empty()) return;
  Color tint = tint_;
  float alpha = color_.a * tint.a * ctx.groupAlpha;
  if (alpha <= 0) return;
  Rect r = rt->rect();
  Vector3 scale = rt->lossyScale();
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
