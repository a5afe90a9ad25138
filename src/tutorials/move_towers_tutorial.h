#pragma once
// MoveTowersTutorial: STUB, filled in by its own change.
#include "tutorials/guided_tutorial.h"

class MoveTowersTutorial : public GuidedTutorial {
 public:
  bool CanStartTutorial() override;
  void StartTutorial() override;
};
