/*
 * Turns a play's elapsed fraction into an eased fraction with closed-form formulas that keep no
 * state. EvaluateEase settles the two ends first and then switches on the easing, so the formulas
 * only see t strictly between 0 and 1. The power and bounce families go through small helpers, and
 * the In and InOut bounces are built by mirroring and halving OutBounce. The tween update loop
 * inlines EvaluateEase, while EaseEvaluate wraps the same function, so both routes share one set
 * of formulas.
 */
#pragma once
// Engine-internal: the easing formulas, inline so that the tween update loop evaluates them without
// a call. Everything else uses EaseEvaluate (ease.h).
#include <cmath>

#include "platform/tween/ease.h"

namespace platform::detail::ease {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kBack = 1.70158f;              // overshoot of In/OutBack
inline constexpr float kBackInOut = kBack * 1.525f;   // overshoot of InOutBack
inline constexpr float kElastic = 2.0f * kPi / 3.0f;  // 2π / period 0.3, in units of t × 10
// InOutElastic's argument grows by 20 per unit of t, so one oscillation spans 4.5 / 20 = 0.225 of
// t.
inline constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four parabolas with the same curvature, each centred on a bounce's low point. The added
// constants make neighbours meet at 1: at t = 2/d the second gives 7.5625 * (0.5/2.75)^2 + 0.75 =
// 1, and the third starts from 1 as well.
inline float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

inline float Pow(float base, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= base;
  return r;
}

// The power family (Quad..Quint) shares one shape with exponent n.
inline float InPow(float t, int n) { return Pow(t, n); }
inline float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
// Two mirrored halves that meet at 0.5. The factor 2^(n-1) scales the first half to reach it: for
// n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 * 0.5 = 0.875.
inline float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

[[gnu::always_inline]] inline float EvaluateEase(Ease ease, float t) {
  // These two exits make the ends exact where a formula is not: InExpo at t = 0 would give 2^-10,
  // about 0.001. They also keep the square roots of the Circ easings from going negative.
  if (!(t > 0.0f)) return 0.0f;  // NaN lands on the start too
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      // The phase 11.125 puts the sine at -1 when t = 0.5, so both branches give 0.5 there.
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) * 0.5f
                      : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f + 1.0f;
    case Ease::InBack:
      // Negative while t < kBack / (kBack + 1), about 0.63; t = 0.5 gives about -0.088.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      float u = 2.0f * t;
      if (u < 1.0f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
      u -= 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  // Reached only by a value outside the enumerators, which then plays as linear.
  return t;
}

}  // namespace platform::detail::ease
