#pragma once
// Tower: a weapon built in one of the castle's slots from a tower card. It holds one child object
// per in-battle level under `levelsParent`; only the child of the current level is active. The
// castle creates it (AddTower), levels it (Upgrade) and clears its target when that enemy dies.
#include "platform/core/object.h"
#include "toolkit/cached_references.h"

namespace platform {
class ParticleSystem;
}
class TowerSkillCardData;
class Enemy;

class Tower : public com::Velmo::Tools::CachedReferences {
 public:
  int currentLevel = 0;
  const TowerSkillCardData* skillData = nullptr;  // set by the builder, never by play
  platform::Transform* levelsParent = nullptr;    // child i = level i
  platform::Ref<Enemy> target;                    // non-owning; cleared when the enemy dies
  platform::ParticleSystem* levelUpVFX = nullptr;

  // Activates exactly the level child `level` (an index outside the children is logged and
  // changes nothing).
  virtual void SetLevel(int level);
  // Multiplies every level's damage by the player's permanent upgrade multiplier. Called by the
  // castle right after placement; a second call changes nothing, so the damage is multiplied once.
  virtual void CheckForMetalevelAugmentations();
  // One level up unless at the top level; plays levelUpVFX.
  virtual void Upgrade();
  // Drops `enemy` if it is this tower's target.
  virtual void ReleaseTarget(Enemy* enemy);

  int LevelCount() const;

 private:
  bool metalevelApplied_ = false;
};
