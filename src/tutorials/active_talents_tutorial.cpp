#include "tutorials/active_talents_tutorial.h"

// STUB
bool ActiveTalentsTutorial::CanStartTutorial() { return false; }

// STUB
void ActiveTalentsTutorial::StartTutorial() {}
