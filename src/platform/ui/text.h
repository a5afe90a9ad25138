#pragma once
// Text: a label in its rect, rich text on by default (see rich_text.h for the tags).
//
// The layout is computed on demand from the current values (text, font, size, colour, wrapping,
// rect width) and cached until one of them changes, so headless runs and tests read the same lines
// a window would draw. With wrapping on, lines break at the rect width; with overflow Truncate the
// lines below the rect's bottom are dropped (Overflow lets them run past it).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_anchor.h"

namespace platform {

class Font;

// One visible character of a Text about to be drawn, in the rect's local space (y up). A glyph
// modifier may move the four corners; the character is then drawn along its moved box (turned with
// its bottom edge, sized by its left edge).
struct TextGlyph {
  Vector3 vertices[4];    // bottom left, top left, top right, bottom right
  float baseline = 0;     // local y of the character's line's baseline
  float descent = 0;      // how far the box reaches below the baseline (the rest is above)
  int line = 0;           // index in layout().lines
  std::string_view utf8;  // the character (empty for an inline icon); valid until the text changes
  int sprite = -1;        // >= 0: an inline icon of the TextSpriteSheet
  float size = 0;         // the run's font size, canvas units
  Color color;            // the run's colour
  bool bold = false;
};

class Text : public Graphic {
 public:
  enum class Overflow { Overflow, Truncate };

  std::string text;
  std::shared_ptr<Font> font;  // null: Font::Default()
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrapping = true;
  Overflow overflow = Overflow::Overflow;
  bool richText = true;

  void SetText(std::string value) { text = std::move(value); }

  // Called for every visible character just before the text is drawn (the text's pre-render step);
  // while set, the text is drawn character by character so that each may be moved and turned.
  std::function<void(TextGlyph&)> glyphModifier;
  // The characters as the layout places them, before any modifier, in drawing order.
  std::vector<TextGlyph> Glyphs();

  // Lines of runs in canvas units; line positions are measured down from the top of the block.
  const TextLayout& layout();
  // Unwrapped width of the widest line, and the height at the current rect width.
  float preferredWidth();
  float preferredHeight();

  void Draw(UIDrawContext& context) override;

 private:
  const Font* ResolvedFont();
  void DrawGlyphs(UIDrawContext& context);
  struct Key {
    std::string text;
    const Font* font = nullptr;
    float fontSize = 0, width = 0;
    Color color;
    bool wrapping = false, richText = false, truncate = false;
    float height = 0;
    bool operator==(const Key&) const = default;
  };
  Key key_;
  bool valid_ = false;
  TextLayout layout_;
  std::vector<RichTextRun> runs_;
  std::string unwrappedFor_;
  float unwrappedWidth_ = 0;
  const Font* unwrappedFont_ = nullptr;
  float unwrappedSize_ = -1;
};

}  // namespace platform
