#pragma once
// Vector3UI: the editor of a three-component field row, one decimal input per component. An
// edit that parses goes into its component and raises onSomethingChanged; one that does not
// (an empty box, a lone "-") leaves the value as it was.
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace platform {
class InputField;
}

namespace Velmo {

class Vector3UI : public platform::Behaviour {
 public:
  platform::InputField* x = nullptr;
  platform::InputField* y = nullptr;
  platform::InputField* z = nullptr;
  platform::Vector3 value;
  platform::Event<> onSomethingChanged;

  // Writes each component into its input (raising nothing) and listens to the inputs.
  void Init(platform::Vector3 v);
  void OnChangedX();
  void OnChangedY();
  void OnChangedZ();

 private:
  bool listening_ = false;
};

}  // namespace Velmo
