#include "tutorials/pick_card_tutorial.h"

// STUB
bool PickCardTutorial::CanStartTutorial() { return false; }

// STUB
void PickCardTutorial::StartTutorial() {}
