/*
 * Keeps a tower's level in step with the children of levelsParent. Upgrade goes through the
 * virtual SetLevel, so a subclass that copies level numbers there follows upgrades too, while the
 * permanent damage multiplier is written into the level components themselves.
 */
#include "towers/tower.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "towers/tower_level_component.h"

void Tower::SetLevel(int level) {
  // Without levelsParent there is no range to check, and the number is stored as given.
  if (levelsParent && (level < 0 || level >= LevelCount())) {
    platform::Debug::LogError("Tower '" + gameObject()->name + "' has no level " + std::to_string(level) + " (" +
                              std::to_string(LevelCount()) + " levels); its level stays " +
                              std::to_string(currentLevel));
    return;
  }
  currentLevel = level;
  if (!levelsParent) return;
  // Others off first, so that two levels are never active together.
  const int count = LevelCount();
  for (int i = 0; i < count; ++i)
    if (i != level) levelsParent->GetChild(i)->gameObject()->SetActive(false);
  levelsParent->GetChild(level)->gameObject()->SetActive(true);
}

void Tower::CheckForMetalevelAugmentations() {
  // The flag is set after these checks, so a call made before levelsParent or skillData is set
  // doesn't use up the one application.
  if (metalevelApplied_ || !levelsParent || !skillData) return;
  metalevelApplied_ = true;
  const int count = LevelCount();
  for (int i = 0; i < count; ++i) {
    // Inactive levels included: every level carries the multiplied damage when it becomes active.
    if (auto* level = levelsParent->GetChild(i)->gameObject()->GetComponent<TowerLevelComponent>())
      level->AugmentMetalevel(*skillData);
  }
}

void Tower::Upgrade() {
  // With three levels, currentLevel 2 gives 3 >= 3 and stops here.
  if (currentLevel + 1 >= LevelCount()) return;  // top level: a repeated card changes nothing
  SetLevel(currentLevel + 1);
  if (levelUpVFX) levelUpVFX->Play();
}

void Tower::ReleaseTarget(Enemy* enemy) {
  if (target.Get() == enemy) target = nullptr;
}

int Tower::LevelCount() const { return levelsParent ? levelsParent->childCount() : 0; }
