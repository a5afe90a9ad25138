#pragma once
// Input: the pointer (mouse or the first touch) and keys, fed by a driver (the SDL window, an
// input script, a test) and read by the EventSystem in the Input phase of the frame.
// Positions are in screen pixels with the origin at the bottom left (y up), like the camera's
// screen space.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace platform {

struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  Vector2 position;    // screen pixels, origin bottom left
  int pointerId = 0;   // 0 for the mouse or the first touch
  int touchCount = 1;  // fingers down at the time (a three-finger tap has 3)
};

struct KeyEvent {
  int32_t key = 0;  // SDL key code (lower-case ASCII for printable keys)
  bool down = true;
};

class Input {
 public:
  // Drivers queue events at any time; BeginFrame (run by Application before the Input phase
  // hooks) moves the queue into this frame's events.
  static void Push(const PointerEvent& e);
  static void Push(const KeyEvent& e);
  static void BeginFrame();
  static void Clear();

  static std::span<const PointerEvent> pointerEvents();
  static std::span<const KeyEvent> keyEvents();
  static bool GetKeyDown(int32_t key);  // pressed during this frame

  static bool pointerPressed();      // a pointer is held down after this frame's events
  static Vector2 pointerPosition();  // last known position
};

}  // namespace platform
