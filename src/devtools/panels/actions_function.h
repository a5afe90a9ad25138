#pragma once
// ActionsFunction: a function row of the actions window, a button that calls its function.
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
}  // namespace platform

namespace Velmo {

class ActionsFunction : public platform::Behaviour {
 public:
  platform::Text* text = nullptr;
  platform::Image* background = nullptr;
  platform::Color darkColor{0.16f, 0.17f, 0.2f, 1};
  std::shared_ptr<platform::Sprite> darkSprite;  // the dark stripe's art; null: tint darkColor
  bool isDark = false;

  void Initialize(const DebugMembers::Function& function, com::Velmo::Tools::CachedReferences* parentObj, bool dark);
  // Calls the function, unless its owner is gone.
  void ExecuteCommand();

 private:
  DebugMembers::Function function_;
  platform::Ref<com::Velmo::Tools::CachedReferences> owner_;
};

}  // namespace Velmo
