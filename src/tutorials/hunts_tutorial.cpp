#include "tutorials/hunts_tutorial.h"

// STUB
bool HuntsTutorial::CanStartTutorial() { return false; }

// STUB
void HuntsTutorial::StartTutorial() {}
