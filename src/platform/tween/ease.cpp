/*
 * Gives callers an out-of-line entry to the easing formulas and translates between Ease values and
 * names through one table indexed by the enum's numeric value.
 */
#include "platform/tween/ease.h"

#include <cstring>

#include "platform/tween/ease_formulas.h"

namespace platform {

namespace {

// Must keep the order of the Ease enumerators, since both lookups treat the position as the value.
const char* const kNames[kEaseCount] = {
    "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",   "OutElastic",
    "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
};

}  // namespace

float EaseEvaluate(Ease ease, float t) { return detail::ease::EvaluateEase(ease, t); }

const char* EaseName(Ease ease) {
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "Unknown";
}

// The match is exact and case-sensitive. On failure *out keeps its old value, and a null out
// merely tests the name.
bool EaseFromName(const char* name, Ease* out) {
  if (!name) return false;
  for (int i = 0; i < kEaseCount; ++i) {
    if (std::strcmp(kNames[i], name) == 0) {
      if (out) *out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace platform
