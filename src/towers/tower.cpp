#include "towers/tower.h"
// STUB: to be written.
void Tower::SetLevel(int level) { currentLevel = level; }
void Tower::CheckForMetalevelAugmentations() {}
void Tower::Upgrade() { SetLevel(currentLevel + 1); }
void Tower::ReleaseTarget(Enemy* enemy) {
  if (target.Get() == enemy) target = nullptr;
}
int Tower::LevelCount() const { return 0; }
