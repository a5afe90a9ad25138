/*
 * Joins three decimal inputs into one vector. With value (1, 2, 3), typing 5 into the second box
 * makes it (1, 5, 3) and raises onSomethingChanged once, whose listener takes the whole vector.
 */
#include "devtools/panels/vector3_ui.h"

#include "devtools/panels/numeric_input.h"
#include "platform/ui/input_field.h"

namespace Velmo {
namespace {

// The subscription holds a plain pointer to the editor, so the editor must live as long as the
// input can raise changes.
void Listen(platform::InputField* input, Vector3UI* ui, void (Vector3UI::*handler)()) {
  if (!input) return;
  input->contentType = platform::InputField::ContentType::DecimalNumber;
  input->onValueChanged.Subscribe([ui, handler](const std::string&) { (ui->*handler)(); });
}

}  // namespace

void Vector3UI::Init(platform::Vector3 v) {
  value = v;
  // Only the first Init subscribes; later ones just replace the numbers.
  if (!listening_) {
    listening_ = true;
    Listen(x, this, &Vector3UI::OnChangedX);
    Listen(y, this, &Vector3UI::OnChangedY);
    Listen(z, this, &Vector3UI::OnChangedZ);
  }
  ShowFloatInput(x, v.x);
  ShowFloatInput(y, v.y);
  ShowFloatInput(z, v.z);
}

void Vector3UI::OnChangedX() {
  if (ReadFloatInput(x, value.x)) onSomethingChanged.Invoke();
}
void Vector3UI::OnChangedY() {
  if (ReadFloatInput(y, value.y)) onSomethingChanged.Invoke();
}
void Vector3UI::OnChangedZ() {
  if (ReadFloatInput(z, value.z)) onSomethingChanged.Invoke();
}

}  // namespace Velmo
