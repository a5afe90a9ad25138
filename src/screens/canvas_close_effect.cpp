#include "screens/canvas_close_effect.h"

// STUB: the end-screen work fills these in.
void CanvasCloseEffect::Awake() {}

namespace wardkeep {
platform::Prefab CloseEffectPrefab(bool) { return {}; }
}  // namespace wardkeep
