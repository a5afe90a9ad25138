/*
 * Initialize fixes the row's kind and shows the first value; Update then polls the getter and
 * compares against the cached field for that kind. Remember both compares and stores, so it must
 * run once per value read.
 */
#include "devtools/panels/debugging_variable.h"

#include "platform/ui/text.h"

namespace Velmo {

void DebuggingVariable::Initialize(const DebugMembers::Field& field, com::Velmo::Tools::CachedReferences* parentObj) {
  field_ = field;
  owner_ = parentObj;
  type = -1;
  if (!field_.get || !owner_) return;
  const DebugValue v = field_.get();
  // Kinds above 3, the vectors, leave type at -1, which makes Update return at once.
  if (KindOf(v) <= 3) type = KindOf(v);
  // The result is ignored: a first value equal to the default, such as int 0, must still be shown.
  Remember(v);
  Show(v);
}

void DebuggingVariable::Update() {
  if (type < 0 || !owner_ || !field_.get) return;
  const DebugValue v = field_.get();
  // A getter that changes kind mid-run is not this row's kind any more: keep the last text.
  if (KindOf(v) != type) return;
  if (Remember(v)) Show(v);
}

bool DebuggingVariable::Remember(const DebugValue& v) {
  switch (KindOf(v)) {
    case 0:
      if (std::get<int>(v) == intValue) return false;
      intValue = std::get<int>(v);
      return true;
    case 1:
      if (std::get<float>(v) == floatValue) return false;
      floatValue = std::get<float>(v);
      return true;
    case 2:
      if (std::get<std::string>(v) == stringValue) return false;
      stringValue = std::get<std::string>(v);
      return true;
    case 3:
      if (std::get<bool>(v) == boolValue) return false;
      boolValue = std::get<bool>(v);
      return true;
    // Kinds with no cached field count as changed.
    default:
      return true;
  }
}

void DebuggingVariable::Show(const DebugValue& v) {
  if (!text) return;
  text->SetText(type >= 0 ? field_.name + ": " + ToText(v) : field_.name + ": ");
}

}  // namespace Velmo
