/*
 * Checks how a placed tower takes its numbers from the level children under levelsParent, one
 * child per level of the template. Each test shapes a template, lets the castle build the tower,
 * and steps a frame so that Start runs before the tower's own copies are compared with the active
 * child. Level-ups go through the castle with the very card that placed the tower, so tests that
 * upgrade keep that card instead of building straight from the template. The later tests cover the
 * permanent damage upgrade, the mirrored muzzle and the scale pop of an incoming level.
 */
#include "towers/tower.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "progression/towers_manager.h"
#include "support/content_fixture.h"
#include "towers/tower_fixture.h"
#include "towers/tower_level_component.h"

namespace wktest {
namespace {

using platform::Vector3;

class TowerLevelsTest : public TowerTest {
 protected:
  // A template whose levels differ in every number the tower copies.
  TowerData& Distinct(int levels) {
    // The fixture stores templates in a deque, so this reference stays valid when a test adds
    // more.
    TowerData& d = AddTowerData(TowerKind::Shooting, ProjectileKind::Straight, levels);
    for (int i = 0; i < levels; ++i) {
      d.levels[i].projectileData.damage = 10.0f + i;
      d.levels[i].projectileData.speed = 5.0f + i;
      // Falls by a quarter second per level: 2, 1.75, 1.5. Index 8 would reach a cooldown of zero,
      // so ask for fewer than nine levels.
      d.levels[i].attackData.attackCooldown = 2.0f - 0.25f * i;
      d.levels[i].attackData.amountOfShots = 1 + i;
    }
    return d;
  }
  // Child order is level order. The index is not checked here, so it must be below the tower's
  // LevelCount().
  static TowerLevelComponent* Level(const Tower* tower, int i) {
    return tower->levelsParent->GetChild(i)->gameObject()->GetComponent<TowerLevelComponent>();
  }
  // Adds up each child's own active flag as 0 or 1, so the count does not depend on whether the
  // parents are active.
  static int ActiveLevels(const Tower* tower) {
    int n = 0;
    for (int i = 0; i < tower->LevelCount(); ++i) n += tower->levelsParent->GetChild(i)->gameObject()->activeSelf();
    return n;
  }
};

TEST_F(TowerLevelsTest, UpgradeActivatesExactlyTheNextLevelAndCopiesItsNumbers) {
  TowerData& data = Distinct(3);
  const TowerSkillCardData& card = AddCard(data);
  ShootingTower* tower = Build(card);
  ASSERT_NE(tower, nullptr);
  world.StepFrame();  // Start: level 0
  ASSERT_EQ(tower->LevelCount(), 3);
  EXPECT_EQ(tower->currentLevel, 0);
  EXPECT_EQ(tower->currentLevelComponent, Level(tower, 0));
  EXPECT_EQ(ActiveLevels(tower), 1);

  battle.playerCastle->LevelUpTower(card);
  EXPECT_EQ(tower->currentLevel, 1);
  EXPECT_EQ(ActiveLevels(tower), 1);
  EXPECT_TRUE(tower->levelsParent->GetChild(1)->gameObject()->activeSelf());
  EXPECT_EQ(tower->currentLevelComponent, Level(tower, 1));
  // Index 1 of Distinct: damage 10 + 1, speed 5 + 1, cooldown 2 - 0.25, shots 1 + 1.
  EXPECT_FLOAT_EQ(tower->projectileData.damage, 11);
  EXPECT_FLOAT_EQ(tower->projectileData.speed, 6);
  EXPECT_FLOAT_EQ(tower->attackData.attackCooldown, 1.75f);
  EXPECT_EQ(tower->attackData.amountOfShots, 2);
  EXPECT_TRUE(tower->levelUpVFX->isPlaying());
}

TEST_F(TowerLevelsTest, ALevelUpBeforeTheFirstFrameIsKept) {
  TowerData& data = Distinct(3);
  const TowerSkillCardData& card = AddCard(data);
  ShootingTower* tower = Build(card);
  battle.playerCastle->LevelUpTower(card);  // same frame as the placement
  world.StepFrame();                        // Start
  // Start runs after the upgrade here, so a Start that put the tower back to level 0 would lose it
  // and leave the damage at 10.
  EXPECT_EQ(tower->currentLevel, 1);
  EXPECT_EQ(ActiveLevels(tower), 1);
  EXPECT_FLOAT_EQ(tower->projectileData.damage, 11);
}

TEST_F(TowerLevelsTest, ATowerAtItsTopLevelIgnoresALevelUp) {
  TowerData& data = Distinct(2);
  const TowerSkillCardData& card = AddCard(data);
  ShootingTower* tower = Build(card);
  world.StepFrame();
  battle.playerCastle->LevelUpTower(card);
  ASSERT_EQ(tower->currentLevel, 1);
  // Without this wait, the burst of the first level-up would still be playing and could be
  // mistaken for one set off by the refused call below.
  world.Step(1.0);  // the level-up burst has ended
  ASSERT_FALSE(tower->levelUpVFX->isPlaying());

  battle.playerCastle->LevelUpTower(card);
  EXPECT_EQ(tower->currentLevel, 1);
  EXPECT_FALSE(tower->levelUpVFX->isPlaying());
  EXPECT_TRUE(tower->levelsParent->GetChild(1)->gameObject()->activeSelf());
  EXPECT_EQ(ActiveLevels(tower), 1);
  EXPECT_FLOAT_EQ(tower->projectileData.damage, 11);
}

TEST_F(TowerLevelsTest, ALevelOutsideTheChildrenIsRefusedAndLogged) {
  ShootingTower* tower = Build(Distinct(2));
  world.StepFrame();
  // Opened after the tower is built, so the two errors expected below come from the two SetLevel
  // calls.
  LogCapture log;
  // Two levels mean indices 0 and 1, so 2 and -1 are the nearest values outside at either end.
  tower->SetLevel(2);
  tower->SetLevel(-1);
  EXPECT_EQ(tower->currentLevel, 0);
  EXPECT_TRUE(tower->levelsParent->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(tower->projectileData.damage, 10);
  EXPECT_EQ(log.Count(platform::LogType::Error), 2u);
}

TEST_F(TowerLevelsTest, PlacementMultipliesEveryLevelsDamageOnceByThePermanentUpgrade) {
  TowerData& data = Distinct(3);
  TowerSkillCardData& card = AddCard(data);
  // The manager has to exist before Build, because the damage is multiplied when the tower is
  // placed.
  TowersManager* manager = MakeManager<TowersManager>("TowersManager", [&](TowersManager& m) {
    m.allTowers.push_back(&card);
    m.damagePercentMultiplierPerLevel = 0.5f;
  });
  manager->AddLevel(card.skillID);
  manager->AddLevel(card.skillID);  // × 1.5²

  ShootingTower* tower = Build(card);
  tower->CheckForMetalevelAugmentations();  // a second call must not multiply again
  world.StepFrame();
  // Two upgrade levels at 0.5 give 1.5 × 1.5 = 2.25, so the children hold 22.5, 24.75 and 27. A
  // second multiplication would give 50.625 on the first.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Level(tower, i)->projectileData.damage, (10.0f + i) * 2.25f) << i;
  EXPECT_FLOAT_EQ(tower->projectileData.damage, 22.5f);
  // The template keeps its authored numbers.
  EXPECT_FLOAT_EQ(data.levels[0].projectileData.damage, 10);
}

TEST_F(TowerLevelsTest, WithoutTheCollectionManagerTheDamageIsUnchanged) {
  // No TowersManager is made in this test, so placement has no upgrade to look up and the levels
  // keep 10 and 11.
  ShootingTower* tower = Build(Distinct(2));
  world.StepFrame();
  EXPECT_FLOAT_EQ(Level(tower, 0)->projectileData.damage, 10);
  EXPECT_FLOAT_EQ(Level(tower, 1)->projectileData.damage, 11);
}

TEST_F(TowerLevelsTest, AMissingFlippedMuzzleIsMadeMirroredAndServedWhileFlipped) {
  TowerData& data = Distinct(2);
  // Only the plain muzzle is set on this level, so the flipped one is derived by negating x: (0.3,
  // 0.6) becomes (-0.3, 0.6).
  data.levels[0].projectileSpawnPoint = {0.3f, 0.6f};
  data.levels[1].flippedProjectileSpawnPoint = platform::Vector2{-0.5f, 0.2f};  // authored: kept
  const TowerSkillCardData& card = AddCard(data);
  ShootingTower* tower = Build(card);
  world.StepFrame();
  TowerLevelComponent* level = Level(tower, 0);
  ASSERT_NE(level->flippedProjectileSpawnPoint, nullptr);
  EXPECT_EQ(level->flippedProjectileSpawnPoint->gameObject()->name, "BulletSpawnFlipped");
  EXPECT_EQ(level->flippedProjectileSpawnPoint->parent(), level->transform());
  EXPECT_EQ(level->flippedProjectileSpawnPoint->localPosition(), Vector3(-0.3f, 0.6f, 0));

  EXPECT_EQ(level->ProjectileSpawnPoint(), level->projectileSpawnPoint);
  level->SetFlipX(true);
  EXPECT_TRUE(level->FlipX());
  EXPECT_TRUE(level->spriteRenderer->flipX);
  EXPECT_EQ(level->ProjectileSpawnPoint(), level->flippedProjectileSpawnPoint);
  // The tower asks its current level for the muzzle, so flipping that level also moves where shots
  // leave.
  EXPECT_EQ(tower->CurrentLevelBulletSpawn(), level->flippedProjectileSpawnPoint);

  battle.playerCastle->LevelUpTower(card);
  TowerLevelComponent* next = Level(tower, 1);
  EXPECT_EQ(next->flippedProjectileSpawnPoint->localPosition(), Vector3(-0.5f, 0.2f, 0));
  // A mirrored muzzle made on top of the authored one would raise this to four.
  EXPECT_EQ(next->transform()->childCount(), 3);  // Sprite, BulletSpawn, the authored flipped one
  EXPECT_NE(next->animator, nullptr);
}

TEST_F(TowerLevelsTest, ALevelComingInPopsItsScaleAndSettlesBack) {
  const TowerSkillCardData& card = AddCard(Distinct(2));
  ShootingTower* tower = Build(card);
  world.Step(0.5);
  battle.playerCastle->LevelUpTower(card);
  platform::Transform* level = tower->levelsParent->GetChild(1);
  // The pop plays over the following frames, so the scale is still untouched right after the call.
  EXPECT_EQ(level->localScale(), Vector3(1, 1, 1));
  world.Step(0.15);
  // At 0.15 s the scale is close to its peak of 1.3; the upper bound leaves a little room for
  // float rounding.
  EXPECT_GT(level->localScale().x, 1.25f);
  EXPECT_LE(level->localScale().x, 1.3f + 1e-4f);
  // Now 0.35 s after the upgrade, the scale must be back at exactly 1, with nothing left over from
  // the pop.
  world.Step(0.2);
  EXPECT_EQ(level->localScale(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace wktest
