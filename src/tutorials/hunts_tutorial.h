#pragma once
// HuntsTutorial: STUB, filled in by its own change.
#include "tutorials/guided_tutorial.h"

class HuntsTutorial : public GuidedTutorial {
 public:
  bool CanStartTutorial() override;
  void StartTutorial() override;
};
