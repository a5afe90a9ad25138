#include "tutorials/talents_tutorial.h"

// STUB
bool TalentsTutorial::CanStartTutorial() { return false; }

// STUB
void TalentsTutorial::StartTutorial() {}
