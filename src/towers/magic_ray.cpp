#include "towers/magic_ray.h"
// STUB: to be written.
void MagicRay::StartRay(platform::Vector2, float, float, float) {}
void MagicRay::StopRay() {}
platform::Routine MagicRay::_StopRayAfterSeconds(float) { co_return; }
platform::Routine MagicRay::_DamageTicks() { co_return; }
