// STUB: replaced by the loading scene.
#include "screens/loading_scene.h"

namespace wardkeep {
void RegisterLoadingScene() {}
void BuildLoadingScene() {}
}  // namespace wardkeep
