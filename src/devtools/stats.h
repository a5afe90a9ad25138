#pragma once
// Stats: the health and damage of the sample character of the debug tools.
#include "platform/core/game_object.h"

class Stats : public platform::Behaviour {
 public:
  int Health = 100;
  int MaxHealth = 100;
  int Damage = 10;
};
