#pragma once
// TowerLevelComponent: the behaviour on each level child of a tower. It carries that level's
// picture, muzzle points and numbers; each time the level becomes active it pops its picture.
#include "content/tower_data.h"
#include "toolkit/cached_references.h"

namespace platform {
class SpriteRenderer;
}
class GenericAnimator;
class TowerAttackSquash;
class TowerSkillCardData;

class TowerLevelComponent : public com::Velmo::Tools::CachedReferences {
 public:
  platform::SpriteRenderer* spriteRenderer = nullptr;  // its horizontal flip is the tower's facing
  platform::Transform* projectileSpawnPoint = nullptr;
  platform::Transform* flippedProjectileSpawnPoint = nullptr;  // made on enable when missing
  ProjectileData projectileData;                               // the damage is multiplied once by AugmentMetalevel
  AttackData attackData;
  GenericAnimator* animator = nullptr;        // found on the sprite's object
  TowerAttackSquash* attackSquash = nullptr;  // found on the sprite's object

  platform::Transform* ProjectileSpawnPoint() const;
  void SetFlipX(bool flip);
  bool FlipX() const;
  // damage × the card's permanent upgrade multiplier.
  void AugmentMetalevel(const TowerSkillCardData& card);

  void OnEnable() override;
};
