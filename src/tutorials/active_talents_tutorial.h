#pragma once
// ActiveTalentsTutorial: STUB, filled in by its own change.
#include "tutorials/guided_tutorial.h"

class ActiveTalentsTutorial : public GuidedTutorial {
 public:
  bool CanStartTutorial() override;
  void StartTutorial() override;
};
