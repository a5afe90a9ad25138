#pragma once
// Velmo::VelmoDebugger: the developer panel of development builds (`--dev`): the console, the
// actions window (marked fields and functions) and the watch list, on a canvas of its own that
// survives scene loads. It comes into view with the back-quote key or a three-finger tap.
#include "toolkit/cached_references.h"

namespace Velmo {

class VelmoDebugger : public com::Velmo::Tools::CachedReferences {
 public:
  static inline VelmoDebugger* instance = nullptr;
  bool showing = false;
  int currentWindow = -1;

  void SetActiveWindow(int windowIndex);
  void HideDebugger();
  void RefreshDebuggableVariables();
};

}  // namespace Velmo

namespace wardkeep {

// Makes the panel (once per run; a second call does nothing).
Velmo::VelmoDebugger* BuildVelmoDebugger();

}  // namespace wardkeep
