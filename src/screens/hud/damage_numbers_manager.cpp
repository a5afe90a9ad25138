#include "screens/hud/damage_numbers_manager.h"

void DamageNumbersManager::CreateDamageText(platform::Vector3 position, int damage, platform::Color color) {
  CreateFloatingText(position, std::to_string(damage), color);
}

void DamageNumbersManager::CreateFloatingText(platform::Vector3 position, const std::string& text,
                                              platform::Color color) {
  ++textsCreated;
  lastText = text;
  lastPosition = position;
  lastColor = color;
}
