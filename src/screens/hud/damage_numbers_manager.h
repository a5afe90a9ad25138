#pragma once
// DamageNumbersManager: floating numbers and texts over the battlefield (damage, "+1g", "+1xp").
// For now a stand-in that keeps the last request; the battle HUD work pools and animates them.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

class DamageNumbersManager : public platform::Behaviour {
 public:
  int textsCreated = 0;
  std::string lastText;
  platform::Vector3 lastPosition;
  platform::Color lastColor;

  void CreateDamageText(platform::Vector3 position, int damage, platform::Color color);
  void CreateFloatingText(platform::Vector3 position, const std::string& text, platform::Color color);
};
