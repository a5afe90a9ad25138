/*
 * Turns tagged text into positioned lines in two steps that share no state. ParseRichText walks
 * the text once, holding colours and sizes on stacks and the on/off styles in counters, and cuts
 * the text into runs of one style. LayoutRichText gives those runs to a Layouter, which flattens
 * them into character items, collects words into the current line and closes that line when the
 * next word does not fit. Widths, line heights and ascents come from the caller's TextMeasure, so
 * the result is in whatever unit that measure uses.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips one pair of matching quotes; a lone or mismatched quote stays, so the value then fails to
// parse and its tag is shown as text.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// A whole number or decimal with nothing after it; false otherwise.
bool ParseNumber(std::string_view v, float& out) {
  if (v.empty() || v.size() > 32) return false;
  // strtof needs a terminated string, which a view into the tag does not give, hence the copy. The
  // end check rejects trailing characters such as "12px", and isfinite rejects "inf" and "nan".
  std::string s(v);
  char* end = nullptr;
  float f = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(f)) return false;
  out = f;
  return true;
}

struct Style {
  Color color;
  float size;
};

// No face is drawn above this many pixels, and the font turns a size into a whole pixel count: a
// tag's size past it ("<size=3e9>", typed into the console say) would overflow that conversion.
constexpr float kMaxTagSize = 2048;
float TagSize(float size) { return std::min(size, kMaxTagSize); }

}  // namespace

bool ParseHtmlColor(std::string_view text, Color& out) {
  text = Unquote(text);
  if (text.empty()) return false;
  if (text[0] == '#') {
    std::string_view h = text.substr(1);
    // Every digit is checked before the lambdas below run, because they use HexDigit's result
    // without testing for -1.
    for (char c : h)
      if (HexDigit(c) < 0) return false;
    auto pair = [&](size_t i) { return (HexDigit(h[i]) * 16 + HexDigit(h[i + 1])) / 255.0f; };
    // Multiplying by 17 doubles the digit: 'f' gives 15 * 17 = 255, and '8' gives 136, the same as
    // "88".
    auto single = [&](size_t i) { return HexDigit(h[i]) * 17 / 255.0f; };
    switch (h.size()) {
      case 3:
        out = {single(0), single(1), single(2), 1};
        return true;
      case 4:
        out = {single(0), single(1), single(2), single(3)};
        return true;
      case 6:
        out = {pair(0), pair(2), pair(4), 1};
        return true;
      case 8:
        out = {pair(0), pair(2), pair(4), pair(6)};
        return true;
      default:
        return false;
    }
  }
  struct Named {
    const char* name;
    Color color;
  };
  static const Named kNames[] = {
      {"red", Color::red()},         {"green", Color::green()},
      {"blue", Color::blue()},       {"white", Color::white()},
      {"black", Color::black()},     {"yellow", Color::yellow()},
      {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.627f, 0.125f, 0.941f, 1}},
      {"grey", Color::grey()},       {"gray", Color::grey()},
      {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},
      {"clear", Color::clear()},
  };
  std::string name = Lower(text);
  for (const Named& n : kNames)
    if (name == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize, bool richText) {
  std::vector<RichTextRun> runs;
  if (!richText) {
    if (!text.empty()) runs.push_back({std::string(text), baseColor, baseSize});
    return runs;
  }
  // The innermost open tag is at the back; an empty stack means the base value applies.
  std::vector<Color> colors;
  std::vector<float> sizes;
  int noBreak = 0, bold = 0, italic = 0;
  auto current = [&] {
    RichTextRun r;
    r.color = colors.empty() ? baseColor : colors.back();
    r.size = sizes.empty() ? baseSize : sizes.back();
    r.noBreak = noBreak > 0;
    r.bold = bold > 0;
    r.italic = italic > 0;
    return r;
  };
  // Text with the same style as the last run is joined to it, so "a<b></b>b" gives the single run
  // "ab". A sprite run never takes text, since its sprite index would hide it from the layout.
  auto append = [&](std::string_view piece) {
    RichTextRun style = current();
    if (!runs.empty()) {
      RichTextRun& last = runs.back();
      if (last.sprite < 0 && last.color == style.color && last.size == style.size && last.noBreak == style.noBreak &&
          last.bold == style.bold && last.italic == style.italic) {
        last.text.append(piece);
        return;
      }
    }
    style.text = std::string(piece);
    runs.push_back(std::move(style));
  };

  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      size_t next = text.find('<', i);
      if (next == std::string_view::npos) next = text.size();
      append(text.substr(i, next - i));
      i = next;
      continue;
    }
    size_t close = text.find('>', i + 1);
    size_t reopen = text.find('<', i + 1);
    // A '<' met before the next '>' means the first one opens no tag. In "a < b <b>c</b>" the
    // first '<' becomes text and the scan resumes right after it, so the later <b> is still
    // recognised.
    if (close == std::string_view::npos || (reopen != std::string_view::npos && reopen < close)) {
      append("<");  // no tag here: the '<' is text
      ++i;
      continue;
    }
    std::string_view body = text.substr(i + 1, close - i - 1);
    std::string lower = Lower(body);
    std::string_view key = lower, value;
    bool hasValue = false;
    if (size_t eq = lower.find('='); eq != std::string::npos) {
      key = std::string_view(lower).substr(0, eq);
      // Tag names match in any case through the lowered copy, while the value keeps its original
      // case. The index eq fits both strings because Lower works byte for byte and keeps the
      // length.
      value = body.substr(eq + 1);
      hasValue = true;
    }
    bool handled = true;
    if (hasValue && key == "color") {
      Color c;
      if (ParseHtmlColor(value, c))
        colors.push_back(c);
      else
        handled = false;
    } else if (!hasValue && key == "/color") {
      if (!colors.empty()) colors.pop_back();
    } else if (hasValue && key == "size") {
      std::string_view v = Unquote(value);
      float cur = sizes.empty() ? baseSize : sizes.back();
      float n = 0;
      // A percentage is taken of baseSize, not of the enclosing size, whereas a signed number is
      // added to the current size. With base 20 inside <size=40>, "50%" gives 10 and "+5" gives
      // 45. The signed case must be tested before the plain one, or "+5" would be read as an
      // absolute 5.
      if (!v.empty() && v.back() == '%' && ParseNumber(v.substr(0, v.size() - 1), n) && n >= 0)
        sizes.push_back(TagSize(baseSize * n / 100.0f));
      else if (!v.empty() && (v[0] == '+' || v[0] == '-') && ParseNumber(v, n))
        sizes.push_back(TagSize(std::max(0.0f, cur + n)));
      else if (ParseNumber(v, n) && n >= 0)
        sizes.push_back(TagSize(n));
      else
        handled = false;
    } else if (!hasValue && key == "/size") {
      if (!sizes.empty()) sizes.pop_back();
    } else if (hasValue && key == "sprite") {
      std::string_view v = Unquote(value);
      float n = 0;
      // The upper bound keeps the cast to int in range, and the floor test refuses fractions. The
      // sprite takes the current size and style, but stays a run of its own.
      if (ParseNumber(v, n) && n >= 0 && n == std::floor(n) && n < 1e6f) {
        RichTextRun r = current();
        r.sprite = static_cast<int>(n);
        runs.push_back(std::move(r));
      } else {
        handled = false;
      }
    } else if (!hasValue && key == "nobr") {
      ++noBreak;
    } else if (!hasValue && key == "/nobr") {
      // Stopping at zero keeps a stray closing tag from cancelling a later opening one.
      noBreak = std::max(0, noBreak - 1);
    } else if (!hasValue && key == "b") {
      ++bold;
    } else if (!hasValue && key == "/b") {
      bold = std::max(0, bold - 1);
    } else if (!hasValue && key == "i") {
      ++italic;
    } else if (!hasValue && key == "/i") {
      italic = std::max(0, italic - 1);
    } else {
      handled = false;
    }
    // An unhandled tag goes back into the text whole, brackets included, in the style current at
    // that point.
    if (!handled) append(text.substr(i, close - i + 1));
    i = close + 1;
  }
  return runs;
}

std::string TextLayout::PlainText() const {
  std::string out;
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l) out += '\n';
    for (const LaidRun& r : lines[l].runs) out += r.text;
  }
  return out;
}

namespace {

// One character (UTF-8 code point) or one inline icon.
struct Item {
  int run;
  // Byte offsets into the text of the run with index `run`; both are 0 for a sprite, which has no
  // text.
  uint32_t begin, end;
  bool space, newline, noBreak;
};

class Layouter {
 public:
  Layouter(const std::vector<RichTextRun>& runs, const TextMeasure& m, float maxWidth, bool wrap)
      : runs_(runs), m_(m), maxWidth_(maxWidth), wrap_(wrap && maxWidth > 0) {}

  // Good for one call per object: it appends to items_ and moves layout_ out at the end. Words are
  // found over the flat item list, so a style change inside a word, as in "ab<b>cd</b>", gives no
  // place to break.
  TextLayout Run() {
    BuildItems();
    size_t n = items_.size();
    size_t i = 0;
    while (i < n) {
      const Item& it = items_[i];
      // Tested before anything else, so a newline ends the line even inside <nobr>. Its own run
      // gives the height if the line is empty.
      if (it.newline) {
        FinishLine(it.run);
        ++i;
        continue;
      }
      if (it.space && !it.noBreak) {
        Add(i, i + 1);
        ++i;
        continue;
      }
      size_t j = i;
      bool anyNoBreak = false;
      // A space inside <nobr> counts as part of the word, which holds the whole phrase together.
      while (j < n && !items_[j].newline && (!items_[j].space || items_[j].noBreak)) {
        anyNoBreak |= items_[j].noBreak;
        ++j;
      }
      float w = Width(i, j);
      // The spaces before the word count only if the word joins this line. With maxWidth 100,
      // content 60 and a space of 10, a word of 30 fits exactly, while one of 40 would reach 110
      // and starts a new line.
      if (wrap_ && lineHasContent_ && contentWidth_ + pendingSpace_ + w > maxWidth_) FinishLine(items_[i].run);
      if (wrap_ && w > maxWidth_ && !anyNoBreak) {
        // A word longer than a line: break it between characters.
        for (size_t k = i; k < j; ++k) {
          float cw = Width(k, k + 1);
          // The lineHasContent_ test lets a character wider than the line be placed anyway, rather
          // than closing a line with nothing visible on it.
          if (lineHasContent_ && contentWidth_ + pendingSpace_ + cw > maxWidth_) FinishLine(items_[k].run);
          Add(k, k + 1, cw);
        }
      } else {
        Add(i, j, w);
      }
      i = j;
    }
    // Closes the last line. Text ending in a newline gets one more empty line, so "a\n" has two,
    // and a run with empty text still gets one line with its size's height.
    if (!line_.empty() || layout_.lines.empty() || endsWithNewline_) FinishLine(runs_.empty() ? -1 : lastRun_);
    for (const TextLine& l : layout_.lines) layout_.preferredWidth = std::max(layout_.preferredWidth, l.width);
    layout_.preferredHeight = top_;
    // With no runs at all, the placeholder line just added is thrown away and the layout has no
    // lines.
    if (runs_.empty()) layout_ = {};
    return std::move(layout_);
  }

 private:
  void BuildItems() {
    for (int r = 0; r < static_cast<int>(runs_.size()); ++r) {
      const RichTextRun& run = runs_[r];
      lastRun_ = r;
      if (run.sprite >= 0) {
        items_.push_back({r, 0, 0, false, false, run.noBreak});
        continue;
      }
      const std::string& s = run.text;
      for (uint32_t b = 0; b < s.size();) {
        // Continuation bytes (10xxxxxx) join the byte before them, so a break between characters
        // cannot split a code point.
        uint32_t e = b + 1;
        while (e < s.size() && (static_cast<unsigned char>(s[e]) & 0xC0) == 0x80) ++e;
        char c = s[b];
        items_.push_back({r, b, e, c == ' ' || c == '\t', c == '\n', run.noBreak});
        b = e;
      }
    }
    endsWithNewline_ = !items_.empty() && items_.back().newline;
  }

  // Width of items [a, b), measured run by run.
  float Width(size_t a, size_t b) const {
    float w = 0;
    size_t k = a;
    while (k < b) {
      const RichTextRun& run = runs_[items_[k].run];
      if (run.sprite >= 0) {
        w += m_.SpriteWidth(run.sprite, run.size);
        ++k;
        continue;
      }
      size_t e = k;
      while (e < b && items_[e].run == items_[k].run) ++e;
      // Neighbouring items of one run are measured as one string, not summed by character. This
      // relies on [a, b) covering an unbroken stretch of bytes within each run.
      w += m_.Width(std::string_view(run.text).substr(items_[k].begin, items_[e - 1].end - items_[k].begin), run.size,
                    run.bold);
      k = e;
    }
    return w;
  }

  // A lone space is held in pendingSpace_ and joins contentWidth_ only when something follows it,
  // so spaces at the end never push a line over the limit. A negative width asks for measuring
  // here.
  void Add(size_t a, size_t b, float width = -1) {
    bool space = items_[a].space && b == a + 1;
    if (width < 0) width = Width(a, b);
    for (size_t k = a; k < b; ++k) line_.push_back(k);
    if (space) {
      pendingSpace_ += width;
    } else {
      contentWidth_ += pendingSpace_ + width;
      pendingSpace_ = 0;
      lineHasContent_ = true;
    }
  }

  // Turns the collected item indices into laid runs, one per source run on this line, then resets
  // the line state. styleRun matters only when nothing visible remains: that run's size then sets
  // the line's height and ascent, or both stay 0 if it is -1.
  void FinishLine(int styleRun) {
    TextLine line;
    // Trailing spaces neither show nor count.
    size_t end = line_.size();
    while (end > 0 && items_[line_[end - 1]].space) --end;
    size_t k = 0;
    float x = 0;
    while (k < end) {
      const Item& first = items_[line_[k]];
      const RichTextRun& run = runs_[first.run];
      LaidRun lr;
      lr.color = run.color;
      lr.size = run.size;
      lr.bold = run.bold;
      lr.italic = run.italic;
      lr.x = x;
      if (run.sprite >= 0) {
        lr.sprite = run.sprite;
        lr.width = m_.SpriteWidth(run.sprite, run.size);
        ++k;
      } else {
        size_t e = k;
        while (e < end && items_[line_[e]].run == first.run && (e == k || line_[e] == line_[e - 1] + 1)) ++e;
        lr.text = run.text.substr(first.begin, items_[line_[e - 1]].end - first.begin);
        lr.width = m_.Width(lr.text, run.size, run.bold);
        k = e;
      }
      x += lr.width;
      // The largest size on the line decides its height and ascent, so mixed sizes share one
      // baseline.
      line.height = std::max(line.height, m_.LineHeight(lr.size));
      line.ascent = std::max(line.ascent, m_.Ascent(lr.size));
      line.runs.push_back(std::move(lr));
    }
    if (line.runs.empty() && styleRun >= 0) {
      line.height = m_.LineHeight(runs_[styleRun].size);
      line.ascent = m_.Ascent(runs_[styleRun].size);
    }
    line.width = x;
    line.top = top_;
    top_ += line.height;
    layout_.lines.push_back(std::move(line));
    line_.clear();
    contentWidth_ = pendingSpace_ = 0;
    lineHasContent_ = false;
  }

  const std::vector<RichTextRun>& runs_;
  const TextMeasure& m_;
  float maxWidth_;
  bool wrap_;
  std::vector<Item> items_;
  // Indices into items_ for the line being built; FinishLine empties it.
  std::vector<size_t> line_;
  float contentWidth_ = 0, pendingSpace_ = 0, top_ = 0;
  bool lineHasContent_ = false, endsWithNewline_ = false;
  int lastRun_ = -1;
  TextLayout layout_;
};

}  // namespace

TextLayout LayoutRichText(const std::vector<RichTextRun>& runs, const TextMeasure& measure, float maxWidth, bool wrap) {
  return Layouter(runs, measure, maxWidth, wrap).Run();
}

}  // namespace platform
