#pragma once
// Vector2UI: the editor of a two-component field row (see Vector3UI).
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace platform {
class InputField;
}

namespace Velmo {

class Vector2UI : public platform::Behaviour {
 public:
  platform::InputField* x = nullptr;
  platform::InputField* y = nullptr;
  platform::Vector2 value;
  platform::Event<> onSomethingChanged;

  void Init(platform::Vector2 v);
  void OnChangedX();
  void OnChangedY();

 private:
  bool listening_ = false;
};

}  // namespace Velmo
