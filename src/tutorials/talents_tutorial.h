#pragma once
// TalentsTutorial: STUB, filled in by its own change.
#include "tutorials/guided_tutorial.h"

class TalentsTutorial : public GuidedTutorial {
 public:
  bool CanStartTutorial() override;
  void StartTutorial() override;
};
