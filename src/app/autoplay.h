#pragma once
// AutoplayBot: a simple player for headless runs, tests and balancing. Each frame it
//  - takes a card whenever the card screen waits for a pick, by a fixed preference order:
//    a new tower while the castle has a free slot, then the taken tower of lowest level, then a
//    passive it already has, then a new passive, then whatever is left (the leftmost first);
//  - launches every power that is ready: the nuke once at least kNukeCrowd enemies are on the
//    field or an enemy is at the walls, the meteorites once kMeteoriteCrowd enemies are on
//    screen, the soldiers as soon as an enemy is on screen, dropped at the enemy nearest to the
//    castle;
//  - declines the revive (two presses of cancel), so a fall ends the battle.
#include "platform/core/game_object.h"

class SkillCardData;
class CardSelectionUI;

class AutoplayBot : public platform::Behaviour {
 public:
  static constexpr int kNukeCrowd = 12;
  static constexpr int kMeteoriteCrowd = 4;

  int cardsPicked = 0;
  int powersLaunched = 0;
  int revivesDeclined = 0;

  // The slot (0–2) the bot takes from the offer now on `screen`; −1 when no card is dealt.
  static int ChooseCard(const CardSelectionUI& screen);

  void Update() override;

 private:
  void PlayCards();
  void PlayPowers();
  void PlayRevive();
};
