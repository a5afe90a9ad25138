/*
 * Checks rich text in two stages. ParseRichText turns tagged text into runs, each with one style
 * and either text or a sprite, and LayoutRichText arranges those runs into measured lines. The
 * parser tests look at the runs directly. The layout tests go through Lay, which chains both
 * stages and measures with FixedMeasure, so widths and heights can be worked out by hand without a
 * font. Joined and Lines flatten the results into strings, writing a sprite as its number in
 * brackets.
 */
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Every character is half its size wide; lines are 1.2 sizes high.
class FixedMeasure : public TextMeasure {
 public:
  // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top two bits and are
  // skipped. The two bytes C3 A9 therefore count once and are 5 wide at size 10.
  float Width(std::string_view s, float size, bool) const override {
    float n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n * size * 0.5f;
  }
  float LineHeight(float size) const override { return size * 1.2f; }
  float Ascent(float size) const override { return size; }
};

// Differs from every colour the tags in these tests ask for, so a run that fell back to the base
// colour can't pass for a coloured one.
const Color kBase{0.2f, 0.3f, 0.4f, 1};

// A sprite index of 0 or more marks a sprite run; with a negative index the run is text.
std::string Joined(const std::vector<RichTextRun>& runs) {
  std::string s;
  for (const auto& r : runs) s += r.sprite >= 0 ? "[" + std::to_string(r.sprite) + "]" : r.text;
  return s;
}

// The tolerance is below one 8-bit step (1 / 255 = 0.0039) but covers the three-decimal values in
// the colour table.
void ExpectColor(Color a, Color b) {
  EXPECT_NEAR(a.r, b.r, 0.003f);
  EXPECT_NEAR(a.g, b.g, 0.003f);
  EXPECT_NEAR(a.b, b.b, 0.003f);
  EXPECT_NEAR(a.a, b.a, 0.003f);
}

// Covers six, eight and three hex digits, a quoted value, and names in either case. Three digits
// are doubled, so #00F means 0000FF. An eight-digit value ends in alpha, 0x80 being 128 / 255; the
// other forms are opaque. A closing tag with nothing after it must not leave an empty second run.
TEST(RichTextParse, ColourTagsInEveryForm) {
  struct Case {
    const char* text;
    Color expected;
  } cases[] = {
      {"<color=#FF0000>x</color>", {1, 0, 0, 1}},
      {"<color=#00ff0080>x</color>", {0, 1, 0, 128 / 255.0f}},
      {"<color=#00F>x</color>", {0, 0, 1, 1}},
      {"<color=\"#FFFFFF\">x", {1, 1, 1, 1}},
      {"<color=red>x", {1, 0, 0, 1}},
      {"<color=orange>x", {1, 0.647f, 0, 1}},
      {"<color=grey>x", {0.5f, 0.5f, 0.5f, 1}},
      {"<color=Gray>x", {0.5f, 0.5f, 0.5f, 1}},
      {"<color=cyan>x", {0, 1, 1, 1}},
      {"<color=magenta>x", {1, 0, 1, 1}},
      {"<color=purple>x", {0.627f, 0.125f, 0.941f, 1}},
      {"<color=black>x", {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto runs = ParseRichText(c.text, kBase, 10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "x");
    ExpectColor(runs[0].color, c.expected);
  }
}

TEST(RichTextParse, NestedTagsReturnToTheOuterValue) {
  auto runs = ParseRichText("<color=red>a<color=blue>b</color>c</color>d", kBase, 10);
  ASSERT_EQ(runs.size(), 4u);
  ExpectColor(runs[0].color, Color::red());
  ExpectColor(runs[1].color, Color::blue());
  ExpectColor(runs[2].color, Color::red());
  ExpectColor(runs[3].color, kBase);
  EXPECT_EQ(Joined(runs), "abcd");
}

// 50% of 40 is 20, 30 is absolute, and +4 adds to the size around it, giving 34. Each closing tag
// goes back one level, so d is at 20 again rather than at the base size.
TEST(RichTextParse, SizesRelativeAbsoluteAndNested) {
  auto runs = ParseRichText("<size=50%>a<size=30>b<size=+4>c</size></size>d</size>e", kBase, 40);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_FLOAT_EQ(runs[0].size, 20);
  EXPECT_FLOAT_EQ(runs[1].size, 30);
  EXPECT_FLOAT_EQ(runs[2].size, 34);
  EXPECT_FLOAT_EQ(runs[3].size, 20);
  EXPECT_FLOAT_EQ(runs[4].size, 40);
}

TEST(RichTextParse, ATagSizeStopsAtTheLargestAFaceIsDrawnAt) {
  // Larger sizes used to reach the font's whole-pixel conversion, which overflows past 2^31.
  const char* texts[] = {"<size=3e9>x", "<size=1e38>x", "<size=+3e38><size=+3e38>x", "<size=1e38%>x"};
  // The stacked pair would add up to 6e38, beyond the range of a float, and the percentage case is
  // huge even after scaling. All of them have to end at the cap of 2048.
  for (const char* text : texts) {
    auto runs = ParseRichText(text, kBase, 40);
    ASSERT_EQ(runs.size(), 1u) << text;
    EXPECT_FLOAT_EQ(runs[0].size, 2048) << text;
  }
  EXPECT_FLOAT_EQ(ParseRichText("<size=2000>x", kBase, 40)[0].size, 2000) << "sizes below the cap are kept";
}

TEST(RichTextParse, SpriteIsItsOwnRunInTheCurrentStyle) {
  auto runs = ParseRichText("Cost: 50 <size=50%><sprite=12></size>!", kBase, 40);
  // The size tags around the sprite enclose no text, so they add no runs of their own; they only
  // give the sprite its size of 50% of 40.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Cost: 50 ");
  EXPECT_EQ(runs[1].sprite, 12);
  EXPECT_TRUE(runs[1].text.empty());
  EXPECT_FLOAT_EQ(runs[1].size, 20);
  EXPECT_EQ(runs[2].text, "!");
}

TEST(RichTextParse, BoldItalicAndNobrAreStyleFlags) {
  auto runs = ParseRichText("<b>B</b><i>I</i><nobr>N N</nobr>", kBase, 10);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_FALSE(runs[0].italic);
  EXPECT_TRUE(runs[1].italic);
  EXPECT_TRUE(runs[2].noBreak);
  EXPECT_EQ(runs[2].text, "N N");
}

// A rejected tag has to survive character for character and must not change the colour of what
// follows it.
TEST(RichTextParse, MalformedAndUnknownTagsStayPlainText) {
  const char* cases[] = {
      "<color=#GG0000>x",   // bad hex
      "<color=#12345>x",    // wrong length
      "<color=fuchsia2>x",  // unknown name
      "<colr=red>x",        // unknown tag
      "<size=abc>x",        // not a number
      "<size=-5%>x",        // negative percentage
      "<sprite=-1>x",       // negative icon
      "<sprite=1.5>x",      // not a whole number
      "<sprite=>x",         // no value
      "a < b and c > d",    // comparison, not a tag
      "unclosed <color=red", "<", "<<b>>", "<>",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    auto runs = ParseRichText(c, kBase, 10);
    std::string plain = Joined(runs);
    // The first < can't open a tag because another < follows it, so it stays as text. The
    // remaining <b> is consumed, and the last > is text again.
    if (std::string(c) == "<<b>>") {
      EXPECT_EQ(plain, "<>");  // the inner <b> is a real tag
    } else {
      EXPECT_EQ(plain, c);
    }
    for (const auto& r : runs) ExpectColor(r.color, kBase);
  }
}

TEST(RichTextParse, StrayClosingTagsAreDroppedAndUnclosedOnesLastToTheEnd) {
  auto runs = ParseRichText("a</color></size></nobr></b>b<color=red>c", kBase, 10);
  // The dropped tags change no style, so a and b merge into a single run.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "ab");
  ExpectColor(runs[0].color, kBase);
  EXPECT_EQ(runs[1].text, "c");
  ExpectColor(runs[1].color, Color::red());
}

TEST(RichTextParse, RichTextOffKeepsTagsAsText) {
  auto runs = ParseRichText("<color=red>x</color>", kBase, 10, false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<color=red>x</color>");
}

TextLayout Lay(const char* text, float maxWidth, bool wrap = true, float size = 10) {
  return LayoutRichText(ParseRichText(text, kBase, size), FixedMeasure(), maxWidth, wrap);
}

// Joins the runs of each line, so a word that spans several styles reads as one piece in the
// expectations.
std::vector<std::string> Lines(const TextLayout& l) {
  std::vector<std::string> out;
  for (const auto& line : l.lines) {
    std::string s;
    for (const auto& r : line.runs) s += r.sprite >= 0 ? "[" + std::to_string(r.sprite) + "]" : r.text;
    out.push_back(s);
  }
  return out;
}

using V = std::vector<std::string>;

// A line may fill the width exactly: "aaa bbb" is 7 * 5 = 35 and fits 35 but not 34. The space at
// a break belongs to neither line, and a final newline opens an empty line. In the first nobr case
// "aaa bbb" would fit into 40, yet the break has to come before the protected part.
TEST(RichTextLayout, WrapsBetweenWordsAtTheWidth) {
  // 5 units a character at size 10.
  struct Case {
    const char* text;
    float width;
    bool wrap;
    V lines;
  } cases[] = {
      {"aaa bbb ccc", 35, true, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 34, true, {"aaa", "bbb", "ccc"}},
      {"aaa bbb ccc", 35, false, {"aaa bbb ccc"}},
      {"aaa bbb ccc", 0, true, {"aaa bbb ccc"}},     // no width: no wrapping
      {"abcdefghij", 25, true, {"abcde", "fghij"}},  // a long word breaks between characters
      {"a\nb", 100, true, {"a", "b"}},
      {"a\n", 100, true, {"a", ""}},
      {"\n\nx", 100, true, {"", "", "x"}},
      {"aaa <nobr>bbb ccc</nobr>", 40, true, {"aaa", "bbb ccc"}},    // never broken inside
      {"<nobr>abcdefghij</nobr> x", 25, true, {"abcdefghij", "x"}},  // overflows instead
      {"ab<color=red>cd</color> ef", 20, true, {"abcd", "ef"}},      // a word across runs stays whole
      {"x <sprite=3> y", 100, true, {"x [3] y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lines(Lay(c.text, c.width, c.wrap)), c.lines);
  }
}

TEST(RichTextLayout, TrailingSpacesDoNotCountInTheLineWidth) {
  TextLayout l = Lay("aaa bbb ccc", 35);
  ASSERT_EQ(l.lines.size(), 2u);
  // Counting the space at the break would make this 40, more than the limit. The preferred width
  // is that of the widest line.
  EXPECT_FLOAT_EQ(l.lines[0].width, 35);
  EXPECT_FLOAT_EQ(l.lines[1].width, 15);
  EXPECT_FLOAT_EQ(l.preferredWidth, 35);
}

// Size 10 letters are 5 wide and the size 20 letter is 10, so the runs start at 0, 10 and 20 and
// the line is 25 wide. The large letter alone sets the first line's height of 24 and its ascent of
// 20. The next line starts below that and adds 12, which makes 36.
TEST(RichTextLayout, RunsCarryPositionsAndLinesTheirLargestSize) {
  TextLayout l = Lay("ab<size=20>C</size>d\ne", 0, false);
  ASSERT_EQ(l.lines.size(), 2u);
  const TextLine& first = l.lines[0];
  ASSERT_EQ(first.runs.size(), 3u);
  EXPECT_FLOAT_EQ(first.runs[1].x, 10);
  EXPECT_FLOAT_EQ(first.runs[1].width, 10);
  EXPECT_FLOAT_EQ(first.runs[2].x, 20);
  EXPECT_FLOAT_EQ(first.height, 24);
  EXPECT_FLOAT_EQ(first.ascent, 20);
  EXPECT_FLOAT_EQ(l.lines[1].top, 24);
  EXPECT_FLOAT_EQ(l.preferredHeight, 36);
  EXPECT_FLOAT_EQ(l.preferredWidth, 25);
}

TEST(RichTextLayout, SpriteTakesItsAdvance) {
  TextLayout l = Lay("a<sprite=1>b", 0, false, 10);
  ASSERT_EQ(l.lines.size(), 1u);
  ASSERT_EQ(l.lines[0].runs.size(), 3u);
  EXPECT_EQ(l.lines[0].runs[1].sprite, 1);
  EXPECT_FLOAT_EQ(l.lines[0].runs[1].width, 10);  // square icon at size 10
  EXPECT_FLOAT_EQ(l.lines[0].runs[2].x, 15);
}

// Unlike text that ends in a newline, an empty string doesn't even produce an empty line, so it
// takes no height.
TEST(RichTextLayout, EmptyTextHasNoLines) {
  TextLayout l = Lay("", 100);
  EXPECT_TRUE(l.lines.empty());
  EXPECT_EQ(l.preferredHeight, 0);
}

TEST(RichTextLayout, Utf8CharactersAreNeverSplit) {
  TextLayout l = Lay("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 10);  // four two-byte letters, two a line
  // The extra parentheses keep the comma inside the braces from being read as a separator between
  // macro arguments.
  EXPECT_EQ(Lines(l), (V{"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}));
}

}  // namespace
