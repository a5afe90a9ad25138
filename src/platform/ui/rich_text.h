#pragma once
// Rich text: parsing of the inline tags and layout into lines of runs. Pure functions, no scene.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>, <color=name> (red, green, blue, white,
// black, yellow, orange, purple, grey/gray, cyan, magenta, clear) ... </color>; <size=N%>,
// <size=N> (absolute), <size=+N> / <size=-N> (relative) ... </size> (at most 2048, the largest
// a face is drawn at); <sprite=N> (an inline icon of the TextSpriteSheet); <nobr> ... </nobr> (no
// line break inside); <b>, <i> and their closings.
// Opening tags nest (a closing tag returns to the value before its opening tag); a closing tag
// without its opening tag is dropped; an unclosed tag lasts to the end. A malformed or unknown tag
// is kept as plain text. Line breaks: "\n" in the text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct RichTextRun {
  std::string text;  // UTF-8, may hold '\n'; empty for a sprite
  Color color;
  float size = 0;
  int sprite = -1;  // >= 0: an inline icon instead of text
  bool noBreak = false;
  bool bold = false;
  bool italic = false;
};

// Runs of equal style in text order. With richText false the whole text is one plain run.
std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize, bool richText = true);
// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; false (and `out` untouched) otherwise.
bool ParseHtmlColor(std::string_view text, Color& out);

// Metrics the layout asks for; Text gives the font's, tests give fixed ones.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual float Width(std::string_view utf8, float size, bool bold) const = 0;
  virtual float LineHeight(float size) const = 0;
  virtual float Ascent(float size) const = 0;
  // Advance of an inline icon; square by default.
  virtual float SpriteWidth(int sprite, float size) const { return size; }
};

struct LaidRun {
  std::string text;
  Color color;
  float size = 0;
  int sprite = -1;
  bool bold = false, italic = false;
  float x = 0;  // from the line's left end
  float width = 0;
};

struct TextLine {
  std::vector<LaidRun> runs;
  float width = 0;   // without trailing spaces
  float top = 0;     // distance from the top of the text block down to the line's top
  float height = 0;  // line height (the largest of its sizes)
  float ascent = 0;  // top of the line down to the baseline
};

struct TextLayout {
  std::vector<TextLine> lines;
  float preferredWidth = 0;   // the widest line
  float preferredHeight = 0;  // all lines
  // The text of every line joined by "\n" with the tags removed (sprites as nothing): for tests.
  std::string PlainText() const;
};

// Breaks lines at "\n" and, when `wrap` and maxWidth > 0, between words so that no line is wider
// than maxWidth; a word longer than a line is broken between characters unless it is inside
// <nobr>, which never breaks (the line overflows instead).
TextLayout LayoutRichText(const std::vector<RichTextRun>& runs, const TextMeasure& measure, float maxWidth, bool wrap);

}  // namespace platform
