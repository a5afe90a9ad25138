#include "skills/revive_animation.h"

#include "platform/core/scene.h"

// STUB: the revive helper fills this file in.

ReviveAnimation* ReviveAnimation::Instance() { return platform::SceneManager::FindObjectOfType<ReviveAnimation>(true); }
void ReviveAnimation::Setup() {}
void ReviveAnimation::StartReviveAnimation() { ++timesStarted; }
