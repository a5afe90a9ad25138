#pragma once
// StartBattleTutorial: STUB, filled in by its own change.
#include "tutorials/guided_tutorial.h"

class StartBattleTutorial : public GuidedTutorial {
 public:
  bool CanStartTutorial() override;
  void StartTutorial() override;
};
