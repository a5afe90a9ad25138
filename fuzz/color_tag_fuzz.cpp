// VelmoUtilities::ReplaceColorTag: the input up to the first NUL is the new colour, the rest the
// text. Every opening "<color=#...>" of the text must come out as the new tag, nothing else
// changed, so the result is what a plain left-to-right rewrite gives.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "toolkit/velmo_utilities.h"

namespace {

// The same rewrite written the plainest way, one pass over the text.
std::string Expected(std::string_view text, std::string_view color) {
  const std::string tag =
      "<color=" + std::string(color.empty() || color.front() != '#' ? "#" : "") + std::string(color) + ">";
  constexpr std::string_view kOpen = "<color=#";
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, kOpen.size()) == kOpen) {
      const size_t close = text.find('>', i);
      if (close == std::string_view::npos) break;
      out += tag;
      i = close + 1;
    } else {
      out += text[i++];
    }
  }
  out.append(text.substr(i));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  const std::string_view input = fuzz::Text(data, size);
  const size_t split = input.find('\0');
  const std::string_view color = input.substr(0, split);
  const std::string_view text = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const std::string result = com::Velmo::Tools::VelmoUtilities::ReplaceColorTag(std::string(text), color);
  FUZZ_CHECK(result == Expected(text, color));
  return 0;
}
