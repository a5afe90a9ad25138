#pragma once
// Actions: the actions window. Each time it is enabled it makes a row for every ConsoleFunction
// (placed second among the pivot's children) and every ConsoleField (placed last) of the live
// behaviours, striping them from light; disabling it destroys the rows it made.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"

namespace Velmo {

class Actions : public platform::Behaviour {
 public:
  platform::Prefab fieldRowTemplate;     // builds an object carrying an ActionsVariable
  platform::Prefab functionRowTemplate;  // builds an object carrying an ActionsFunction
  platform::Transform* generalPivot = nullptr;
  std::vector<platform::Ref<platform::GameObject>> instantedPanels;

  void LoadData();
  // Destroys the rows made (at the end of the frame, as every destruction).
  void ClearRows();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Velmo
