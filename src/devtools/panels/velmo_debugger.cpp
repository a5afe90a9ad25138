/*
 * Runs the developer panel: one instance survives scene loads, switches between its windows and
 * slides in and out of view. Awake claims the instance, Initialize must follow once the members
 * are wired, and every scene load then goes through ReInitialize. Update polls the key and the
 * fingers, and both lead to ToggleDebugger. The panel also marks the time scale as a member of its
 * own, so it appears in its own windows.
 */
#include "devtools/panels/velmo_debugger.h"

#include <algorithm>

#include "devtools/console/console.h"
#include "devtools/debug_members.h"
#include "devtools/panels/actions.h"
#include "devtools/panels/debugging_variables.h"
#include "platform/app/input.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "toolkit/time_manager.h"

namespace Velmo {

void VelmoDebugger::Awake() {
  // A second panel removes itself before subscribing to anything; isInstance_ stays false, which
  // keeps its other callbacks idle until it is gone.
  if (instance && instance != this) {
    platform::Destroy(gameObject());
    return;
  }
  instance = this;
  isInstance_ = true;
  platform::SceneManager::DontDestroyOnLoad(gameObject());
  sceneLoadedToken_ = platform::SceneManager::sceneLoaded.Subscribe(
      [this](platform::Scene&, platform::LoadSceneMode) { ReInitialize(); });
}

void VelmoDebugger::OnDestroy() {
  // A duplicate never subscribed and must not clear the real panel's instance.
  if (!isInstance_) return;
  // The handler captures this, so it must not outlast the panel.
  platform::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedToken_);
  if (instance == this) instance = nullptr;
}

void VelmoDebugger::Initialize() {
  if (!isInstance_ || initialized_) return;
  initialized_ = true;
  if (console) console->Initialize();
  SetActiveWindow(1);
  ReInitialize();
}

void VelmoDebugger::ReInitialize() {
  // Scenes loaded before Initialize are ignored, as the panel may not be wired yet.
  if (!initialized_) return;
  // A scene load closes an open panel without a slide; the chosen window stays selected.
  showing = false;
  if (container) {
    // A slide still running would pull the container back from its parked place.
    platform::DOKill(container);
    container->SetAnchoredPosition({container->anchoredPosition().x, HiddenY()});
  }
  if (canvas) canvas->UpdateRootRect();
  RefreshDebuggableVariables();
  // The open actions window still lists the previous scene's members.
  if (action && action->gameObject()->activeInHierarchy()) action->LoadData();
}

void VelmoDebugger::SetActiveWindow(int windowIndex) {
  if (windowIndex < 0 || windowIndex >= static_cast<int>(windows.size())) {
    platform::Debug::LogError("The debug panel has no window " + std::to_string(windowIndex));
    return;
  }
  for (size_t i = 0; i < windows.size(); ++i) {
    // Everything is switched off first, even the window being opened, so choosing the current tab
    // again disables and enables it. For the actions window that rebuilds its rows.
    if (windows[i]) windows[i]->SetActive(false);
    if (i < windowsButtons.size() && windowsButtons[i]) windowsButtons[i]->SetColor(kTabColor);
  }
  if (windows[windowIndex]) windows[windowIndex]->SetActive(true);
  // There may be fewer tabs than windows, so the button index is checked separately.
  if (windowIndex < static_cast<int>(windowsButtons.size()) && windowsButtons[windowIndex])
    windowsButtons[windowIndex]->SetColor(kSelectedTabColor);
  currentWindow = windowIndex;
  if (windowIndex == 0) consoleOpened.Invoke();
  // Behaviours come and go within a scene: the watch list is read again when it is opened.
  if (windowIndex == 2 && initialized_) RefreshDebuggableVariables();
}

void VelmoDebugger::ShowDebugger() {
  showing = true;
  SlideTo(0);
}

void VelmoDebugger::HideDebugger() {
  showing = false;
  SlideTo(HiddenY());
}

void VelmoDebugger::ToggleDebugger() {
  // Goes by the target state, not the position: a toggle in the middle of a slide turns it around.
  if (showing)
    HideDebugger();
  else
    ShowDebugger();
}

void VelmoDebugger::RefreshDebuggableVariables() {
  if (debuggingVariables) debuggingVariables->LoadData();
}

void VelmoDebugger::SlideTo(float y) {
  if (!container) return;
  platform::DOKill(container);
  // SetUpdate(true) runs the tween on unscaled time, so the panel still slides at a time scale of
  // 0.
  platform::DOAnchorPosY(container, y, kSlideTime).SetUpdate(true);
}

// The container hangs from the top, so raising it by its own height puts it just out of view; 0 is
// the open position.
float VelmoDebugger::HiddenY() const { return container ? container->rect().height : 0.0f; }

// True once per gesture. Fingers landing as 1, 2, 3, 4 give a tap at the third, which disarms; the
// fourth finds it disarmed. A press with fewer than three touches, or a release with at most one,
// arms it again.
bool VelmoDebugger::ThreeFingerTap() {
  bool tapped = false;
  for (const platform::PointerEvent& e : platform::Input::pointerEvents()) {
    if (e.type == platform::PointerEvent::Type::Down) {
      if (e.touchCount >= 3) {
        if (multiTouchArmed_) tapped = true;
        multiTouchArmed_ = false;
      } else {
        multiTouchArmed_ = true;
      }
    } else if (e.type == platform::PointerEvent::Type::Up && e.touchCount <= 1) {
      multiTouchArmed_ = true;
    }
  }
  return tapped;
}

void VelmoDebugger::FitToCanvas() {
  if (!container || !canvas) return;
  const float width = canvas->rectTransform()->rect().width;
  // A canvas 520 wide gives 0.5 and one 2000 wide stays at 1; a width of 0, as before any layout,
  // also gives 1 so the panel does not vanish.
  const float scale = width > 0 ? std::min(1.0f, width / kDesignWidth) : 1.0f;
  container->SetLocalScale({scale, scale, 1});
}

void VelmoDebugger::Update() {
  if (!isInstance_) return;
  FitToCanvas();
  // Kept out of the condition below, where a key press would short-circuit the call and leave the
  // frame's touch events unread.
  const bool tapped = ThreeFingerTap();  // read every frame: it follows the fingers
  if (platform::Input::GetKeyDown(kToggleKey) || tapped) ToggleDebugger();
}

void VelmoDebugger::DescribeDebugMembers(::Velmo::DebugMembers& members) {
  // The same name is marked twice: this one feeds the watch list, the next one the editable row.
  members.DebugField("timeScale", [] { return DebugValue(platform::Time::timeScale); });
  members.ConsoleField(
      "timeScale", [] { return DebugValue(platform::Time::timeScale); },
      [](const DebugValue& v) {
        const float* scale = std::get_if<float>(&v);
        // A value of another kind is ignored, since get_if gives null for it.
        if (!scale) return;
        if (*scale < 0) {
          platform::Debug::LogWarning("A time scale below 0 is not allowed; kept " +
                                      std::to_string(platform::Time::timeScale));
          return;
        }
        // The pause control rewrites the engine's scale every frame from its normal scale.
        if (auto* time = com::Velmo::Tools::TimeManager::Instance()) time->normalTimescale = *scale;
        // During a pause the engine's scale is left alone, so entering 2 does not set the game
        // moving; with a TimeManager present the number is kept in normalTimescale.
        if (!com::Velmo::Tools::TimeManager::Paused()) platform::Time::timeScale = *scale;
      });
}

}  // namespace Velmo
