#include "skills/nuke_power.h"

// STUB: the powers helper fills this file in.

bool NukePower::ButtonActive() const { return false; }
bool NukePower::Available() const { return false; }
void NukePower::ButtonPressed() {}
void NukePower::BeforeCreation() {}
platform::Routine NukePower::_PowerEffect() { co_return; }
