#pragma once
// The standard Penner easings. An easing maps the elapsed fraction t of a play to the fraction of
// the way from the start value to the end value. Back uses the overshoot 1.70158; Elastic has
// period 0.3 and amplitude 1.
#include <cstdint>

namespace platform {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Exactly 0 for t <= 0 and exactly 1 for t >= 1, for every easing, so that a tween lands on its
// end value; in between Back and Elastic leave [0, 1].
float EaseEvaluate(Ease ease, float t);

// "OutQuad", "InOutSine", ...; for content files and logs.
const char* EaseName(Ease ease);
// False when `name` is not one of EaseName's results.
bool EaseFromName(const char* name, Ease* out);

}  // namespace platform
