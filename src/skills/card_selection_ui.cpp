#include "skills/card_selection_ui.h"

#include "battle/player_castle.h"

// STUB: the card screen helper fills this file in.

int CardSelectionUI::ActualMulliganCost() const { return rerollsPaid * 15 + 15; }
bool CardSelectionUI::AwaitingPick() const { return false; }
void CardSelectionUI::OnEnable() {}
void CardSelectionUI::SelectCard(int) {}
void CardSelectionUI::Reroll() {}
void CardSelectionUI::PaidReroll() {}
void CardSelectionUI::AdReroll() {}
void CardSelectionUI::SelectRVCard() {}
void CardSelectionUI::AssignCardSelectionPanel(bool, const SkillsManager::Cards*) {}
void CardSelectionUI::UpdateMulliganButton(bool) {}
void CardSelectionUI::DisableMulligan() {}
void CardSelectionUI::Disable() {}
platform::Routine CardSelectionUI::_Mulligan() { co_return; }
PlayerCastle* CardSelectionUI::Castle() const { return PlayerCastle::Instance(); }
