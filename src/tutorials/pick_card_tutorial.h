#pragma once
// PickCardTutorial: STUB, filled in by its own change.
#include "tutorials/guided_tutorial.h"

class PickCardTutorial : public GuidedTutorial {
 public:
  bool CanStartTutorial() override;
  void StartTutorial() override;
};
