/*
 * Turns typed text into numbers strictly, with an empty optional for a refusal, and offers the
 * vector editors a show and read pair built on it.
 */
#include "devtools/panels/numeric_input.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "devtools/debug_members.h"
#include "platform/ui/input_field.h"

namespace Velmo {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<int> ParseIntInput(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a leading plus, so "+5" is parsed as "5".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping early means trailing text, as in "12a"; ec also reports a number too large for int.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloatInput(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  // strtof needs a terminating null, which a string_view does not promise.
  std::string copy(text);
  char* end = nullptr;
  const float value = std::strtof(copy.c_str(), &end);
  // The finite test turns away "inf", "nan" and overflow such as "1e40".
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

void ShowFloatInput(platform::InputField* input, float v) {
  if (input) input->SetTextWithoutNotify(ToText(DebugValue(v)));
}

bool ReadFloatInput(platform::InputField* input, float& component) {
  if (!input) return false;
  std::optional<float> parsed = ParseFloatInput(input->text());
  if (!parsed) return false;
  component = *parsed;
  return true;
}

}  // namespace Velmo
