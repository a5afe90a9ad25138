#pragma once
// The console window of the debug panel: the filter buttons, the scrolling log rows, the command
// line and the trace overlay, built inside `window` (a rect the panel gives it).
namespace platform {
class RectTransform;
}
namespace Velmo {
class Console;
}

namespace wardkeep {

Velmo::Console* BuildConsoleWindow(platform::RectTransform* window);

}  // namespace wardkeep
