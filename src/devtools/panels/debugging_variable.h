#pragma once
// DebuggingVariable: one row of the watch list, "name: value". Each frame it re-reads its field
// and rewrites the text only when the value differs from the last one seen. Vector fields show
// the name alone and are never refreshed; a row whose owner is gone stays as it was.
#include <string>

#include "devtools/debug_members.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "toolkit/cached_references.h"

namespace platform {
class Text;
}

namespace Velmo {

class DebuggingVariable : public platform::Behaviour {
 public:
  platform::Text* text = nullptr;
  int type = -1;  // 0 int, 1 float, 2 string, 3 bool; −1 before Initialize or for other kinds
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  bool boolValue = false;

  void Initialize(const DebugMembers::Field& field, com::Velmo::Tools::CachedReferences* parentObj);
  void Update() override;

 private:
  // True when the value differs from the last one seen, which it then becomes.
  bool Remember(const DebugValue& v);
  void Show(const DebugValue& v);
  DebugMembers::Field field_;
  platform::Ref<com::Velmo::Tools::CachedReferences> owner_;
};

}  // namespace Velmo
