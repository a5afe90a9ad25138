#pragma once
// DailyRewardTutorial: STUB, filled in by its own change.
#include "tutorials/guided_tutorial.h"

class DailyRewardTutorial : public GuidedTutorial {
 public:
  bool CanStartTutorial() override;
  void StartTutorial() override;
};
