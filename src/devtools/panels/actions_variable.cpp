/*
 * Reads a field once, picks the one editor that suits the kind of its value, and sends that
 * editor's changes back through Write. The kind found in Initialize is stored in type, and each
 * change handler checks it before writing. The row does not poll: a change made elsewhere shows
 * only when the row is built again.
 */
#include "devtools/panels/actions_variable.h"

#include <cstdio>
#include <string>

#include "devtools/panels/boolean_ui.h"
#include "devtools/panels/numeric_input.h"
#include "devtools/panels/vector2_ui.h"
#include "devtools/panels/vector3_ui.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace {
// A decimal field shows plain digits ("0.00001", never "1e-05"), which its filter keeps and reads
// back as the same number.
std::string FixedText(float value) {
  // The longest finite float takes 47 characters here (sign, 39 digits, point, 6 decimals), so 64
  // leaves room.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(value));
  std::string text = buffer;
  // Drops trailing zeros, then a bare point: "2.500000" becomes "2.5" and "3.000000" becomes "3".
  // The point is required first, so that the zeros of a whole number could not be eaten.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // A tiny negative such as -0.0000001 prints as "-0.000000" and is trimmed to "-0".
  return text == "-0" ? "0" : text;
}
}  // namespace

namespace Velmo {

// Meant for a freshly made row: each call adds another subscription to the editor it shows.
void ActionsVariable::Initialize(const DebugMembers::Field& field, com::Velmo::Tools::CachedReferences* parentObj,
                                 bool dark) {
  field_ = field;
  owner_ = parentObj;
  isDark = dark;
  if (text) text->SetText(field_.name);
  if (background && dark) {
    if (darkSprite)
      background->sprite = darkSprite;
    else
      background->SetColor(darkColor);
  }
  const DebugValue v = field_.get && owner_ ? field_.get() : DebugValue(std::string());
  // Without a getter or a living owner the kind is -1, which matches no editor, so all of them are
  // hidden and only the name shows.
  type = field_.get && owner_ ? KindOf(v) : -1;

  using ContentType = platform::InputField::ContentType;
  const bool textual = type >= 0 && type <= 2;
  if (inputField) {
    inputField->gameObject()->SetActive(textual);
    if (textual) {
      inputField->contentType = type == 0   ? ContentType::IntegerNumber
                                : type == 1 ? ContentType::DecimalNumber
                                            : ContentType::Standard;
      // Set without notifying, so that showing the value does not write it back to the field.
      inputField->SetTextWithoutNotify(type == 1 ? FixedText(std::get<float>(v)) : ToText(v));
      inputField->onValueChanged.Subscribe([this](const std::string&) { OnTextChanged(); });
    }
  }
  if (booleanUI) {
    booleanUI->gameObject()->SetActive(type == 3);
    if (type == 3) {
      booleanUI->Init(std::get<bool>(v));
      booleanUI->onSwitch.Subscribe([this](BooleanUI& ui) { OnBooleanChanged(ui); });
    }
  }
  if (vector3UI) {
    vector3UI->gameObject()->SetActive(type == 4);
    if (type == 4) {
      vector3UI->Init(std::get<platform::Vector3>(v));
      vector3UI->onSomethingChanged.Subscribe([this] { OnVector3Changed(*vector3UI); });
    }
  }
  if (vector2UI) {
    vector2UI->gameObject()->SetActive(type == 5);
    if (type == 5) {
      vector2UI->Init(std::get<platform::Vector2>(v));
      vector2UI->onSomethingChanged.Subscribe([this] { OnVector2Changed(*vector2UI); });
    }
  }
}

void ActionsVariable::OnTextChanged() {
  if (!inputField) return;
  const std::string& value = inputField->text();
  switch (type) {
    case 0:
      // The test is for a parsed value, not a nonzero one: typing 0 is written.
      if (std::optional<int> parsed = ParseIntInput(value)) Write(*parsed);
      break;
    case 1:
      if (std::optional<float> parsed = ParseFloatInput(value)) Write(*parsed);
      break;
    case 2:
      Write(value);
      break;
    default:
      break;
  }
}

void ActionsVariable::OnBooleanChanged(BooleanUI& ui) {
  if (type == 3) Write(ui.boolState);
}
void ActionsVariable::OnVector3Changed(Vector3UI& ui) {
  if (type == 4) Write(ui.value);
}
void ActionsVariable::OnVector2Changed(Vector2UI& ui) {
  if (type == 5) Write(ui.value);
}

// The last gate before the field: the setter runs only while the owner lives, since the row may
// still be on screen after it is gone.
void ActionsVariable::Write(const DebugValue& v) {
  if (owner_ && field_.set) field_.set(v);
}

}  // namespace Velmo
