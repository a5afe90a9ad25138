#pragma once
// Parsing of the panel's numeric inputs: the whole text must be the number (surrounding blanks
// allowed); anything else is no value, so a half-typed entry ("", "-", "1.") never reaches a field.
#include <optional>
#include <string_view>

namespace platform {
class InputField;
}

namespace Velmo {

std::optional<int> ParseIntInput(std::string_view text);
std::optional<float> ParseFloatInput(std::string_view text);

// A component editor's input: shows `v` without raising its change event.
void ShowFloatInput(platform::InputField* input, float v);
// Parses the input's text into `component`; false (and `component` kept) when it is no number.
bool ReadFloatInput(platform::InputField* input, float& component);

}  // namespace Velmo
