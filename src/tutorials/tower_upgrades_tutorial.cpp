#include "tutorials/tower_upgrades_tutorial.h"

// STUB
bool TowerUpgradesTutorial::CanStartTutorial() { return false; }

// STUB
void TowerUpgradesTutorial::StartTutorial() {}
