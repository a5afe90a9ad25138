#include "battle/gold_handler.h"

#include <string>

#include "battle/game_manager.h"
#include "platform/core/debug.h"
#include "screens/hud/damage_numbers_manager.h"

namespace {
constexpr platform::Color kGoldTextColor{1, 0.92156863f, 0.015686275f, 1};
}  // namespace

void GoldHandler::Awake() { goldPickupPool.Initialize(); }

void GoldHandler::AddGold(int amount, platform::Vector3 pos) {
  gold += amount;
  if (pos.sqrMagnitude() < 1e-10f) pos = transform()->position();
  GameManager* gm = GameManager::Instance();
  if (gm && gm->damageNumbersManager)
    gm->damageNumbersManager->CreateFloatingText(pos, "+" + std::to_string(amount) + "g", kGoldTextColor);
}

void GoldHandler::SpendGold(int amount) {
  if (amount != 0) platform::Debug::LogWarning("Not enough gold in the pool!");
}
