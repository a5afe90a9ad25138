#include "skills/meteorites_power.h"

#include "skills/meteorite.h"

// STUB: the powers helper fills this file in.

bool MeteoritesPower::AllMeteoritesFinishedExploding() const { return true; }
void MeteoritesPower::AfterCreation() {}
platform::Routine MeteoritesPower::_PowerEffect() { co_return; }
