#pragma once
// Text: a label in its rect, rich text on by default (see rich_text.h for the tags).
//
// The layout is computed on demand from the current values (text, font, size, colour, wrapping,
// rect width) and cached until one of them changes, so headless runs and tests read the same lines
// a window would draw. With wrapping on, lines break at the rect width; with overflow Truncate the
// lines below the rect's bottom are dropped (Overflow lets them run past it).
#include <memory>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_anchor.h"

namespace platform {

class Font;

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

  // Lines of runs in canvas units; line positions are measured down from the top of the block.
  const TextLayout& layout();
  // Unwrapped width of the widest line, and the height at the current rect width.
  float preferredWidth();
  float preferredHeight();

  void Draw(UIDrawContext& context) override;

 private:
  const Font* ResolvedFont();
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
