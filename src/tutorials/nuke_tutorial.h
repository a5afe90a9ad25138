#pragma once
// NukeTutorial: STUB, filled in by its own change.
#include "tutorials/guided_tutorial.h"

class NukeTutorial : public GuidedTutorial {
 public:
  bool CanStartTutorial() override;
  void StartTutorial() override;
};
