/*
 * Buffers pointer, key and text events between the drivers that push them and the frame that reads
 * them. Push appends to a queue under the mutex, BeginFrame swaps the queues with the frame lists,
 * and readers see those lists until the next BeginFrame or Clear. The accessors and the text-input
 * flag setter take no lock, so they belong on the thread that runs the frames.
 */
#include "platform/app/input.h"

#include <SDL_keycode.h>

#include <mutex>

namespace platform {
namespace {

struct State {
  std::mutex mutex;  // drivers may queue from their own threads
  std::vector<PointerEvent> queuedPointer, framePointer;
  std::vector<KeyEvent> queuedKeys, frameKeys;
  std::vector<TextEvent> queuedText, frameText;
  bool textInput = false;       // a field has focus now
  bool textInputFrame = false;  // ... or had at some point of this frame
  bool pressed = false;
  Vector2 position;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void Input::Push(const PointerEvent& e) {
  std::lock_guard lock(S().mutex);
  S().queuedPointer.push_back(e);
}

void Input::Push(const KeyEvent& e) {
  std::lock_guard lock(S().mutex);
  S().queuedKeys.push_back(e);
}

void Input::Push(const TextEvent& e) {
  if (e.text.empty()) return;
  std::lock_guard lock(S().mutex);
  S().queuedText.push_back(e);
}

void Input::BeginFrame() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // The swap hands last frame's list back as the new queue, which is then cleared; the two buffers
  // are reused in turn.
  s.framePointer.swap(s.queuedPointer);
  s.queuedPointer.clear();
  s.frameKeys.swap(s.queuedKeys);
  s.queuedKeys.clear();
  s.frameText.swap(s.queuedText);
  s.queuedText.clear();
  s.textInputFrame = s.textInput;
  // Events are applied in order, so a press and release within one frame leave pressed false,
  // though both stay in framePointer for readers.
  for (const PointerEvent& e : s.framePointer) {
    s.position = e.position;
    if (e.type == PointerEvent::Type::Down) s.pressed = true;
    if (e.type == PointerEvent::Type::Up) s.pressed = false;
  }
}

void Input::Clear() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.queuedPointer.clear();
  s.framePointer.clear();
  s.queuedKeys.clear();
  s.frameKeys.clear();
  s.queuedText.clear();
  s.frameText.clear();
  s.textInput = s.textInputFrame = false;
  s.pressed = false;
  s.position = {};
}

// The span views the frame list itself and must not be kept past the next BeginFrame or Clear.
std::span<const PointerEvent> Input::pointerEvents() { return S().framePointer; }
std::span<const KeyEvent> Input::keyEvents() { return S().frameKeys; }
std::span<const TextEvent> Input::textEvents() { return S().frameText; }

bool Input::IsTextEditingKey(int32_t key) {
  if (key >= 0x20 && key <= 0x7e) return true;  // printable ASCII, the codes of character keys
  if (key == SDLK_BACKSPACE || key == SDLK_ESCAPE) return true;
  // The keypad's characters (digits, operators, point), but not its Enter.
  return key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PERIOD && key != SDLK_KP_ENTER;
}

bool Input::GetKeyDown(int32_t key) {
  if (S().textInputFrame && IsTextEditingKey(key)) return false;
  return GetKeyDownRaw(key);
}

void Input::SetTextInputActive(bool active) {
  S().textInput = active;
  if (active) S().textInputFrame = true;
}

bool Input::TextInputActive() { return S().textInput; }

bool Input::GetKeyDownRaw(int32_t key) {
  for (const KeyEvent& e : S().frameKeys)
    if (e.down && e.key == key) return true;
  return false;
}

bool Input::pointerPressed() { return S().pressed; }
Vector2 Input::pointerPosition() { return S().position; }

}  // namespace platform
