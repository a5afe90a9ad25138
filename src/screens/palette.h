#pragma once
// The colours the screens share, so that titles, labels and panels read as one game on every
// screen. A screen keeps its own names for the roles; the values come from here.
#include "platform/core/math.h"

namespace wardkeep::palette {

inline constexpr platform::Color gold{1.00f, 0.83f, 0.30f, 1};   // titles
inline constexpr platform::Color cream{0.96f, 0.90f, 0.77f, 1};  // light labels on dark faces
inline constexpr platform::Color ink{0.14f, 0.10f, 0.17f, 1};    // dark labels on light faces

// The violet of panels, and the near-black of bars and pills; how much shows through is the
// screen's choice.
constexpr platform::Color Panel(float alpha) { return {0.16f, 0.14f, 0.25f, alpha}; }
constexpr platform::Color Night(float alpha) { return {0.11f, 0.10f, 0.17f, alpha}; }

}  // namespace wardkeep::palette
