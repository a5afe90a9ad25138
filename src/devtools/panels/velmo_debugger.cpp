#include "devtools/panels/velmo_debugger.h"

#include "platform/core/game_object.h"

namespace Velmo {

// STUB
void VelmoDebugger::SetActiveWindow(int windowIndex) { currentWindow = windowIndex; }
void VelmoDebugger::HideDebugger() { showing = false; }
void VelmoDebugger::RefreshDebuggableVariables() {}

}  // namespace Velmo

namespace wardkeep {

Velmo::VelmoDebugger* BuildVelmoDebugger() {
  if (Velmo::VelmoDebugger::instance) return Velmo::VelmoDebugger::instance;
  auto* debugger = platform::GameObject::Create("VelmoDebugger")->AddComponent<Velmo::VelmoDebugger>();
  Velmo::VelmoDebugger::instance = debugger;
  return debugger;
}

}  // namespace wardkeep
