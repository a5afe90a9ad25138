#pragma once
// TalentsTutorial: on the menu, while no small talent is bought, it unlocks "talents" and leads the
// player through buying the first one in three steps: the talents button of the bottom bar, the
// first small-talent socket, the pop-up's buy button. Each step dims the screen, rings and points
// at its control and lays the invisible button over it; the press is forwarded to the control and
// the next step follows 0.5 s (scaled) later. The buy ends the tutorial.
#include <string>
#include <vector>

#include "tutorials/guided_tutorial.h"

class TalentUI;
class TalentsTab;

class TalentsTutorial : public GuidedTutorial {
 public:
  static constexpr int kSteps = 3;
  static constexpr float kStepDelay = 0.5f;  // scaled seconds from a press to the next step
  static constexpr float kDim = 0.9f;
  static constexpr float kFirstStepTurn = 220;  // the hand's turn on step 1, degrees

  // Found on creation.
  platform::Button* talentsButton = nullptr;  // bottom bar, talents page
  TalentsTab* talentsTab = nullptr;
  platform::Button* firstTalentButton = nullptr;  // the first small-talent socket's button
  platform::Button* popupUpgradeButton = nullptr;

  const std::vector<std::string>& FeaturesUnlocked() const override;
  bool CanStartTutorial() override;
  void StartTutorial() override;

  // The step shown now, 1 … kSteps; 0 between steps and before the first.
  int CurrentStep() const { return step_; }

  void Awake() override;

 private:
  TalentUI* FirstSocket() const;
  platform::Button* Target(int step);
  void ShowStep(int step);
  void Pressed(int step);
  platform::Routine _StepAfterDelay(int step);
  int step_ = 0;
  bool ended_ = false;
};
