#pragma once
// Drives routine phases without the rest of the frame: the clocks move exactly as
// Application::Step moves them, `update` runs where Update would, then the routine phase.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/debug.h"
#include "platform/core/time.h"
#include "platform/routines/routine.h"
#include "support/test_world.h"

namespace platform::routines_test {

inline void StepFrame(double unscaledStep, const std::function<void()>& update = {}) {
  Time::unscaledDeltaTime = static_cast<float>(unscaledStep);
  Time::unscaledTimeAsDouble += unscaledStep;
  const double scaled = unscaledStep * Time::timeScale;
  Time::deltaTime = static_cast<float>(scaled);
  Time::timeAsDouble += scaled;
  ++Time::frameCount;
  if (update) update();
  RoutineScheduler::Tick();
}

inline void StepFrames(int frames, double unscaledStep) {
  for (int i = 0; i < frames; ++i) StepFrame(unscaledStep);
}

// The first frame (counted from 1) whose clock, accumulated from 0 by `step` per frame in the
// same double arithmetic as StepFrame, reaches `seconds`.
inline int64_t FirstFrameReaching(double step, double seconds, float scale = 1) {
  double t = 0;
  for (int64_t frame = 1; frame < 100000; ++frame) {
    t += step * scale;
    if (t >= seconds) return frame;
  }
  return -1;
}

struct Probe : Behaviour {};

// Sets the clocks to 0, clears every routine, and collects the errors logged meanwhile (kept off
// stderr).
class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    RoutineScheduler::Reset();
  }
  void TearDown() override {
    RoutineScheduler::Reset();
    Time::Reset();
  }
  std::vector<std::string> errors() const { return log_.Errors(); }

 private:
  wktest::LogCapture log_;
};

}  // namespace platform::routines_test
