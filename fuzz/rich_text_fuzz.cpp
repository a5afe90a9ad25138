// The rich-text parser and the line layout on a fixed measure, and the colour parser. The first
// byte sets the flags (rich text, wrapping) and the second the wrap width; the rest is the text.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/ui/rich_text.h"

namespace {

// A monospaced face: every code point as wide as half its size, bold a little wider.
class FixedMeasure : public platform::TextMeasure {
 public:
  float Width(std::string_view utf8, float size, bool bold) const override {
    float points = 0;
    for (unsigned char c : utf8) points += (c & 0xC0) != 0x80;
    return points * size * (bold ? 0.6f : 0.5f);
  }
  float LineHeight(float size) const override { return size * 1.2f; }
  float Ascent(float size) const override { return size * 0.9f; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  if (size < 2) return 0;
  const bool richText = (data[0] & 1) == 0;
  const bool wrap = (data[0] & 2) == 0;
  const float maxWidth = data[1] * 4.0f;
  const std::string_view text = fuzz::Text(data + 2, size - 2);

  const std::vector<platform::RichTextRun> runs = platform::ParseRichText(text, platform::Color::white(), 32, richText);
  const platform::TextLayout layout = platform::LayoutRichText(runs, FixedMeasure(), maxWidth, wrap);
  layout.PlainText();
  // Sizes reach the font, which makes whole pixels of them: a tag never sets one past 2048.
  for (const platform::RichTextRun& run : runs) FUZZ_CHECK(run.size >= 0 && run.size <= 2048);
  if (!richText) {
    // Plain text is taken as it is.
    FUZZ_CHECK(runs.size() == (text.empty() ? 0u : 1u));
    if (!runs.empty()) FUZZ_CHECK(runs[0].text == text);
  }
  platform::Color color;
  platform::ParseHtmlColor(text, color);
  return 0;
}
