#pragma once
// ActionsVariable: a field row of the actions window: the field's name and an editor for its
// kind (an integer, decimal or free text input, the toggle, or a vector editor). Edits go back
// into the field at once through its setter; text that does not parse leaves the field alone.
#include <memory>

#include "devtools/debug_members.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "toolkit/cached_references.h"

namespace platform {
class Text;
class Image;
class Sprite;
class InputField;
}  // namespace platform

namespace Velmo {

class BooleanUI;
class Vector2UI;
class Vector3UI;

class ActionsVariable : public platform::Behaviour {
 public:
  platform::Text* text = nullptr;
  platform::Image* background = nullptr;
  platform::InputField* inputField = nullptr;
  BooleanUI* booleanUI = nullptr;
  Vector3UI* vector3UI = nullptr;
  Vector2UI* vector2UI = nullptr;
  platform::Color darkColor{0.16f, 0.17f, 0.2f, 1};
  std::shared_ptr<platform::Sprite> darkSprite;  // the dark stripe's art; null: tint darkColor
  bool isDark = false;
  int type = -1;  // 0 int, 1 float, 2 string, 3 bool, 4 Vector3, 5 Vector2

  void Initialize(const DebugMembers::Field& field, com::Velmo::Tools::CachedReferences* parentObj, bool dark);
  void OnTextChanged();
  void OnBooleanChanged(BooleanUI& ui);
  void OnVector3Changed(Vector3UI& ui);
  void OnVector2Changed(Vector2UI& ui);

 private:
  void Write(const DebugValue& v);
  DebugMembers::Field field_;
  platform::Ref<com::Velmo::Tools::CachedReferences> owner_;
};

}  // namespace Velmo
