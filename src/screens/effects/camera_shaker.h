#pragma once
// CameraShaker: a decaying push of the camera along a random direction. For now a stand-in that
// records the request; the presentation work makes it move the camera.
#include "platform/core/game_object.h"

class CameraShaker : public platform::Behaviour {
 public:
  // The scene's shaker (found on first use; null when there is none).
  static CameraShaker* Instance();
  int shakesRequested = 0;
  void Shake(float duration, float magnitude, bool ignoreTimeScale = false);
};
