#include "skills/meteorite.h"

// STUB: the powers helper fills this file in.

void Meteorite::OnEnable() {}
void Meteorite::Explode() {}
platform::Routine Meteorite::_Fall() { co_return; }
