#pragma once
// Game clocks, read by everything and written only by Application at the start of a frame
// (and timeScale by whoever pauses the game).
#include <cstdint>

namespace platform {

struct Time {
  static inline float time = 0;                 // scaled game time since start
  static inline double timeAsDouble = 0;        // the same, unrounded: waits compare against it
  static inline double unscaledTimeAsDouble = 0;
  static inline float unscaledTime = 0;         // real time since start, as stepped by the driver
  static inline float deltaTime = 0;            // scaled step of this frame
  static inline float unscaledDeltaTime = 0;    // real step of this frame
  static inline float fixedDeltaTime = 0.02f;   // the fixed step of FixedUpdate
  static inline float fixedTime = 0;
  static inline float timeScale = 1;            // 0 pauses; written by the pause control each frame
  static inline int64_t frameCount = 0;
  static inline double realtimeSinceStartup = 0;
  static inline bool inFixedTimeStep = false;
  static void Reset() {
    time = unscaledTime = deltaTime = unscaledDeltaTime = fixedTime = 0;
    timeAsDouble = unscaledTimeAsDouble = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    frameCount = 0;
    realtimeSinceStartup = 0;
    inFixedTimeStep = false;
  }
};

}  // namespace platform
