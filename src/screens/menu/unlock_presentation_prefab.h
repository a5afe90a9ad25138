#pragma once
// The templates of the two full-screen unlock presentations that TowersManager starts when the
// progression reaches a new tower or passive (roots carry NewTowerAnim / NewPassiveAnim).
#include "platform/core/prefab.h"

namespace wardkeep {

platform::Prefab NewTowerAnimPrefab();
platform::Prefab NewPassiveAnimPrefab();

}  // namespace wardkeep
