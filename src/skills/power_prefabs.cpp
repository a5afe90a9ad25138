#include "skills/power_prefabs.h"

#include "content/content_database.h"

// STUB: the powers helper fills this file in.

namespace skills {

BattlePowers BuildPowers(platform::Transform*, platform::GameObject*, const ContentDatabase&) { return {}; }

}  // namespace skills
