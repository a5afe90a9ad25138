#pragma once
// The end-of-battle screen's template (an object carrying an EndGameCanvas on a canvas of sorting
// order 50), built by the battle controller when a battle ends.
#include "platform/core/prefab.h"

namespace wardkeep {

platform::Prefab EndGameCanvasPrefab();

}  // namespace wardkeep
