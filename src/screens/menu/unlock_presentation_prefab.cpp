#include "screens/menu/unlock_presentation_prefab.h"

namespace wardkeep {

// STUB: empty templates; TowersManager then makes a bare object with the component.
platform::Prefab NewTowerAnimPrefab() { return {}; }
platform::Prefab NewPassiveAnimPrefab() { return {}; }

}  // namespace wardkeep
