#include "tutorials/start_battle_tutorial.h"

// STUB
bool StartBattleTutorial::CanStartTutorial() { return false; }

// STUB
void StartBattleTutorial::StartTutorial() {}
