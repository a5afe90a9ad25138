/*
 * Rotates by speed times frame time: at 10 degrees per second, 0.02 s turns 0.2 degrees.
 */
#include "screens/effects/auto_rotator.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

void AutoRotator::Update() {
  const float step = ignoreTimescale ? platform::Time::unscaledDeltaTime : platform::Time::deltaTime;
  transform()->Rotate({0, 0, rotationSpeed * step});
}
