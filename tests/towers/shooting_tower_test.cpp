/*
 * Checks a shooting tower from its choice of an enemy to the numbers on the projectiles it
 * launches. Tests write the tower data first, then build the tower from it, and either call Shoot
 * and CreateProjectile by hand under a cooldown too long to interfere, or step the world and time
 * the automatic cycle. Results are read from outside the tower: its projectiles found in the
 * scene, the shoot sounds asked of the audio recorder, and the count of attack animations played.
 * The recorder outlives a single test, so the fixture clears it before each one.
 */
#include "towers/shooting_tower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "battle/enemy.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "screens/effects/generic_animator.h"
#include "towers/projectile.h"
#include "towers/tower_attack_squash.h"
#include "towers/tower_fixture.h"
#include "towers/tower_level_component.h"

namespace wktest {
namespace {

using platform::Vector2;
using platform::Vector3;

// Tolerance for positions and unit directions, wide enough for float rounding after a
// normalisation or a rotation.
constexpr float kEps = 1e-4f;

class ShootingTowerTest : public TowerTest {
 protected:
  void SetUp() override {
    // The base set-up goes first; clearing after it also drops any sounds requested while it ran,
    // so Shots() starts from zero.
    TowerTest::SetUp();
    platform::Audio::Recorder().Clear();
  }

  // One level; the automatic cycle waits long enough that a test firing by hand sees only its own
  // shots.
  TowerData& Data(ProjectileTargetType type, float cooldown = 100) {
    TowerData& d = AddTowerData(TowerKind::Shooting, ProjectileKind::Straight, 1);
    d.targetType = type;
    d.levels[0].attackData.attackCooldown = cooldown;
    return d;
  }
  // Built, started, and past the pop of its first level (the muzzle sits still).
  ShootingTower* Ready(const TowerData& d) {
    ShootingTower* t = Build(d);
    // A failed build is passed on as null for the test to assert on, instead of being dereferenced
    // here.
    if (!t) return nullptr;
    t->shootSound = &shootClip;
    // This uses up 0.35 s of the first cooldown. Tests that measure the cycle therefore call Build
    // themselves and do not go through here.
    world.Step(0.35);
    return t;
  }
  // The tower's projectiles in flight, in the order they were taken from a fresh pool.
  static std::vector<Projectile*> Fired(ShootingTower* t) {
    std::vector<Projectile*> out;
    // The search covers the whole scene, so projectiles are matched by their pool. That matters
    // where a test builds several towers in one world, as the cone cases do. Callers take back()
    // as the newest shot, which holds as long as no projectile has been reused.
    for (Projectile* p : platform::SceneManager::FindObjectsOfType<Projectile>())
      if (p->objectPool == &t->projectilePool && !p->inPool) out.push_back(p);
    return out;
  }
  static Vector2 Up(const Projectile* p) { return Vector2(p->transform()->up()); }
  static Vector2 Pos(const Projectile* p) { return Vector2(p->transform()->position()); }
  static Vector3 Mid(const Enemy* e) { return e->midPoint->position(); }
  // Degrees from `from` to `to`, counter-clockwise positive.
  static float SignedAngle(Vector2 from, Vector2 to) {
    // Cross product over dot product gives a signed angle without needing unit vectors. From (0,
    // 1) to (1, 0) the cross is -1 and the dot 0, hence -90: clockwise is negative.
    return std::atan2(from.x * to.y - from.y * to.x, Vector2::Dot(from, to)) * platform::Mathf::Rad2Deg;
  }
  // The direction the tower fires at a held target standing at `p` (no clamp needed).
  static Vector2 AimFrom(ShootingTower* t, Vector3 p) {
    return Vector2((p - t->BulletSpawnPoint()->position()).normalized());
  }
  int Shots() const {
    int n = 0;
    // Adds 1 for each request whose clip is the fixture's own, so other sounds in the recorder do
    // not count as shots.
    for (const auto& r : platform::Audio::Recorder().requests) n += r.clipName == "shoot";
    return n;
  }
  static int Attacks(ShootingTower* t) { return t->currentLevelComponent->attackSquash->played; }

  // Owned by the fixture because towers are given its address; its name is what Shots() looks for.
  platform::AudioClip shootClip{"shoot"};
};

// The loop wrapper makes the two checks a single statement, so the macro can follow a for or an if
// without braces. Both arguments are evaluated twice and must have no side effects.
#define EXPECT_VEC2_NEAR(a, b)             \
  do {                                     \
    EXPECT_NEAR((a).x, (b).x, kEps) << #a; \
    EXPECT_NEAR((a).y, (b).y, kEps) << #a; \
  } while (0)

// ---- Targeting -------------------------------------------------------------------------------

TEST_F(ShootingTowerTest, ClosestKeepsItsTargetUntilItDiesThenTakesTheClosestInCastleRange) {
  // The castle stands at (0, 0.6) with range 10, which puts b about 10.4 away and outside, c about
  // 9.0 and d about 8.4. Choosing c although d is nearer the castle shows that the range is taken
  // from the castle but closeness from the tower.
  ShootingTower* tower = Ready(Data(ProjectileTargetType::Closest));
  ASSERT_NE(tower, nullptr);
  Enemy* a = SpawnStill({-2, 3, 0});
  // Nearer the tower than c, but beyond the castle's range: never chosen.
  Enemy* b = SpawnStill({-7.5f, 7.8f, 0});
  Enemy* c = SpawnStill({1, 9.5f, 0});
  Enemy* d = SpawnStill({4, 8, 0});
  (void)d;

  tower->Shoot();
  ASSERT_EQ(tower->target.Get(), a);

  // Out of every search range, still alive: still the target.
  a->transform()->SetPosition({-2, 25, 0});
  tower->Shoot();
  EXPECT_EQ(tower->target.Get(), a);
  EXPECT_EQ(Fired(tower).size(), 2u);

  a->Die();
  // Read before another shot: the death alone must empty the target, since the next Shoot searches
  // again when it finds none.
  EXPECT_EQ(tower->target.Get(), nullptr);
  tower->Shoot();
  EXPECT_EQ(tower->target.Get(), c);
  EXPECT_NE(tower->target.Get(), b);
  EXPECT_VEC2_NEAR(Up(Fired(tower).back()), AimFrom(tower, Mid(c)));
}

TEST_F(ShootingTowerTest, ChangeTargetEveryShotRepicksTheClosestEachAttack) {
  TowerData& d = Data(ProjectileTargetType::Closest);
  d.changeTargetEveryShot = true;
  ShootingTower* tower = Ready(d);
  Enemy* a = SpawnStill({-2, 3, 0});
  Enemy* b = SpawnStill({-2, 5, 0});
  tower->Shoot();
  EXPECT_EQ(tower->target.Get(), a);
  // The old target is alive and could be kept; moving it from y 3 to 7 leaves b, at 5, as the
  // nearer one, so a fresh pick has to change the target.
  a->transform()->SetPosition({-2, 7, 0});
  tower->Shoot();
  EXPECT_EQ(tower->target.Get(), b);
}

TEST_F(ShootingTowerTest, AClosestTowerFacesTheEnemyItPicks) {
  ShootingTower* tower = Ready(Data(ProjectileTargetType::Closest));
  Enemy* left = SpawnStill({-4, 4, 0});
  tower->Shoot();
  EXPECT_TRUE(tower->currentLevelComponent->FlipX());
  // The first enemy has to die, because a closest tower otherwise holds on to it and never looks
  // to the right.
  left->Die();
  SpawnStill({3, 4, 0});
  tower->Shoot();
  EXPECT_FALSE(tower->currentLevelComponent->FlipX());
}

TEST_F(ShootingTowerTest, TheAimPointsHeightIsClampedBetween165AndTheAttackRange) {
  struct Case {
    Vector3 enemy;
    float aimY;  // expected height of the aim point
    bool flipped;
  };
  // The upper limit is a height of 10, the range's own number, and is not raised by the castle's
  // 0.6. A height of 14 is thus aimed at as 10, and 1.0 as 1.65.
  const Case cases[] = {
      {{1, 1.0f, 0}, 1.65f, false},  // at the walls: lifted
      {{1, 14, 0}, 10, false},       // beyond the range: lowered to it
      {{-5, 5, 0}, -1, true},        // in between: unchanged (-1: the enemy's own height)
  };
  ShootingTower* tower = Ready(Data(ProjectileTargetType::Closest));
  for (const Case& c : cases) {
    Enemy* e = SpawnStill(c.enemy);
    tower->target = e;  // held, so the search range does not matter
    tower->Shoot();
    Vector3 aim = Mid(e);
    // Just the height is replaced. The aim keeps the enemy's x, so a clamped shot still leans
    // towards its side.
    if (c.aimY >= 0) aim.y = c.aimY;
    EXPECT_VEC2_NEAR(Up(Fired(tower).back()), AimFrom(tower, aim));
    EXPECT_EQ(tower->currentLevelComponent->FlipX(), c.flipped) << c.enemy.x;
    e->Die();
  }
}

TEST_F(ShootingTowerTest, SemirandomTakesARandomEnemyInRangeAsItsTarget) {
  ShootingTower* tower = Ready(Data(ProjectileTargetType::Semirandom));
  Enemy* e = SpawnStill({2, 6, 0});
  SpawnStill({0, 20, 0});  // beyond the range
  // With one enemy in range the random pick has a single possible outcome. Repeating it gives a
  // wrong pick of the enemy at y 20 several chances to show.
  for (int i = 0; i < 5; ++i) {
    tower->Shoot();
    EXPECT_EQ(tower->target.Get(), e);
  }
  EXPECT_VEC2_NEAR(Up(Fired(tower).back()), AimFrom(tower, Mid(e)));
}

TEST_F(ShootingTowerTest, RandomFiresAtAWholeDegreeAndLeavesTheTargetAlone) {
  ShootingTower* tower = Ready(Data(ProjectileTargetType::Random));
  Enemy* held = SpawnStill({2, 6, 0});
  tower->target = held;
  for (int i = 0; i < 8; ++i) tower->Shoot();
  EXPECT_EQ(tower->target.Get(), held);
  const std::vector<Projectile*> shots = Fired(tower);
  ASSERT_EQ(shots.size(), 8u);
  for (Projectile* p : shots) {
    // Measured from straight up, the zero the whole degrees are counted from. The tolerance covers
    // the way through a rotation and back.
    const float degrees = SignedAngle(Vector2::up(), Up(p));
    EXPECT_NEAR(degrees, std::round(degrees), 1e-2f);
  }
}

TEST_F(ShootingTowerTest, TheOtherTargetTypesFireOnlyAtAHeldTarget) {
  // Farthest stands for the types without a search of their own: an enemy in range is not picked
  // up, yet a target set from outside is fired at.
  ShootingTower* tower = Ready(Data(ProjectileTargetType::Farthest));
  Enemy* e = SpawnStill({2, 6, 0});
  tower->Shoot();
  EXPECT_EQ(tower->target.Get(), nullptr);
  EXPECT_TRUE(Fired(tower).empty());
  tower->target = e;
  tower->Shoot();
  EXPECT_EQ(Fired(tower).size(), 1u);
}

TEST_F(ShootingTowerTest, PredictiveAimingLeadsByTheFlightAtBaseSpeedPlusIdleTime) {
  TowerData& d = Data(ProjectileTargetType::Closest);
  d.bulletIdleTime = 0.25f;
  d.levels[0].projectileData.speed = 4;
  ShootingTower* tower = Ready(d);
  // Doubles the speed of real projectiles to 8, while the lead must still be worked out with the
  // authored 4.
  battle.playerCastle->SetPassiveStatMultiplier(Stat::BulletSpeed, 1.0f);  // not used for the lead
  Enemy* e = SpawnStill({3, 6, 0});
  e->speed = 2;
  e->direction = {1, 0, 0};
  const platform::Transform& spawn = *tower->BulletSpawnPoint();
  const Vector3 mid = Mid(e);

  EXPECT_EQ(tower->CalcFuturePosition(*e, spawn), mid);
  tower->predictiveAiming = true;
  const float planar = Vector2::Distance(Vector2(spawn.position()), Vector2(mid));
  // Lead is the enemy's speed times flight time plus idle time. At a distance of 5 that would be 2
  // × (5 / 4 + 0.25) = 3 units along its direction.
  const Vector3 expected = mid + Vector3(1, 0, 0) * 2.0f * (planar / 4.0f + 0.25f);
  const Vector3 got = tower->CalcFuturePosition(*e, spawn);
  EXPECT_NEAR(got.x, expected.x, kEps);
  EXPECT_NEAR(got.y, expected.y, kEps);
}

// ---- Patterns --------------------------------------------------------------------------------

class PatternTest : public ShootingTowerTest {
 protected:
  // A tower holding a target up and to the right, so that the side vector is not an axis.
  ShootingTower* Aimed(TowerData& d) {
    // The data must be complete by now, as the tower is built from it here. The target is set by
    // hand, so the patterns do not depend on the search.
    ShootingTower* tower = Ready(d);
    enemy = SpawnStill({3, 6, 0});
    tower->target = enemy;
    aim = AimFrom(tower, Mid(enemy));
    // The aim turned 90 degrees clockwise: (0.6, 0.8) becomes (0.8, -0.6). Rows are laid out along
    // this vector, positive offsets first.
    side = {aim.y, -aim.x};
    spawn = Vector2(tower->BulletSpawnPoint()->position());
    return tower;
  }
  Enemy* enemy = nullptr;
  Vector2 aim, side, spawn;
};

TEST_F(PatternTest, AParallelRowOfThreeSitsFromPlusToMinusHalfAlongTheRightHandSide) {
  TowerData& d = Data(ProjectileTargetType::Closest);
  d.levels[0].attackData.amountOfParallelProjectiles = 3;
  ShootingTower* tower = Aimed(d);
  tower->Shoot();
  const std::vector<Projectile*> shots = Fired(tower);
  ASSERT_EQ(shots.size(), 3u);
  // With a spacing of 0.075, projectile i of n sits at ((n - 1) / 2 - i) × 0.075. For three that
  // gives one step to the right, the centre, and one step to the left.
  const float offsets[] = {0.075f, 0, -0.075f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_VEC2_NEAR(Pos(shots[i]), spawn + side * offsets[i]);
    EXPECT_VEC2_NEAR(Up(shots[i]), aim);
  }
  // The right-hand side of an aim up and to the right points down and to the right.
  EXPECT_GT(side.x, 0);
  // Together with the line above this guards the test itself: if the side vector were an axis, a
  // row laid along x or y by mistake could pass.
  EXPECT_LT(side.y, 0);
}

TEST_F(PatternTest, TheConeFansOutFromTheAimByTheRunningAngle) {
  struct Case {
    int parallel;
    int cone;
    std::vector<float> angles;  // of every projectile from the aim, in firing order
  };
  // Angles come in pairs, positive first. With a row already filling the centre the first pair is
  // a whole step out, 10 and -10; without one the steps start at half, 5 and -5, and then grow by
  // 10.
  const Case cases[] = {
      {1, 4, {0, 10, -10, 20, -20}},  // around a central row: ±a, ±2a
      {0, 4, {5, -5, 15, -15}},       // without one: ±a/2, ±3a/2
      {0, 3, {5, -5, 15}},            // an odd count ends on the positive side
      {2, 2, {0, 0, 10, -10}},        // a row of two counts as a row
  };
  for (const Case& c : cases) {
    TowerData& d = Data(ProjectileTargetType::Closest);
    d.levels[0].attackData.amountOfParallelProjectiles = c.parallel;
    d.levels[0].attackData.amountOfConeProjectiles = c.cone;
    d.levels[0].attackData.angleBetweenProjectiles = 10;
    ShootingTower* tower = Aimed(d);
    tower->Shoot();
    const std::vector<Projectile*> shots = Fired(tower);
    ASSERT_EQ(shots.size(), c.angles.size()) << c.parallel << "/" << c.cone;
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_NEAR(SignedAngle(aim, Up(shots[i])), c.angles[i], 1e-2f) << c.parallel << "/" << c.cone << " #" << i;
      // Row projectiles come first in firing order and may stand beside the muzzle. Those after
      // them belong to the cone and must start exactly at it.
      if (i >= static_cast<size_t>(c.parallel)) {
        EXPECT_VEC2_NEAR(Pos(shots[i]), spawn);
      }
    }
    // Removes this case's enemy, so that the next case's tower has just its own in the world.
    enemy->Die();
  }
}

TEST_F(PatternTest, TheReverseRowFliesBackwardsWithItsOwnFixedSpacing) {
  TowerData& d = Data(ProjectileTargetType::Closest);
  // The forward row is switched off, so that what is found in flight comes from the pattern under
  // test.
  d.levels[0].attackData.amountOfParallelProjectiles = 0;
  d.levels[0].attackData.amountOfReverseProjectiles = 2;
  d.distanceBetweenParallelProjectiles = 0.3f;  // not used by the reverse row
  ShootingTower* tower = Aimed(d);
  tower->Shoot();
  const std::vector<Projectile*> shots = Fired(tower);
  ASSERT_EQ(shots.size(), 2u);
  // Two projectiles at the fixed 0.075 sit half a step to either side. Had the 0.3 set above been
  // used, they would be at ±0.15. The offsets still run along the side of the forward aim, not
  // mirrored for the backward flight.
  const float offsets[] = {0.0375f, -0.0375f};
  for (int i = 0; i < 2; ++i) {
    EXPECT_VEC2_NEAR(Pos(shots[i]), spawn + side * offsets[i]);
    EXPECT_VEC2_NEAR(Up(shots[i]), -aim);
  }
}

TEST_F(PatternTest, RandomOriginsSitOnACircleAroundTheMuzzleAndFlyAlongTheAim) {
  TowerData& d = Data(ProjectileTargetType::Closest);
  d.levels[0].attackData.amountOfParallelProjectiles = 0;
  d.levels[0].attackData.amountOfRandomProjectiles = 4;
  d.distanceBetweenRandomProjectiles = 0.2f;
  ShootingTower* tower = Aimed(d);
  tower->Shoot();
  const std::vector<Projectile*> shots = Fired(tower);
  ASSERT_EQ(shots.size(), 4u);
  for (Projectile* p : shots) {
    EXPECT_NEAR(Vector2::Distance(Pos(p), spawn), 0.2f, kEps);
    // The direction is the aim itself: projectiles neither spread away from the circle's centre
    // nor converge on the target.
    EXPECT_VEC2_NEAR(Up(p), aim);
  }
}

TEST_F(PatternTest, ShotsOfOneAttackComeEveryTenthOfASecondAlongTheAttacksDirection) {
  TowerData& d = Data(ProjectileTargetType::Closest);
  d.levels[0].attackData.amountOfShots = 3;
  ShootingTower* tower = Aimed(d);
  const double start = platform::Time::timeAsDouble;
  tower->Shoot();
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(Attacks(tower), 1);
  // The target moves away at once: the later bursts keep the direction of the attack.
  enemy->transform()->SetPosition({-4, 6, 0});
  std::vector<double> at = {0};
  // The one second limit makes a missing burst end in the failed size check below instead of an
  // endless loop.
  while (Shots() < 3 && platform::Time::timeAsDouble - start < 1) {
    const int before = Shots();
    world.StepFrame();
    if (Shots() > before) at.push_back(platform::Time::timeAsDouble - start);
  }
  ASSERT_EQ(at.size(), 3u);
  EXPECT_GE(at[1], 0.1 - 1e-6);
  // A burst goes off in the first frame at or after its due time, so it can be late by up to one
  // step; 1e-6 takes up rounding in the clock.
  EXPECT_LT(at[1], 0.1 + world.step + 1e-6);
  EXPECT_GE(at[2], 0.2 - 1e-6);
  EXPECT_LT(at[2], 0.2 + world.step + 1e-6);
  EXPECT_EQ(Attacks(tower), 1);  // one attack animation for the three bursts
  for (Projectile* p : Fired(tower)) EXPECT_VEC2_NEAR(Up(p), aim);
}

TEST_F(PatternTest, NoShotsAtAllWhenTheAttackHasNoBursts) {
  TowerData& d = Data(ProjectileTargetType::Closest);
  d.levels[0].attackData.amountOfShots = 0;
  ShootingTower* tower = Aimed(d);
  tower->Shoot();
  // Five times the gap between bursts, so one that was merely delayed would have shown up.
  world.Step(0.5);
  EXPECT_TRUE(Fired(tower).empty());
  EXPECT_EQ(Shots(), 0);
}

// ---- The cycle -------------------------------------------------------------------------------

struct CooldownCase {
  // The expected wait is cooldown × (1 - cooldownBonus), plus timeToLive and durationBonus when
  // addDuration is set. The first case gives 1.5 × 0.8 = 1.2 and the third 1 + 0.5 + 0.3 = 1.8.
  float cooldown;
  float cooldownBonus;
  bool addDuration;
  float timeToLive;
  float durationBonus;
  double wait;
  // GoogleTest finds this operator when it prints a parameter, so a failing case is named by its
  // values and not by raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const CooldownCase& c) {
    return os << "cooldown " << c.cooldown << " bonus " << c.cooldownBonus << " addDuration " << c.addDuration
              << " ttl " << c.timeToLive << " durationBonus " << c.durationBonus;
  }
};
class CooldownTest : public ShootingTowerTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(CooldownTest, TheFirstAttackWaitsTheCooldownWithItsBonuses) {
  const CooldownCase& c = GetParam();
  // The random type fires without any enemy, so the wait is measured with no target involved.
  TowerData& d = Data(ProjectileTargetType::Random, c.cooldown);
  d.addDurationToCooldown = c.addDuration;
  d.levels[0].projectileData.timeToLive = c.timeToLive;
  // Makes the authored timeToLive count as the projectile's life, in place of the one worked out
  // from range and speed.
  d.overrideTimeToLive = true;
  StartQuietBattle();
  // Both bonuses have to be in place before the tower's first frame, because that is when the wait
  // under test begins.
  battle.playerCastle->SetPassiveStatMultiplier(Stat::Cooldown, c.cooldownBonus);
  battle.playerCastle->SetPassiveStatMultiplier(Stat::EffectDuration, c.durationBonus);
  ShootingTower* tower = Build(d);
  tower->shootSound = &shootClip;
  world.StepFrame();  // Start: the first cooldown begins
  const double start = platform::Time::timeAsDouble;
  // Stays at -1 if nothing is fired within five seconds, which then fails the lower bound.
  double firstAt = -1;
  while (firstAt < 0 && platform::Time::timeAsDouble - start < 5) {
    world.StepFrame();
    if (Shots() > 0) firstAt = platform::Time::timeAsDouble - start;
  }
  EXPECT_GE(firstAt, c.wait - 1e-6);
  EXPECT_LT(firstAt, c.wait + world.step + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, CooldownTest,
                         ::testing::Values(CooldownCase{1.5f, 0.2f, false, 0, 0, 1.2},
                                           CooldownCase{1.5f, 0, false, 0, 0, 1.5},
                                           // + timeToLive + the duration bonus as seconds
                                           CooldownCase{1, 0, true, 0.5f, 0.3f, 1.8},
                                           // the bonus shortens only the authored cooldown
                                           CooldownCase{1, 0.5f, true, 0.5f, 0, 1.0},
                                           // without the flag the shot's duration does not count
                                           CooldownCase{1, 0, false, 0.5f, 0.3f, 1.0}));

class NoTargetTest : public ShootingTowerTest, public ::testing::WithParamInterface<ProjectileTargetType> {};

TEST_P(NoTargetTest, WithoutATargetNothingPlaysAndTheCooldownStartsAgain) {
  ShootingTower* tower = Build(Data(GetParam(), 1));
  tower->shootSound = &shootClip;
  world.StepFrame();
  world.Step(1.05);  // the first cooldown ended with nobody to shoot
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(Attacks(tower), 0);
  EXPECT_TRUE(Fired(tower).empty());
  // An attack that found nobody must leave one routine waiting. None would mean the cycle had
  // died, and two that it had been started twice.
  EXPECT_EQ(tower->RoutineCount(), 1);  // the next cooldown
  SpawnStill({0, 5, 0});
  // The second cooldown runs from about 1 s to 2 s. The enemy appears at 1.05 s and stepping ends
  // at about 2.05 s, which has room for exactly one attack.
  world.Step(1.0);
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(Attacks(tower), 1);
}

INSTANTIATE_TEST_SUITE_P(Types, NoTargetTest,
                         ::testing::Values(ProjectileTargetType::Closest, ProjectileTargetType::Semirandom));

TEST_F(ShootingTowerTest, TheCycleStopsForGoodOnceTheBattleIsOver) {
  ShootingTower* tower = Build(Data(ProjectileTargetType::Random, 1));
  tower->shootSound = &shootClip;
  world.StepFrame();
  world.Step(1.05);
  ASSERT_EQ(Shots(), 1);
  GameManager::Instance()->gameOver = true;
  // Long enough for three more attacks at a cooldown of 1 s. The routine count below tells a cycle
  // that has ended from one that still waits but holds its fire.
  world.Step(3);
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(tower->RoutineCount(), 0);
}

TEST_F(ShootingTowerTest, TheFirstAttackComesOneCooldownAfterPlacementAndThenEveryCooldown) {
  ShootingTower* tower = Build(Data(ProjectileTargetType::Random, 0.5f));
  tower->shootSound = &shootClip;
  world.StepFrame();
  world.Step(0.45);
  EXPECT_EQ(Shots(), 0);
  // Ends between two attacks, well clear of the next one at 1.5 s, so a frame more or less does
  // not change the count.
  world.Step(1.0);  // 1.45 s: attacks at 0.5 and 1.0
  EXPECT_EQ(Shots(), 2);
}

// ---- CreateProjectile ------------------------------------------------------------------------

struct NumbersCase {
  bool overrideTimeToLive;
  bool overTime;
  float speedBonus;
  float durationBonus;
  // Expected speed is 10 × (1 + speedBonus). The expected life is 3 with the override and
  // otherwise 10 / speed, and is multiplied by (1 + durationBonus) for an over-time effect alone.
  float speed;  // expected
  float life;   // expected, before the idle time
  friend std::ostream& operator<<(std::ostream& os, const NumbersCase& c) {
    return os << "override " << c.overrideTimeToLive << " overTime " << c.overTime << " speedBonus " << c.speedBonus
              << " durationBonus " << c.durationBonus;
  }
};
class NumbersTest : public ShootingTowerTest, public ::testing::WithParamInterface<NumbersCase> {};

// Base: speed 10, timeToLive 3, statusTime 2; range 10; idle time 0.2.
TEST_P(NumbersTest, CreateProjectileSetsTheNumbersWithTheBonuses) {
  const NumbersCase& c = GetParam();
  TowerData& d = Data(ProjectileTargetType::Closest);
  d.overrideTimeToLive = c.overrideTimeToLive;
  d.projectile.isOverTimeEffect = c.overTime;
  d.bulletIdleTime = 0.2f;
  ProjectileData& p = d.levels[0].projectileData;
  p.speed = 10;
  p.damage = 7;
  p.timeToLive = 3;
  p.bulletHealth = 3;
  p.knockbackForce = 0.4f;
  p.statusTime = 2;
  ShootingTower* tower = Ready(d);
  battle.playerCastle->SetPassiveStatMultiplier(Stat::BulletSpeed, c.speedBonus);
  battle.playerCastle->SetPassiveStatMultiplier(Stat::EffectDuration, c.durationBonus);
  // Called directly to leave out targeting and patterns: one projectile, at a known place and in a
  // known direction.
  tower->CreateProjectile({0.5f, 1.5f}, {0, 1});
  const std::vector<Projectile*> shots = Fired(tower);
  ASSERT_EQ(shots.size(), 1u);
  const Projectile* shot = shots[0];
  EXPECT_FLOAT_EQ(shot->speed, c.speed);
  EXPECT_FLOAT_EQ(shot->damage, 7);
  EXPECT_EQ(shot->bulletHealth, 3);
  EXPECT_FLOAT_EQ(shot->knockbackForce, 0.4f);
  // Here the duration bonus is added as seconds, 2 + 0.5 = 2.5, whereas for the life of an
  // over-time effect it is a factor, 3 × 1.5 = 4.5.
  EXPECT_FLOAT_EQ(shot->statusTime, 2 + c.durationBonus);
  // The idle time is added last and is not stretched by the bonus: the third case gives 4.5 + 0.2
  // = 4.7, not 4.8.
  EXPECT_NEAR(shot->timeToLive, c.life + 0.2f, 1e-5f);
  EXPECT_EQ(shot->startingPosition, Vector3(0.5f, 1.5f, 0));
  EXPECT_EQ(shot->transform()->position(), Vector3(0.5f, 1.5f, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, NumbersTest,
                         ::testing::Values(
                             // range over the boosted speed
                             NumbersCase{false, false, 0.5f, 0.5f, 15, 10.0f / 15},
                             // the authored life
                             NumbersCase{true, false, 0.5f, 0.5f, 15, 3},
                             // an over-time effect lasts longer
                             NumbersCase{true, true, 0, 0.5f, 10, 3 * 1.5f},
                             NumbersCase{false, true, 0, 0.5f, 10, 1.5f}, NumbersCase{false, false, 0, 0, 10, 1}));

TEST_F(ShootingTowerTest, AProjectileGoesBackToItsPoolWhenItsLifeEnds) {
  TowerData& d = Data(ProjectileTargetType::Closest);
  d.overrideTimeToLive = true;
  // Idle time is part of the life, which makes it 0.4 + 0.1 = 0.5 s. The checks at 0.45 s and 0.55
  // s lie on either side of that.
  d.bulletIdleTime = 0.1f;
  d.levels[0].projectileData.timeToLive = 0.4f;
  d.levels[0].projectileData.speed = 0.5f;  // stays well inside the range
  ShootingTower* tower = Ready(d);
  tower->CreateProjectile({0, 2}, {1, 0});
  ASSERT_EQ(Fired(tower).size(), 1u);
  world.Step(0.45);
  EXPECT_EQ(Fired(tower).size(), 1u);
  world.Step(0.1);
  EXPECT_TRUE(Fired(tower).empty());
  // The pool hands the same one out again.
  tower->CreateProjectile({0, 2}, {1, 0});
  // Nothing is left waiting in the pool, so the returned projectile was taken again and no second
  // one was made beside it.
  EXPECT_EQ(tower->projectilePool.CountInactive(), 0);
}

TEST_F(ShootingTowerTest, TheGunTurnsAtMostItsLimitTimesTheRawCooldownPerShot) {
  TowerData& d = Data(ProjectileTargetType::Closest, 2);
  d.limitGunRotation = true;
  d.maxGunRotationPerSecond = 10;  // × 2 s: 20° per shot
  ShootingTower* tower = Ready(d);
  // Would halve the effective cooldown and so give 10 degrees per shot; the limit has to stay at
  // 20.
  battle.playerCastle->SetPassiveStatMultiplier(Stat::Cooldown, 0.5f);  // not part of the limit
  auto angleOfLast = [&] { return SignedAngle(Vector2::up(), Up(Fired(tower).back())); };

  // The gun starts at 0 and is asked for -90, so it gets as far as -20. The next shot goes on from
  // there to -40, which shows that the limit counts from the previous shot's rotation.
  tower->CreateProjectile({0, 2}, {1, 0});  // wanted: -90°
  EXPECT_NEAR(angleOfLast(), -20, 1e-2f);
  // Compared through DeltaAngle because the same rotation may be stored as 340 instead of -20.
  EXPECT_NEAR(platform::Mathf::DeltaAngle(0, tower->previousRotation.z), -20, 1e-2f);
  tower->CreateProjectile({0, 2}, {1, 0});
  EXPECT_NEAR(angleOfLast(), -40, 1e-2f);
  // Within the limit: the wanted rotation itself.
  const Vector2 near = Vector2(platform::Quaternion::Euler(0, 0, -50) * Vector3::up());
  // From -40 to -50 is a turn of 10 degrees, less than the 20 allowed, so the shot goes exactly
  // where it was asked to.
  tower->CreateProjectile({0, 2}, near);
  EXPECT_NEAR(angleOfLast(), -50, 1e-2f);
  EXPECT_NEAR(platform::Mathf::DeltaAngle(0, tower->previousRotation.z), -50, 1e-2f);
}

TEST_F(ShootingTowerTest, DispersionTurnsEachShotWithinItsAngle) {
  TowerData& d = Data(ProjectileTargetType::Closest);
  d.dispersion = 15;
  ShootingTower* tower = Ready(d);
  // A fixed seed makes the forty draws the same on every run, so the check on the widest one
  // cannot pass or fail by chance.
  platform::Random::InitState(7);
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    tower->CreateProjectile({0, 2}, {0, 1});
    const float a = SignedAngle(Vector2::up(), Up(Fired(tower).back()));
    EXPECT_LE(std::fabs(a), 15 + 1e-3f);
    widest = std::max(widest, std::fabs(a));
  }
  EXPECT_GT(widest, 5);  // it does spread
}

TEST_F(ShootingTowerTest, SideSpawnsFireFromTheCastlesSidePoints) {
  TowerData& d = Data(ProjectileTargetType::Closest);
  d.spawnType = SpawnType::SideSpawns;
  ShootingTower* tower = Ready(d);
  platform::GameObject* left = platform::GameObject::Create("SideLeft");
  left->transform()->SetPosition({-3, 1.2f, 0});
  platform::GameObject* right = platform::GameObject::Create("SideRight");
  right->transform()->SetPosition({3, 1.2f, 0});
  // The points are given to the castle after the tower is built but before it first fires; their x
  // has opposite signs so that each shot can be told apart.
  battle.playerCastle->sideSpawns = {left->transform(), right->transform()};
  tower->target = SpawnStill({0, 6, 0});
  bool sawLeft = false, sawRight = false;
  // One side is used per shot, so several shots are needed to see both.
  for (int i = 0; i < 20; ++i) {
    tower->Shoot();
    const Vector2 at = Pos(Fired(tower).back());
    EXPECT_NEAR(at.y, 1.2f, kEps);
    EXPECT_NEAR(std::fabs(at.x), 3, kEps);
    sawLeft = sawLeft || at.x < 0;
    sawRight = sawRight || at.x > 0;
  }
  EXPECT_TRUE(sawLeft && sawRight);
}

TEST_F(ShootingTowerTest, TheSameSeedFiresTheSameShots) {
  std::vector<Vector2> runs[2];
  for (auto& run : runs) {
    TowerData& d = Data(ProjectileTargetType::Random, 0.3f);
    d.dispersion = 10;
    d.levels[0].attackData.amountOfRandomProjectiles = 2;
    // Seeded right before the build, so that both runs start from the same place in the random
    // sequence and draw their numbers in the same order.
    platform::Random::InitState(99);
    ShootingTower* tower = Build(d);
    world.Step(1);
    for (Projectile* p : Fired(tower)) run.push_back(Up(p));
    tower->gameObject()->SetActive(false);  // its cycle draws no more numbers
  }
  // At a cooldown of 0.3 s, attacks fall at 0.3, 0.6 and 0.9 s. Each fires one projectile of the
  // row and two with random origins, which makes nine; fewer would leave the comparison with too
  // little to show.
  ASSERT_GE(runs[0].size(), 9u);
  ASSERT_EQ(runs[0].size(), runs[1].size());
  // Exact equality, without tolerance: the same draws through the same arithmetic must give the
  // same floats.
  for (size_t i = 0; i < runs[0].size(); ++i) EXPECT_EQ(runs[0][i], runs[1][i]) << i;
}

}  // namespace
}  // namespace wktest
