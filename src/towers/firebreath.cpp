#include "towers/firebreath.h"
// STUB: to be written.
void Firebreath::StartExpiry(float) {}
void Firebreath::GotFromPool() {}
void Firebreath::ReleasedToPool() {}
void Firebreath::OnEnable() {}
void Firebreath::OnDisable() {}
platform::Routine Firebreath::_NextSegment() { co_return; }
platform::Routine Firebreath::_Grow() { co_return; }
platform::Routine Firebreath::_DamageTicks() { co_return; }
platform::Routine Firebreath::_Expire(float) { co_return; }
