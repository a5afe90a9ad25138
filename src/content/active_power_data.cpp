/*
 * Answers the battle's questions about one power by combining its loaded record with the player's
 * talents and the castle's current passives.
 */
#include "content/active_power_data.h"

#include <cmath>
#include <string>

#include "battle/player_castle.h"
#include "platform/core/debug.h"
#include "progression/talents_manager.h"

bool ActivePowerData::Unlocked() const {
  if (alwaysUnlocked) return true;
  TalentsManager* talents = TalentsManager::Instance();
  return talents && talents->GetTalentValue(talent) > 0;
}

float ActivePowerData::Cooldown() const {
  PlayerCastle* castle = PlayerCastle::Instance();
  float bonus = castle ? castle->GetPassiveStatMultiplier(Stat::Cooldown) : 0.0f;
  // A cooldown of 60 with a bonus of 0.25 gives 45 seconds.
  return cooldown * (1.0f - bonus);
}

float ActivePowerData::GetCheckedParameter(std::string_view name, float fallback, float minimum) const {
  const float value = GetParameter(name, fallback);
  // A missing parameter arrives here as the fallback and is tested too; the fallback returned
  // below is not tested again.
  if (std::isfinite(value) && value >= minimum) return value;
  platform::Debug::LogError("powers: '" + boosterName + "' parameter '" + std::string(name) + "' is " +
                            std::to_string(value) + ", expected at least " + std::to_string(minimum) + "; using " +
                            std::to_string(fallback));
  return fallback;
}

float ActivePowerData::GetParameter(std::string_view name, float fallback) const {
  // The map's transparent std::less<> allows this lookup without building a std::string.
  auto it = parameters.find(name);
  return it == parameters.end() ? fallback : it->second;
}
