#include "skills/revive_animation.h"

#include "platform/core/scene.h"

ReviveAnimation* ReviveAnimation::Instance() { return platform::SceneManager::FindObjectOfType<ReviveAnimation>(true); }
