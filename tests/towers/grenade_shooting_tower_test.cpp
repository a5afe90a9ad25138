/*
 * Checks where grenade towers throw and what each grenade carries, by calling Shoot by hand and
 * reading the grenades while they are in flight. A test first fills in the level data through Data
 * or AddTowerData, then Ready builds the tower, gives it the recorded sound and lets it start;
 * enemies and castle bonuses follow just before the throw. Thrown then picks that tower's live
 * grenades out of the scene, and Sounds counts the shots heard. Destinations are partly random, so
 * the tests repeat shots and check bounds or geometry instead of fixed points.
 */
#include "towers/grenade_shooting_tower.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/enemy.h"
#include "battle/player_castle.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "screens/effects/generic_animator.h"
#include "towers/frag_grenade_projectile.h"
#include "towers/frag_grenade_shooting_tower.h"
#include "towers/grenade_projectile.h"
#include "towers/tower_attack_squash.h"
#include "towers/tower_fixture.h"
#include "towers/tower_level_component.h"

namespace wktest {
namespace {

using platform::Vector2;
using platform::Vector3;

constexpr float kEps = 1e-4f;

class GrenadeTowerTest : public TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    // The recorder is reached through a static call and outlives a single test, so sounds left by
    // an earlier one would otherwise be counted by Sounds.
    platform::Audio::Recorder().Clear();
  }
  // Returns a reference so that a test can still change the numbers before it passes the data to
  // Ready.
  TowerData& Data(ProjectileTargetType type, float areaRadius = 0.6f) {
    TowerData& d = AddTowerData(TowerKind::Grenade, ProjectileKind::Grenade, 1);
    d.targetType = type;
    d.levels[0].attackData.attackCooldown = 100;  // the test throws by hand
    d.levels[0].attackData.areaRadius = areaRadius;
    return d;
  }
  // T selects the tower class expected from Build. If Build returns null, so does this, and the
  // caller has to check before using the tower.
  template <class T = GrenadeShootingTower>
  T* Ready(const TowerData& d) {
    T* t = Build<T>(d);
    if (!t) return nullptr;
    // The clip is a member of the fixture, so it stays alive for the whole test. Its name is what
    // Sounds looks for.
    t->shootSound = &shootClip;
    world.Step(0.35);
    return t;
  }
  // The tower's grenades in flight, in the order they were thrown from a fresh pool.
  template <class P = ThrownProjectile>
  static std::vector<P*> Thrown(ShootingTower* t) {
    std::vector<P*> out;
    // The search covers the whole scene, so grenades of other towers and those resting in the pool
    // are filtered out. Callers take back() as the newest throw, which relies on the order in
    // which the search returns objects from a fresh pool.
    for (P* p : platform::SceneManager::FindObjectsOfType<P>())
      if (p->objectPool == &t->projectilePool && !p->inPool) out.push_back(p);
    return out;
  }
  // Drops z, as aiming is checked in the plane.
  static Vector2 Destination(const ThrownProjectile* p) { return Vector2(p->targetDestination); }
  static Vector3 Mid(const Enemy* e) { return e->midPoint->position(); }
  int Sounds() const {
    int n = 0;
    for (const auto& r : platform::Audio::Recorder().requests) n += r.clipName == "shoot";
    return n;
  }

  platform::AudioClip shootClip{"shoot"};
};

TEST_F(GrenadeTowerTest, SemirandomLeadsARandomEnemyScattersByTheAreaRadiusAndClampsTheHeight) {
  struct Case {
    Vector3 enemy;
    Vector3 walk;  // direction × speed
    float radius;
    float minY, maxY;  // -1: no clamp expected
  };
  const Case cases[] = {
      {{1, 5, 0}, {0, 0, 0}, 0.6f, -1, -1},           // still: the scatter circle around the mid point
      {{1, 5, 0}, {2, 0, 0}, 0.6f, -1, -1},           // walking: 1.2 s ahead
      {{1, 1.0f, 0}, {0, 0, 0}, 0.3f, 1.65f, 1.65f},  // at the walls: lifted to 1.65
      {{0, 9.5f, 0}, {0, 1, 0}, 0.5f, 10, 10},        // ahead beyond the range: lowered to it
  };
  GrenadeShootingTower* tower = Ready(Data(ProjectileTargetType::Semirandom));
  for (const Case& c : cases) {
    // The radius is changed on the built tower, not in its data, so one tower serves all four
    // cases.
    tower->attackData.areaRadius = c.radius;
    Enemy* e = SpawnStill(c.enemy);
    const float speed = c.walk.magnitude();
    e->speed = speed;
    // The walk vector is split into a unit direction and a speed; a still enemy has length zero
    // and must not be divided by it.
    e->direction = speed > 0 ? c.walk / speed : Vector3{};
    // The scatter angle is random, so each case is repeated to cover several angles.
    for (int shot = 0; shot < 6; ++shot) {
      tower->Shoot();
      const Vector2 dest = Destination(Thrown(tower).back());
      // The aim leads by 1.2 s of walking: at speed 2 to the right the centre lies 2.4 to the
      // right of the mid point.
      const Vector2 centre = Vector2(Mid(e) + c.walk * 1.2f);
      // Without a clamp the destination lies exactly on the scatter circle, not somewhere inside
      // it, hence the equality with the radius.
      if (c.minY < 0) {
        EXPECT_NEAR(Vector2::Distance(dest, centre), c.radius, kEps) << c.enemy.y;
      } else {
        // A clamp moves only y, so the full distance no longer equals the radius and just the
        // sideways part can be bounded. In the last case the centre is at 9.5 + 1.2 = 10.7 before
        // any mid point offset, so even the lowest scatter, 10.2, is brought down to 10.
        EXPECT_NEAR(dest.y, c.minY, kEps) << c.enemy.y;
        EXPECT_LE(std::fabs(dest.x - centre.x), c.radius + kEps) << c.enemy.y;
      }
    }
    // The tower picks among the living enemies at random, so this one has to go before the next
    // case spawns its own.
    e->Die();
  }
}

TEST_F(GrenadeTowerTest, EachBurstGetsItsDestinationWhenTheAttackStarts) {
  // A radius of 0 removes the scatter, so the destination can be compared with the mid point
  // itself.
  TowerData& d = Data(ProjectileTargetType::Semirandom, 0);
  d.levels[0].attackData.amountOfShots = 3;
  GrenadeShootingTower* tower = Ready(d);
  Enemy* e = SpawnStill({1, 5, 0});
  const Vector2 aimed = Vector2(Mid(e));
  tower->Shoot();
  EXPECT_EQ(Thrown(tower).size(), 1u);
  // The enemy moves between the first and second grenade. If the aim were taken per grenade, the
  // later two would land near x = -3 and not at the first spot.
  e->transform()->SetPosition({-3, 6, 0});
  // The grenades of a burst are 0.1 s apart and the first leaves at once, so there are two by 0.12
  // s and three by 0.22 s.
  world.Step(0.12);  // a frame past 0.1 s
  EXPECT_EQ(Thrown(tower).size(), 2u);
  world.Step(0.1);
  const std::vector<ThrownProjectile*> grenades = Thrown(tower);
  ASSERT_EQ(grenades.size(), 3u);
  for (const ThrownProjectile* g : grenades) {
    EXPECT_NEAR(Destination(g).x, aimed.x, kEps);
    EXPECT_NEAR(Destination(g).y, aimed.y, kEps);
  }
  EXPECT_EQ(Sounds(), 3);
}

TEST_F(GrenadeTowerTest, AGrenadeCarriesTheLevelNumbersAndTheBoostedRadiusAndTurnsTheTower) {
  TowerData& d = Data(ProjectileTargetType::Semirandom, 1.5f);
  ProjectileData& p = d.levels[0].projectileData;
  p.damage = 12;
  p.knockbackForce = 0.3f;
  p.timeToLive = 2.5f;
  p.statusTime = 2;
  GrenadeShootingTower* tower = Ready(d);
  // The bonuses are set after the tower was built, so the area bonus must be picked up at the
  // throw.
  battle.playerCastle->SetPassiveStatMultiplier(Stat::AreaOfEffect, 0.2f);
  battle.playerCastle->SetPassiveStatMultiplier(Stat::EffectDuration, 0.5f);  // not given to grenades
  battle.playerCastle->SetPassiveStatMultiplier(Stat::BulletSpeed, 0.5f);     // neither
  SpawnStill({-6, 5, 0});                                                     // left of the tower
  tower->Shoot();
  const std::vector<GrenadeProjectile*> grenades = Thrown<GrenadeProjectile>(tower);
  ASSERT_EQ(grenades.size(), 1u);
  const GrenadeProjectile* g = grenades[0];
  EXPECT_FLOAT_EQ(g->damage, 12);
  EXPECT_FLOAT_EQ(g->knockbackForce, 0.3f);
  // With the duration bonus applied this would be 3.75 and the status time 3; the plain level
  // numbers show that it is left out.
  EXPECT_FLOAT_EQ(g->timeToLive, 2.5f);
  EXPECT_FLOAT_EQ(g->statusTime, 2);
  // The level radius of 1.5 grows by the area bonus: 1.5 × 1.2 = 1.8.
  EXPECT_FLOAT_EQ(g->explosionRadius, 1.8f);
  EXPECT_EQ(g->startingPosition, tower->BulletSpawnPoint()->position());
  EXPECT_TRUE(tower->currentLevelComponent->FlipX());
  EXPECT_EQ(tower->currentLevelComponent->animator->state, "attack");
  EXPECT_EQ(Sounds(), 1);
  // The attack holds for the squash, then the tower is back at rest.
  world.Step(TowerAttackSquash::kDuration / 2);
  EXPECT_EQ(tower->currentLevelComponent->animator->state, "attack");
  world.Step(TowerAttackSquash::kDuration);
  EXPECT_EQ(tower->currentLevelComponent->animator->state, "idle");
}

TEST_F(GrenadeTowerTest, RandomThrowsIntoTheViewOnlyWhileAnEnemyIsNear) {
  TowerData& d = Data(ProjectileTargetType::Random);
  d.levels[0].attackData.amountOfShots = 4;
  GrenadeShootingTower* tower = Ready(d);
  tower->Shoot();
  // Gives a burst of four ample time, so an empty list means that the whole burst was dropped and
  // not just its first grenade.
  world.Step(0.5);
  EXPECT_TRUE(Thrown(tower).empty());
  EXPECT_EQ(Sounds(), 0);

  SpawnStill({2, 7, 0});
  tower->Shoot();
  // Four grenades leave at 0, 0.1, 0.2 and 0.3 s, so all are out by now.
  world.Step(0.35);
  const std::vector<ThrownProjectile*> grenades = Thrown(tower);
  ASSERT_EQ(grenades.size(), 4u);
  const platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  for (const ThrownProjectile* g : grenades) {
    // Viewport coordinates run from 0 to 1 across the screen, from the bottom left. The targets
    // keep a tenth away from the left, right and top edges, and stay out of the lowest three
    // tenths.
    const Vector3 v = camera->WorldToViewportPoint(g->targetDestination);
    EXPECT_GE(v.x, 0.1f - kEps);
    EXPECT_LE(v.x, 0.9f + kEps);
    EXPECT_GE(v.y, 0.3f - kEps);
    EXPECT_LE(v.y, 0.9f + kEps);
    EXPECT_NEAR(g->targetDestination.z, 0, kEps);
  }
}

TEST_F(GrenadeTowerTest, OtherTypesThrowAlongTheHeldTargetsLineAndSkipWithoutOne) {
  GrenadeShootingTower* tower = Ready(Data(ProjectileTargetType::Closest));
  SpawnStill({2, 5, 0});
  tower->Shoot();
  EXPECT_TRUE(Thrown(tower).empty());   // nothing gives a grenade tower a target by itself
  EXPECT_EQ(tower->RoutineCount(), 2);  // its Start cooldown and the one the attack started

  Enemy* e = SpawnStill({3, 6, 0});
  // The target is assigned by hand, because the first half of the test shows that an enemy nearby
  // is not enough for this type.
  tower->target = e;
  const Vector2 spawn = Vector2(tower->BulletSpawnPoint()->position());
  const Vector2 line = (Vector2(Mid(e)) - spawn).normalized();
  for (int i = 0; i < 6; ++i) {
    tower->Shoot();
    const Vector2 dest = Destination(Thrown(tower).back());
    const Vector2 offset = dest - spawn;
    // The cross product with the unit line is the sideways distance, so zero means on the line.
    // The dot product is the distance along it, which also rules out a throw in the opposite
    // direction.
    EXPECT_NEAR(offset.x * line.y - offset.y * line.x, 0, kEps);  // on the line
    EXPECT_GE(Vector2::Dot(offset, line), 5 - kEps);              // half the range …
    EXPECT_LE(Vector2::Dot(offset, line), 10 + kEps);             // … to the whole range
  }
}

TEST_F(GrenadeTowerTest, AFragTowerAtLevelTwoGivesItsGrenadesThatLevelsFragments) {
  TowerData& d = AddTowerData(TowerKind::FragGrenade, ProjectileKind::FragGrenade, 3);
  d.targetType = ProjectileTargetType::Semirandom;
  // Indexed by the level counted from 0, so two level-ups lead to the third entry, 5. The 6 set
  // below is not in the list, so a count of 5 can only come from it.
  d.amountOfFragmentsPerLevel = {1, 3, 5};
  d.projectile.fragmentCount = 6;
  for (TowerLevelData& level : d.levels) {
    level.attackData.attackCooldown = 100;
    level.projectileData.damage = 9;
    level.projectileData.knockbackForce = 0.2f;
  }
  const TowerSkillCardData& card = AddCard(d);
  auto* tower = Ready<FragGrenadeShootingTower>(d);
  ASSERT_NE(tower, nullptr);
  (void)card;
  battle.playerCastle->LevelUpTower(cards.back());
  battle.playerCastle->LevelUpTower(cards.back());
  ASSERT_EQ(tower->currentLevel, 2);
  tower->shootSound = &shootClip;
  SpawnStill({-4, 5, 0});
  tower->Shoot();
  const std::vector<FragGrenadeProjectile*> grenades = Thrown<FragGrenadeProjectile>(tower);
  ASSERT_EQ(grenades.size(), 1u);
  EXPECT_EQ(grenades[0]->amountOfFragments, 5);
  EXPECT_FLOAT_EQ(grenades[0]->damage, 9);
  EXPECT_FLOAT_EQ(grenades[0]->knockbackForce, 0.2f);
  EXPECT_EQ(Sounds(), 1);
  EXPECT_FALSE(tower->currentLevelComponent->FlipX());  // a frag tower does not turn
}

TEST_F(GrenadeTowerTest, AFragTowerPastItsListUsesTheLastCountAndSaysSoOnce) {
  TowerData& d = AddTowerData(TowerKind::FragGrenade, ProjectileKind::FragGrenade, 3);
  d.targetType = ProjectileTargetType::Semirandom;
  // Two entries for a tower with three levels: level 2 has no entry of its own and falls back to
  // the last one, 4.
  d.amountOfFragmentsPerLevel = {2, 4};
  d.projectile.fragmentCount = 4;
  for (TowerLevelData& level : d.levels) level.attackData.attackCooldown = 100;
  auto* tower = Ready<FragGrenadeShootingTower>(d);
  battle.playerCastle->LevelUpTower(cards.back());
  battle.playerCastle->LevelUpTower(cards.back());
  SpawnStill({2, 5, 0});
  // Capturing starts right before the throws, so the single error must come from them. Two throws
  // are needed to show that the second does not report it again.
  LogCapture log;
  tower->Shoot();
  tower->Shoot();
  const std::vector<FragGrenadeProjectile*> grenades = Thrown<FragGrenadeProjectile>(tower);
  ASSERT_EQ(grenades.size(), 2u);
  for (const FragGrenadeProjectile* g : grenades) EXPECT_EQ(g->amountOfFragments, 4);
  EXPECT_EQ(log.Count(platform::LogType::Error), 1u);
  EXPECT_TRUE(log.AnyErrorContains("fragment counts for 2 levels", "level 2"));
}

}  // namespace
}  // namespace wktest
