/*
 * Holds one level's numbers and finds what belongs to its picture each time the level is enabled.
 * The sprite's horizontal flip is the one record of facing, and ProjectileSpawnPoint reads it to
 * choose the muzzle.
 */
#include "towers/tower_level_component.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/ease.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "progression/towers_manager.h"
#include "screens/effects/generic_animator.h"
#include "towers/tower_attack_squash.h"

platform::Transform* TowerLevelComponent::ProjectileSpawnPoint() const {
  // Without a flipped muzzle the normal one serves both facings.
  return FlipX() && flippedProjectileSpawnPoint ? flippedProjectileSpawnPoint : projectileSpawnPoint;
}

void TowerLevelComponent::SetFlipX(bool flip) {
  if (spriteRenderer) spriteRenderer->flipX = flip;
}

bool TowerLevelComponent::FlipX() const { return spriteRenderer && spriteRenderer->flipX; }

void TowerLevelComponent::AugmentMetalevel(const TowerSkillCardData& card) {
  // Without the collection manager (tools, tests) the tower has no permanent upgrades.
  const TowersManager* manager = TowersManager::Instance();
  // Multiplies in place: 10 damage at 1.5 becomes 15, and a second call would give 22.5, which the
  // flag in Tower prevents. Copies of projectileData taken earlier keep the old damage.
  projectileData.damage *= manager ? manager->GetDamageMultiplierCurrent(card) : 1.0f;
}

void TowerLevelComponent::OnEnable() {
  animator = spriteRenderer ? spriteRenderer->gameObject()->GetComponent<GenericAnimator>() : nullptr;
  attackSquash = spriteRenderer ? spriteRenderer->gameObject()->GetComponent<TowerAttackSquash>() : nullptr;
  // A muzzle at (0.4, 1) is mirrored to (-0.4, 1). Later enables find it and add no second one.
  if (!flippedProjectileSpawnPoint && projectileSpawnPoint) {
    platform::GameObject* flipped = platform::GameObject::Create("BulletSpawnFlipped", transform());
    const platform::Vector3 p = projectileSpawnPoint->localPosition();
    flipped->transform()->SetLocalPosition({-p.x, p.y, p.z});
    flippedProjectileSpawnPoint = flipped->transform();
  }
  // The pop of a level coming in.
  platform::DOKill(gameObject());
  // A pop cut short would leave the level enlarged, so the next starts from 1. It takes 0.15 s up
  // to 1.3 and 0.15 s back.
  transform()->SetLocalScale({1, 1, 1});
  platform::DOScale(transform(), 1.3f, 0.15f).SetEase(platform::Ease::OutQuad).SetLoops(2, platform::LoopType::Yoyo);
}
