#pragma once
// Player: the sample character of the developer tools (the dropped-item effect flies to it). It
// takes damage into its Stats and plays its two feedback effects; nothing in the game damages it.
// Its death during a battle is the battle's defeat.
#include <functional>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

class Stats;

class Player : public platform::Behaviour {
 public:
  static inline Player* instance = nullptr;

  Stats* stats = nullptr;            // when null, the Stats on this object (added when missing)
  std::function<void()> damageFeel;  // played on each hit, if set
  std::function<void()> attackFeel;  // played by PlayAttackFeel, if set
  // Raised whenever a hit leaves health at 0, for whoever places one to react as well.
  platform::Event<> died;

  // Health −= damage (the damage feedback plays); at 0 or below health stays at 0, a running battle
  // is lost (through the castle's fall, its one defeat path, which ignores a decided battle),
  // `died` is raised and the call returns true.
  bool ReceiveDamage(int damage);
  void PlayAttackFeel();

  void Awake() override;
  void OnDestroy() override;
};
