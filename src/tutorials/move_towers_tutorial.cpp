#include "tutorials/move_towers_tutorial.h"

// STUB
bool MoveTowersTutorial::CanStartTutorial() { return false; }

// STUB
void MoveTowersTutorial::StartTutorial() {}
