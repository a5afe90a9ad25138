#pragma once
// Velmo::VelmoDebugger: the developer panel of development builds (`--dev`): the console, the
// actions window (marked fields and functions) and the watch list, on a canvas of its own that
// survives scene loads. It comes into view with the back-quote key, a three-finger tap or its
// small corner button, and slides back up with the same gestures.
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Canvas;
class Image;
class Button;
class RectTransform;
}  // namespace platform

namespace Velmo {

class Console;
class Actions;
class ErrorNotification;
class DebuggingVariables;

class VelmoDebugger : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr int kSortingOrder = 90;     // below the scene transition, above everything else
  static constexpr float kDesignWidth = 1040;  // the panel's layout width, scaled down to fit a narrower screen
  static constexpr int32_t kToggleKey = 96;    // '`'
  static constexpr float kSlideTime = 0.3f;    // unscaled
  static constexpr platform::Color kTabColor{0.5f, 0.5f, 0.5f, 1};
  static constexpr platform::Color kSelectedTabColor{1, 0.7f, 0.35f, 1};

  static inline VelmoDebugger* instance = nullptr;

  platform::Canvas* canvas = nullptr;
  platform::RectTransform* container = nullptr;  // the sliding panel, anchored at the top
  std::vector<platform::GameObject*> windows;    // 0 console, 1 actions, 2 watch list
  std::vector<platform::Image*> windowsButtons;  // one tab per window
  platform::Button* consoleButton = nullptr;
  Console* console = nullptr;
  Actions* action = nullptr;
  ErrorNotification* errorNotification = nullptr;  // the console's; may stay null
  // Raised when window 0 (the console) opens: the error notification hides itself on it.
  platform::Event<> consoleOpened;
  DebuggingVariables* debuggingVariables = nullptr;
  int currentWindow = -1;
  bool showing = false;

  // Once wired (by BuildVelmoDebugger): initialises the console, opens window 1 and parks the
  // container out of view with the watch list built.
  void Initialize();
  void SetActiveWindow(int windowIndex);
  void ShowDebugger();
  void HideDebugger();
  void ToggleDebugger();
  void RefreshDebuggableVariables();

  // The panel's own marks: the game's time scale.
  void DescribeDebugMembers(::Velmo::DebugMembers& members) override;

  void Awake() override;
  void Update() override;
  // Scales the panel down to the canvas's width when the screen is narrower than its layout.
  void FitToCanvas();
  void OnDestroy() override;

 private:
  // After every scene load: parks the container, rebuilds the watch list and, when the actions
  // window is open, its rows over the new scene.
  void ReInitialize();
  void SlideTo(float y);
  float HiddenY() const;
  bool ThreeFingerTap();
  bool isInstance_ = false;
  bool initialized_ = false;
  bool multiTouchArmed_ = true;  // one toggle per multi-finger touch
  platform::EventToken sceneLoadedToken_ = 0;
};

}  // namespace Velmo

namespace wardkeep {

// Makes the panel (once per run; a second call returns the first panel).
Velmo::VelmoDebugger* BuildVelmoDebugger();

}  // namespace wardkeep
