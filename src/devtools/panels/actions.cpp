/*
 * Makes one row per marked member of the live behaviours, in two passes per owner: its functions,
 * then its console fields. LoadData clears the earlier rows first, so it may be called again to
 * re-read the scene. The rows made are kept in instantedPanels, which ClearRows empties.
 */
#include "devtools/panels/actions.h"

#include "devtools/panels/actions_function.h"
#include "devtools/panels/actions_variable.h"
#include "devtools/panels/live_debug_members.h"
#include "platform/core/debug.h"
#include "platform/core/transform.h"

namespace Velmo {

void Actions::LoadData() {
  ClearRows();
  if (!generalPivot) return;
  bool dark = false;
  for (LiveDebugMembers& live : CollectLiveDebugMembers()) {
    for (const DebugMembers::Function& function : live.members.functions()) {
      auto* row = platform::Instantiate<ActionsFunction>(functionRowTemplate, generalPivot);
      if (!row) return;
      // Each function row pushes the earlier ones down: A, B, C end up as C, B, A under the
      // pivot's first child.
      row->transform()->SetSiblingIndex(1);
      row->Initialize(function, live.owner.Get(), dark);
      instantedPanels.emplace_back(row->gameObject());
      dark = !dark;
    }
    for (const DebugMembers::Field& field : live.members.fields()) {
      // A console field without a setter gets no row, as there is nothing to edit.
      if (field.mark != DebugMembers::Mark::ConsoleField || !field.set) continue;
      auto* row = platform::Instantiate<ActionsVariable>(fieldRowTemplate, generalPivot);
      if (!row) return;
      row->transform()->SetAsLastSibling();
      row->Initialize(field, live.owner.Get(), dark);
      instantedPanels.emplace_back(row->gameObject());
      dark = !dark;
    }
  }
}

void Actions::ClearRows() {
  for (auto& row : instantedPanels)
    if (row) platform::Destroy(row.Get());
  instantedPanels.clear();
}

void Actions::OnEnable() { LoadData(); }
void Actions::OnDisable() { ClearRows(); }

}  // namespace Velmo
