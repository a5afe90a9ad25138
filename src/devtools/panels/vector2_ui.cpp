/*
 * Holds a two-component value and raises one event when either input yields a number; the listener
 * reads the whole value.
 */
#include "devtools/panels/vector2_ui.h"

#include "devtools/panels/numeric_input.h"
#include "platform/ui/input_field.h"

namespace Velmo {
namespace {

void Listen(platform::InputField* input, Vector2UI* ui, void (Vector2UI::*handler)()) {
  if (!input) return;
  input->contentType = platform::InputField::ContentType::DecimalNumber;
  input->onValueChanged.Subscribe([ui, handler](const std::string&) { (ui->*handler)(); });
}

}  // namespace

void Vector2UI::Init(platform::Vector2 v) {
  value = v;
  // Init may run again to show another value; the flag keeps the inputs from being subscribed
  // twice, which would raise the event twice per edit.
  if (!listening_) {
    listening_ = true;
    Listen(x, this, &Vector2UI::OnChangedX);
    Listen(y, this, &Vector2UI::OnChangedY);
  }
  ShowFloatInput(x, v.x);
  ShowFloatInput(y, v.y);
}

void Vector2UI::OnChangedX() {
  if (ReadFloatInput(x, value.x)) onSomethingChanged.Invoke();
}
void Vector2UI::OnChangedY() {
  if (ReadFloatInput(y, value.y)) onSomethingChanged.Invoke();
}

}  // namespace Velmo
