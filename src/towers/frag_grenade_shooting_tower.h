#pragma once
// FragGrenadeShootingTower: a grenade tower whose grenades burst into fragments; the number of
// fragments comes from the tower's current level.
#include <vector>

#include "towers/grenade_shooting_tower.h"

class FragGrenadeShootingTower : public GrenadeShootingTower {
 public:
  std::vector<int> amountOfFragmentsPerLevel;  // indexed by currentLevel

  void CreateProjectile(platform::Vector2 origin, platform::Vector2 destination) override;

  // The fragment count of the current level; a level past the list uses the last entry (logged
  // once), an empty list gives 0.
  int FragmentsForCurrentLevel();

 private:
  bool reportedShortList_ = false;
};
