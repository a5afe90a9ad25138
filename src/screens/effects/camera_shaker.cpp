#include "screens/effects/camera_shaker.h"

#include "platform/core/scene.h"

CameraShaker* CameraShaker::Instance() { return platform::SceneManager::FindObjectOfType<CameraShaker>(); }

void CameraShaker::Shake(float, float, bool) { ++shakesRequested; }
