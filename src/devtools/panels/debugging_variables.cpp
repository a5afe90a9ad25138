/*
 * Rebuilds the watch list from scratch: old rows go, the live behaviours are collected again, and
 * each DebugField gets a row that then refreshes itself. Rows are kept as weak references, so one
 * destroyed elsewhere is simply skipped.
 */
#include "devtools/panels/debugging_variables.h"

#include "devtools/panels/debugging_variable.h"
#include "devtools/panels/live_debug_members.h"
#include "platform/core/debug.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"

namespace Velmo {

void DebuggingVariables::LoadData() {
  for (auto& row : instancedObjs)
    if (row) platform::Destroy(row.Get());
  instancedObjs.clear();
  if (!spawnPivot || !debuggingVariableObj) return;
  for (LiveDebugMembers& live : CollectLiveDebugMembers()) {
    for (const DebugMembers::Field& field : live.members.fields()) {
      if (field.mark != DebugMembers::Mark::DebugField) continue;
      platform::GameObject* row = platform::Instantiate(debuggingVariableObj, spawnPivot);
      auto* variable = row ? row->GetComponent<DebuggingVariable>() : nullptr;
      // A template without the component would fail for every field, so the build stops at the
      // first one. That row is not in instancedObjs yet and has to be destroyed here.
      if (!variable) {
        platform::Debug::LogError("The watch list's row template has no DebuggingVariable");
        if (row) platform::Destroy(row);
        return;
      }
      variable->Initialize(field, live.owner.Get());
      instancedObjs.emplace_back(row);
    }
  }
  // Lays the new rows out now instead of waiting for a later layout pass; a plain Transform has no
  // layout to rebuild.
  if (auto* rect = dynamic_cast<platform::RectTransform*>(spawnPivot))
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

std::vector<DebuggingVariable*> DebuggingVariables::Rows() const {
  std::vector<DebuggingVariable*> rows;
  // A destroyed row lives until the end of the frame, so a valid reference alone does not make it
  // a live row.
  for (const auto& row : instancedObjs)
    if (row && !row->IsDestroyPending())
      if (auto* variable = row->GetComponent<DebuggingVariable>()) rows.push_back(variable);
  return rows;
}

}  // namespace Velmo
