#pragma once
// Where content sits in a rect: text alignment and a layout group's child alignment.
namespace platform {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0, 0.5 or 1 across (left to right) and down (top to bottom).
inline float HorizontalFraction(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float VerticalFraction(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace platform
