#pragma once
// Input: the pointer (mouse or the first touch), keys and typed text, fed by a driver (the SDL
// window, an input script, a test) and read by the EventSystem in the Input phase of the frame.
// Positions are in screen pixels with the origin at the bottom left (y up), like the camera's
// screen space.
#include <cstdint>
#include <span>
#include <string>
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

// Text the user typed (one SDL text-input event, a script's `type` line): UTF-8, possibly several
// characters. Keys that produced it also arrive as KeyEvents.
struct TextEvent {
  std::string text;
};

class Input {
 public:
  // Drivers queue events at any time; BeginFrame (run by Application before the Input phase
  // hooks) moves the queue into this frame's events.
  static void Push(const PointerEvent& e);
  static void Push(const KeyEvent& e);
  static void Push(const TextEvent& e);
  static void BeginFrame();
  static void Clear();

  static std::span<const PointerEvent> pointerEvents();
  static std::span<const KeyEvent> keyEvents();
  static std::span<const TextEvent> textEvents();
  // Pressed during this frame. While text input is active (see below) printable keys, keypad
  // characters, Backspace and Escape answer false, so typing in a field fires no shortcut.
  static bool GetKeyDown(int32_t key);
  // Pressed during this frame, whether or not a text field has focus.
  static bool GetKeyDownRaw(int32_t key);
  // Keys GetKeyDown mutes while text input is active.
  static bool IsTextEditingKey(int32_t key);

  // Set by the focused text field (InputField); the SDL driver starts and stops the system's text
  // input (the on-screen keyboard on phones) to match. Keys stay muted for the rest of a frame in
  // which text input was active at any point, so the Escape that ends an edit toggles nothing.
  static void SetTextInputActive(bool active);
  static bool TextInputActive();

  static bool pointerPressed();      // a pointer is held down after this frame's events
  static Vector2 pointerPosition();  // last known position
};

}  // namespace platform
