#pragma once
// The soldier template of the soldier power: body picture, blow effects, the blow budget bar and
// the numbers from the power's content record.
#include "platform/core/prefab.h"

struct ActivePowerData;

namespace skills {

// `data` must outlive the prefab (content records do).
platform::Prefab SoldierPrefab(const ActivePowerData& data);

}  // namespace skills
