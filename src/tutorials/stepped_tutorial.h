#pragma once
// SteppedTutorial: a menu tutorial made of steps, each on one control. A step dims the screen
// (kDim), rings its control and points at it, lays the invisible button over it and shows its text
// (text k - 1 for step k); the press is forwarded to the control, the screen is cleaned up and the
// next step follows kStepDelay (scaled) later. The last step's press ends the tutorial.
//
// A control that is missing when its step comes would hold the player under the dim: the tutorial
// logs it and steps aside unfinished (offered again later) instead.
#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "tutorials/guided_tutorial.h"

namespace wardkeep {
enum class MenuPage;
}

class SteppedTutorial : public GuidedTutorial {
 public:
  static constexpr float kStepDelay = 0.5f;  // scaled seconds from a press to the next step
  static constexpr float kDim = 0.9f;
  static constexpr float kFirstStepTurn = 220;  // the hand's turn on the bottom-bar steps, degrees

  struct StepLook {
    const char* target;  // the control, for the log when it is missing
    platform::Vector2 circleSize;
    float turn;  // of the hand, degrees
  };

  // Cleans up, then shows step 1 after the delay.
  void StartTutorial() override;

  // The step shown now, 1 … StepCount(); 0 between steps and before the first.
  int CurrentStep() const { return step_; }

  // The menu's bottom-bar button of `page`, or null.
  static platform::Button* BarButton(wardkeep::MenuPage page);

 protected:
  virtual int StepCount() const = 0;
  virtual const StepLook& Look(int step) const = 0;
  // The control of `step`, looked up again where the page may have made it since.
  virtual platform::Button* Target(int step) = 0;
  // Before a step's control is looked up (a step may unlock what it shows).
  virtual void BeforeStep(int /*step*/) {}
  // Lays the invisible button of `step` on `target` (base: LayInvisibleButtonOn) and returns it;
  // the step's own listener is added after.
  virtual platform::Button* LayStepButton(int step, platform::Button* target);

 private:
  void ShowStep(int step);
  void Pressed(int step);
  platform::Routine _StepAfterDelay(int step);
  int step_ = 0;
  bool ended_ = false;
};
