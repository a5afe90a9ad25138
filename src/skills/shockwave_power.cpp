#include "skills/shockwave_power.h"

#include "platform/core/scene.h"

// STUB: the powers helper fills this file in.

ShockwavePower* ShockwavePower::Instance() { return platform::SceneManager::FindObjectOfType<ShockwavePower>(true); }
float ShockwavePower::Duration() const { return 1; }
float ShockwavePower::Radius() const { return 0; }
void ShockwavePower::BeforeCreation() {}
platform::Routine ShockwavePower::_PowerEffect() { co_return; }
