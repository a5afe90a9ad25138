/*
 * Turns sprite files into Sprite objects that hold the raw file bytes and a size read from the
 * header, without decoding pixels. Load resolves a name to a file through a cache and passes the
 * bytes to FromBytes, which sends them to the SVG or the PNG size reader. A file whose size cannot
 * be read yields a logged error and null, so a Sprite returned from here has a positive width and
 * height, which SdlRenderer relies on when it divides by them.
 */
#include "platform/render/sprite.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/core/assets.h"
#include "platform/core/debug.h"

namespace platform {
namespace {

std::unordered_map<std::string, std::shared_ptr<Sprite>>& Cache() {
  static auto* cache = new std::unordered_map<std::string, std::shared_ptr<Sprite>>();
  return *cache;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A length of an SVG attribute, in CSS pixels; nullopt for a percentage (relative to a viewport
// the file does not have) and for text that is not a length (then *bad is set).
std::optional<float> ParseLength(std::string_view v, bool* bad) {
  while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
  float number = 0;
  // Parsing ignores the locale and stops at the unit: in "2em" the e has no digits after it, so 2
  // is read and "em" remains. It also accepts inf and nan, hence the finite check.
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
  if (ec != std::errc() || !std::isfinite(number)) {
    *bad = true;
    return std::nullopt;
  }
  std::string_view unit(end, static_cast<size_t>(v.data() + v.size() - end));
  while (!unit.empty() && IsSpace(unit.front())) unit.remove_prefix(1);
  struct Unit {
    const char* name;
    float pixels;
  };
  // Fixed at 96 pixels to the inch, so 72pt is 96 and 10mm about 37.8. No font is known here, so
  // em and ex take set values.
  static constexpr Unit kUnits[] = {{"", 1.0f},    {"px", 1.0f},          {"pt", 96.0f / 72.0f},
                                    {"pc", 16.0f}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f},
                                    {"in", 96.0f}, {"em", 16.0f},         {"ex", 8.0f}};
  // The bad flag stays unset, so ReadSvgSize treats a percentage like an absent attribute and
  // turns to the viewBox.
  if (unit == "%") return std::nullopt;
  for (const Unit& u : kUnits)
    if (unit == u.name) return number * u.pixels;
  *bad = true;
  return std::nullopt;
}

// Reads the value of `name` among the attributes of one tag (the text between "<svg" and ">").
std::optional<std::string_view> Attribute(std::string_view attrs, std::string_view name) {
  // Walks whole attributes instead of searching for the name, so "stroke-width" or text inside
  // another value is not taken for "width". The result is a view into the document.
  size_t i = 0;
  while (i < attrs.size()) {
    while (i < attrs.size() && (IsSpace(attrs[i]) || attrs[i] == '/')) ++i;
    size_t nameStart = i;
    while (i < attrs.size() && !IsSpace(attrs[i]) && attrs[i] != '=' && attrs[i] != '/') ++i;
    std::string_view attrName = attrs.substr(nameStart, i - nameStart);
    while (i < attrs.size() && IsSpace(attrs[i])) ++i;
    if (i >= attrs.size() || attrs[i] != '=') {
      if (attrName.empty()) ++i;
      continue;  // an attribute without a value
    }
    ++i;
    while (i < attrs.size() && IsSpace(attrs[i])) ++i;
    if (i >= attrs.size()) break;
    std::string_view value;
    if (attrs[i] == '"' || attrs[i] == '\'') {
      char quote = attrs[i++];
      size_t close = attrs.find(quote, i);
      if (close == std::string_view::npos) break;
      value = attrs.substr(i, close - i);
      i = close + 1;
    } else {
      size_t start = i;
      while (i < attrs.size() && !IsSpace(attrs[i])) ++i;
      value = attrs.substr(start, i - start);
    }
    if (attrName == name) return value;
  }
  return std::nullopt;
}

// The authored size of an SVG document: width/height, else its viewBox (a single given side
// keeps the viewBox's aspect). Returns false with `error` describing the fault.
bool ReadSvgSize(std::string_view doc, Vector2& size, std::string& error) {
  size_t i = 0;
  std::string_view attrs;
  bool found = false;
  // Steps over comments, processing instructions and the DOCTYPE until the first element. A
  // construct that does not end breaks out with found still false, which becomes the error below.
  while (!found) {
    i = doc.find('<', i);
    if (i == std::string_view::npos) {
      error = "no <svg> element";
      return false;
    }
    if (doc.compare(i, 4, "<!--") == 0) {
      size_t end = doc.find("-->", i + 4);
      if (end == std::string_view::npos) break;
      i = end + 3;
    } else if (doc.compare(i, 2, "<?") == 0) {
      size_t end = doc.find("?>", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 2;
    } else if (doc.compare(i, 2, "<!") == 0) {
      // DOCTYPE, possibly with an internal subset in brackets.
      size_t bracket = doc.find('[', i);
      // The first '>' may close a declaration inside the brackets, so if a bracket opens before
      // it, the search moves on to the "]>" that ends the subset.
      size_t close = doc.find('>', i);
      if (bracket != std::string_view::npos && bracket < close) close = doc.find("]>", bracket);
      if (close == std::string_view::npos) break;
      i = close + 1;
    } else {
      size_t nameEnd = i + 1;
      while (nameEnd < doc.size() && !IsSpace(doc[nameEnd]) && doc[nameEnd] != '>' && doc[nameEnd] != '/') ++nameEnd;
      std::string_view tag = doc.substr(i + 1, nameEnd - i - 1);
      // A namespace prefix is allowed, as in x:svg; the length test refuses an empty one.
      if (tag != "svg" && !(tag.size() > 4 && tag.substr(tag.size() - 4) == ":svg")) {
        error = "the root element is <" + std::string(tag) + ">, not <svg>";
        return false;
      }
      size_t close = doc.find('>', nameEnd);
      if (close == std::string_view::npos) break;
      attrs = doc.substr(nameEnd, close - nameEnd);
      found = true;
    }
  }
  if (!found) {
    error = "the document ends inside its first tag";
    return false;
  }

  std::optional<float> width, height;
  for (auto [name, out] : {std::pair{"width", &width}, std::pair{"height", &height}}) {
    if (auto v = Attribute(attrs, name)) {
      bool bad = false;
      *out = ParseLength(*v, &bad);
      if (bad) {
        error = std::string(name) + " \"" + std::string(*v) + "\" is not a length";
        return false;
      }
    }
  }
  std::optional<Vector2> box;
  if (auto v = Attribute(attrs, "viewBox")) {
    float n[4];
    int count = 0;
    const char* p = v->data();
    const char* end = p + v->size();
    while (count < 4) {
      while (p < end && (IsSpace(*p) || *p == ',')) ++p;
      if (p >= end) break;
      auto [next, ec] = std::from_chars(p, end, n[count]);
      if (ec != std::errc()) break;
      p = next;
      ++count;
    }
    // The first two numbers, the origin, are read but do not affect the size. A malformed viewBox
    // is refused even when width and height are given.
    if (count != 4 || n[2] <= 0 || n[3] <= 0) {
      error = "viewBox \"" + std::string(*v) + "\" is not four numbers with a positive width and height";
      return false;
    }
    box = Vector2(n[2], n[3]);
  }
  if (width && height) {
    size = {*width, *height};
  } else if (box && width) {
    // Scales the given side by the box's aspect: width 50 with a 200 × 100 box gives a height of
    // 50 * 100 / 200 = 25.
    size = {*width, *width * box->y / box->x};
  } else if (box && height) {
    size = {*height * box->x / box->y, *height};
  } else if (box) {
    size = *box;
  } else {
    error = "the <svg> has neither width and height nor a viewBox";
    return false;
  }
  // Written as a negated comparison so that NaN fails too.
  if (!(size.x > 0) || !(size.y > 0)) {
    error = "the size " + std::to_string(size.x) + " x " + std::to_string(size.y) + " is not positive";
    return false;
  }
  return true;
}

// PNG stores integers with the highest byte first, whatever the machine's order: the bytes 0, 0,
// 1, 0 make 256.
uint32_t BigEndian32(const std::byte* p) {
  return (std::to_integer<uint32_t>(p[0]) << 24) | (std::to_integer<uint32_t>(p[1]) << 16) |
         (std::to_integer<uint32_t>(p[2]) << 8) | std::to_integer<uint32_t>(p[3]);
}

// A PNG's pixel size from its IHDR chunk (no decoding, so headless runs need no image library).
bool ReadPngSize(std::span<const std::byte> bytes, Vector2& size, std::string& error) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk type at offset 12, then the
  // width at 16 and the height at 20. Damage after them goes unnoticed until the image is decoded.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    error = "not a PNG file";
    return false;
  }
  uint32_t w = BigEndian32(bytes.data() + 16), h = BigEndian32(bytes.data() + 20);
  if (w == 0 || h == 0 || w > 65535 || h > 65535) {
    error = "the PNG size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
    return false;
  }
  size = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

bool ReadFile(const std::filesystem::path& file, std::vector<std::byte>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff length = in.tellg();
  // A failed tellg gives -1, which must not reach the resize as a huge unsigned size.
  if (length < 0) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<size_t>(length));
  in.read(reinterpret_cast<char*>(out.data()), length);
  return static_cast<bool>(in) || in.eof();
}

}  // namespace

uint64_t Sprite::NextUid() {
  static uint64_t next = 1;
  return next++;
}

// The bytes are measured first and moved into the sprite afterwards, because the size readers work
// on views of them.
std::shared_ptr<Sprite> Sprite::FromBytes(std::string name, std::vector<std::byte> bytes, bool isSvg) {
  Vector2 size;
  std::string error;
  bool ok = isSvg
                ? ReadSvgSize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), size, error)
                : ReadPngSize(bytes, size, error);
  if (!ok) {
    Debug::LogError("Sprite " + name + ": " + error);
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name_ = std::move(name);
  sprite->isSvg_ = isSvg;
  sprite->bytes_ = std::move(bytes);
  sprite->size_ = size;
  return sprite;
}

// A name with an extension gives one path; "ui/icon" gives the .svg and then the .png, and Load
// takes the first that exists.
std::vector<std::string> Sprite::CandidateFiles(std::string_view name) {
  const std::string base = "assets/sprites/" + std::string(name);
  if (name.ends_with(".svg") || name.ends_with(".png")) return {base};
  return {base + ".svg", base + ".png"};
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view name) {
  std::string key(name);
  auto& cache = Cache();
  // Cached under the name as given, so "a" and "a.svg" yield two Sprites from one file. Failures
  // are not stored, so a missing file is searched for and logged again.
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  std::vector<std::filesystem::path> candidates;
  for (const std::string& relative : CandidateFiles(key)) candidates.push_back(Assets::Path(relative));
  for (const auto& file : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    std::vector<std::byte> bytes;
    // The first file found decides: if it is unreadable or invalid, the next candidate is not
    // tried.
    if (!ReadFile(file, bytes)) {
      Debug::LogError("Sprite \"" + key + "\": cannot read " + file.string());
      return nullptr;
    }
    bool isSvg = file.extension() == ".svg";
    auto sprite = FromBytes(file.string(), std::move(bytes), isSvg);
    if (!sprite) return nullptr;  // FromBytes named the file
    sprite->name_ = key;
    sprite->path_ = file;
    cache.emplace(key, sprite);
    return sprite;
  }
  std::string tried = candidates[0].string();
  if (candidates.size() > 1) tried += " (nor .png)";
  Debug::LogError("Sprite \"" + key + "\": no file " + tried);
  return nullptr;
}

// One shared object outside the cache, so ClearCache does not affect it. SdlRenderer compares
// against this pointer and draws its plain white texture instead of rasterising the SVG.
std::shared_ptr<Sprite> Sprite::White() {
  static const std::shared_ptr<Sprite> white = [] {
    static constexpr char kSvg[] =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
        "<rect width=\"100\" height=\"100\" fill=\"#ffffff\"/></svg>";
    std::vector<std::byte> bytes(sizeof(kSvg) - 1);
    std::memcpy(bytes.data(), kSvg, bytes.size());
    return FromBytes("White", std::move(bytes), true);
  }();
  return white;
}

// Drops the cache's references; sprites still held elsewhere live on, and the next Load of their
// name makes a separate object.
void Sprite::ClearCache() { Cache().clear(); }

}  // namespace platform
