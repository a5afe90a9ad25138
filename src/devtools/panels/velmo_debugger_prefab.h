#pragma once
// The row templates of the debug panel's windows (the panel itself is BuildVelmoDebugger).
#include "platform/core/prefab.h"

namespace wardkeep {

// A watch-list row: a DebuggingVariable over a left-aligned label.
platform::Prefab DebuggingVariableRowPrefab();
// An actions row for a field: label, text input, toggle, Vector3 and Vector2 editors (the row
// shows the one its field needs).
platform::Prefab ActionsVariableRowPrefab();
// An actions row for a function: a button with the function's name.
platform::Prefab ActionsFunctionRowPrefab();

}  // namespace wardkeep
