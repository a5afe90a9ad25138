#include "content/active_power_data.h"

#include "battle/player_castle.h"
#include "progression/talents_manager.h"

bool ActivePowerData::Unlocked() const {
  if (alwaysUnlocked) return true;
  TalentsManager* talents = TalentsManager::Instance();
  return talents && talents->GetTalentValue(talent) > 0;
}

float ActivePowerData::Cooldown() const {
  PlayerCastle* castle = PlayerCastle::Instance();
  float bonus = castle ? castle->GetPassiveStatMultiplier(Stat::Cooldown) : 0.0f;
  return cooldown * (1.0f - bonus);
}

float ActivePowerData::GetParameter(std::string_view name, float fallback) const {
  auto it = parameters.find(name);
  return it == parameters.end() ? fallback : it->second;
}
