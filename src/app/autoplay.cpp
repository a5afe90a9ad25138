#include "app/autoplay.h"

#include "skills/card_selection_ui.h"

// STUB: the lead fills this file in.

int AutoplayBot::ChooseCard(const CardSelectionUI&) { return -1; }
void AutoplayBot::Update() {}
void AutoplayBot::PlayCards() {}
void AutoplayBot::PlayPowers() {}
void AutoplayBot::PlayRevive() {}
