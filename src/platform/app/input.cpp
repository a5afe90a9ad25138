#include "platform/app/input.h"

#include <mutex>

namespace platform {
namespace {

struct State {
  std::mutex mutex;  // drivers may queue from their own threads
  std::vector<PointerEvent> queuedPointer, framePointer;
  std::vector<KeyEvent> queuedKeys, frameKeys;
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

void Input::BeginFrame() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.framePointer.swap(s.queuedPointer);
  s.queuedPointer.clear();
  s.frameKeys.swap(s.queuedKeys);
  s.queuedKeys.clear();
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
  s.pressed = false;
  s.position = {};
}

std::span<const PointerEvent> Input::pointerEvents() { return S().framePointer; }
std::span<const KeyEvent> Input::keyEvents() { return S().frameKeys; }

bool Input::GetKeyDown(int32_t key) {
  for (const KeyEvent& e : S().frameKeys)
    if (e.down && e.key == key) return true;
  return false;
}

bool Input::pointerPressed() { return S().pressed; }
Vector2 Input::pointerPosition() { return S().position; }

}  // namespace platform
