#pragma once
// TowerUpgradesTutorial: STUB, filled in by its own change.
#include "tutorials/guided_tutorial.h"

class TowerUpgradesTutorial : public GuidedTutorial {
 public:
  bool CanStartTutorial() override;
  void StartTutorial() override;
};
