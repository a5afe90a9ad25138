/*
 * Runs a tutorial as a small state machine: ShowStep finds the step's control and dresses the
 * screen, a press reaches Pressed, and a delayed routine calls ShowStep with the next number.
 * step_ is 0 during the delays, which lets Pressed drop presses that belong to no shown step.
 * Subclasses supply the controls, their looks and the number of steps.
 */
#include "tutorials/stepped_tutorial.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu_scene.h"

// The page's enum value is used as the index, so the bar's buttons must stand in enum order.
platform::Button* SteppedTutorial::BarButton(wardkeep::MenuPage page) {
  BottomBar* bar = platform::SceneManager::FindObjectOfType<BottomBar>(true);
  const auto index = static_cast<size_t>(page);
  if (!bar || index >= bar->buttons.size() || !bar->buttons[index]) return nullptr;
  BottomBarButton* entry = bar->buttons[index];
  return entry->button ? entry->button : entry->GetComponent<platform::Button>();
}

void SteppedTutorial::StartTutorial() {
  CleanUp();
  Hide(circle);
  Hide(circle2);
  Hide(invisibleButton);
  StartRoutine(_StepAfterDelay(1));
}

platform::Routine SteppedTutorial::_StepAfterDelay(int step) {
  co_await platform::Seconds{kStepDelay};
  ShowStep(step);
}

platform::Button* SteppedTutorial::LayStepButton(int, platform::Button* target) { return LayInvisibleButtonOn(target); }

void SteppedTutorial::ShowStep(int step) {
  if (ended_) return;
  BeforeStep(step);
  platform::Button* target = Target(step);
  auto* rect = target ? dynamic_cast<const platform::RectTransform*>(target->transform()) : nullptr;
  if (!rect || !invisibleButton) {
    platform::Debug::LogError(gameObject()->name + ": no " + Look(step).target + " for step " + std::to_string(step) +
                              "; the tutorial steps aside unfinished");
    // EndTutorial is not called on this path, so the manager gets no report of a completed
    // tutorial.
    ended_ = true;
    platform::Object::Destroy(gameObject());
    return;
  }
  step_ = step;
  const StepLook& look = Look(step);
  if (background) background->gameObject()->SetActive(true);
  SetBackground(kDim);
  PlaceOn(circle, rect, look.circleSize);
  PointAt(rect, look.turn);
  if (step == 1) PulsePointer(false);
  LayStepButton(step, target)->onClick.AddListener([this, step] { Pressed(step); });
  ShowText(step - 1);
}

void SteppedTutorial::Pressed(int step) {
  if (ended_ || step != step_) return;
  // Cleared before the next step is scheduled: after one press on step 2, a second finds 2 against
  // 0 and is ignored.
  step_ = 0;
  if (step == StepCount()) {
    // This flag is the class's own, apart from the base's private one, so setting it does not make
    // EndTutorial return early.
    ended_ = true;
    EndTutorial();
    return;
  }
  CleanUp();
  StartRoutine(_StepAfterDelay(step + 1));
}
