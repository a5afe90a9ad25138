#pragma once
// DebuggingVariables: the watch list window, a row for every DebugField of the live behaviours.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"

namespace Velmo {

class DebuggingVariable;

class DebuggingVariables : public platform::Behaviour {
 public:
  platform::Transform* spawnPivot = nullptr;
  platform::Prefab debuggingVariableObj;  // builds an object carrying a DebuggingVariable
  std::vector<platform::Ref<platform::GameObject>> instancedObjs;

  // Destroys the earlier rows, makes the new ones and rebuilds the list's layout.
  void LoadData();
  // The live rows (tests and tools).
  std::vector<DebuggingVariable*> Rows() const;
};

}  // namespace Velmo
