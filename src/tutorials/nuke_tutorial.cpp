#include "tutorials/nuke_tutorial.h"

// STUB
bool NukeTutorial::CanStartTutorial() { return false; }

// STUB
void NukeTutorial::StartTutorial() {}
