// STUB: to be replaced by the gold implementation.
#include "battle/gold_handler.h"

void GoldHandler::AddGold(int amount, platform::Vector3) { gold += amount; }
void GoldHandler::SpendGold(int) {}
void GoldHandler::Awake() {}
