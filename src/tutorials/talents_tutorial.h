#pragma once
// TalentsTutorial: on the menu, while no small talent is bought, it unlocks "talents" and leads the
// player through buying the first one in three steps: the talents button of the bottom bar, the
// first small-talent socket, the pop-up's buy button. The buy ends the tutorial.
#include <string>
#include <vector>

#include "tutorials/stepped_tutorial.h"

class TalentUI;
class TalentsTab;

class TalentsTutorial : public SteppedTutorial {
 public:
  static constexpr int kSteps = 3;

  // Found on creation.
  platform::Button* talentsButton = nullptr;  // bottom bar, talents page
  TalentsTab* talentsTab = nullptr;
  platform::Button* firstTalentButton = nullptr;  // the first small-talent socket's button
  platform::Button* popupUpgradeButton = nullptr;

  const std::vector<std::string>& FeaturesUnlocked() const override;
  bool CanStartTutorial() override;
  // Unlocks "talents", then the steps.
  void StartTutorial() override;

  void Awake() override;

 protected:
  int StepCount() const override { return kSteps; }
  const StepLook& Look(int step) const override;
  platform::Button* Target(int step) override;
  // The socket and buy steps forward only what moves the step on (see the .cpp).
  platform::Button* LayStepButton(int step, platform::Button* target) override;

 private:
  TalentUI* FirstSocket() const;
};
