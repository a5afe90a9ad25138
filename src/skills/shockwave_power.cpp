#include "skills/shockwave_power.h"

#include "platform/core/scene.h"

ShockwavePower* ShockwavePower::Instance() { return platform::SceneManager::FindObjectOfType<ShockwavePower>(true); }
