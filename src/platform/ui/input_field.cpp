#include "platform/ui/input_field.h"

// STUB: the field keeps its text; focus and typing come with the input work.
namespace platform {

void InputField::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  onValueChanged.Invoke(text_);
}
void InputField::SetTextWithoutNotify(const std::string& value) { text_ = value; }
bool InputField::isFocused() const { return false; }
void InputField::ActivateInputField() {}
void InputField::DeactivateInputField() {}
InputField* InputField::Focused() { return nullptr; }
void InputField::OnPointerClick(PointerEventData&) {}
void InputField::Update() {}
void InputField::OnDisable() {}
void InputField::OnDestroy() {}

}  // namespace platform
