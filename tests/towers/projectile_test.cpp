// Flying projectiles: straight (single and piercing hits, range, expiry, reuse), bouncing,
// seeking and dark energy.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/status_effect_system.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "towers/bouncing_projectile.h"
#include "towers/dark_energy_projectile.h"
#include "towers/seeking_projectile.h"
#include "towers/tower_fixture.h"

namespace {

using platform::Vector2;
using platform::Vector3;
using Pool = com::Velmo::Tools::VelmoObjectPooler<Projectile>;

// One simulation step in seconds. Bounds built from it assume the world steps at the same rate:
// 240 degrees per second comes to about 2.67 degrees a frame, and 5 units per second to about
// 0.056 units.
constexpr float kFrame = 1.0f / 90.0f;

// Z angle of the up axis in (-180, 180].
float UpAngle(const platform::Transform* t) {
  // A turn by t about Z carries up to (-sin t, cos t), so negating x gives back t with
  // counter-clockwise positive: up pointing left, (-1, 0), reads as 90 and up pointing right as
  // -90.
  Vector3 up = t->up();
  return std::atan2(-up.x, up.y) * platform::Mathf::Rad2Deg;
}

class ProjectileTest : public wktest::TowerTest {
 protected:
  // Returns the stored data by reference, so a test can go on changing it. Such changes belong
  // before the call to ProjectilePool, which is handed the finished data.
  TowerData& Template(ProjectileKind kind = ProjectileKind::Straight) {
    TowerData& data = AddTowerData(TowerKind::Shooting, kind);
    data.projectile.canCrit = false;  // hits take exactly `damage`
    return data;
  }
  // Steps frames until `done` holds or `seconds` pass; whether it held.
  template <class F>
  bool StepUntil(F done, double seconds) {
    // The condition is tested before each frame and once more after the last, so a condition that
    // already holds costs no frame and one met by the final frame still counts.
    for (double t = 0; t < seconds; t += world.step) {
      if (done()) return true;
      world.StepFrame();
    }
    return done();
  }
};

// At 10 units per second the 0.6 s would carry the projectile from y 1.5 to 7.5, past the fourth
// enemy at 6.5. That enemy's full health therefore shows that the hits ran out, not the time.
TEST_F(ProjectileTest, PiercingProjectileDamagesThreeEnemiesThenReturns) {
  Pool& pool = ProjectilePool(Template());
  Enemy* a = SpawnStill({0, 3});
  Enemy* b = SpawnStill({0.05f, 4});
  Enemy* c = SpawnStill({-0.05f, 5});
  Enemy* beyond = SpawnStill({0, 6.5f});
  Projectile* p = Launch(pool, {0, 1.5f});
  p->bulletHealth = 3;

  world.Step(0.6);
  EXPECT_EQ(a->health, 90);
  EXPECT_EQ(b->health, 90);
  EXPECT_EQ(c->health, 90);
  EXPECT_EQ(beyond->health, 100) << "spent after its third hit";
  EXPECT_TRUE(p->inPool);
  EXPECT_EQ(p->transform()->position(), Vector3(0, 1.5f, 0)) << "put back where it was launched";
  EXPECT_EQ(pool.CountInactive(), 1);
}

TEST_F(ProjectileTest, SpentProjectileIgnoresAFurtherOverlapInTheSameFrame) {
  Pool& pool = ProjectilePool(Template());
  // Two enemies on the same spot are met in the same frame. Which of them takes the damage is left
  // open, so the sum is checked: 100 + 90 = 190, where a double hit would give 180.
  Enemy* first = SpawnStill({0, 3});
  Enemy* second = SpawnStill({0, 3});
  // Capturing starts before the launch, so that an error logged while the projectile goes back to
  // the pool is counted below.
  wktest::LogCapture log;
  Projectile* p = Launch(pool, {0, 1.5f});

  world.Step(0.5);
  EXPECT_EQ(first->health + second->health, 190) << "one hit between the two";
  EXPECT_TRUE(p->inPool);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u) << "returned once";

  // One with no hits left (a thrown shot the tower gives none) flies through an enemy untouched.
  Enemy* third = SpawnStill({2, 3});
  Projectile* none = Launch(pool, {2, 1.5f});
  // In 0.3 s it covers 3 units, from y 1.5 to 4.5, right through the enemy at 3. The count must
  // also stay at 0 and not drop to -1, which a check for exactly zero would miss later.
  none->bulletHealth = 0;
  world.Step(0.3);
  EXPECT_EQ(third->health, 100);
  EXPECT_FALSE(none->inPool);
  EXPECT_EQ(none->bulletHealth, 0);
}

// What a projectile flies through without spending a hit.
enum class NotAHit { UntaggedCollider, EnemyTagWithoutEnemy, DeadEnemy };

class ProjectileIgnoresTest : public ProjectileTest, public ::testing::WithParamInterface<NotAHit> {};

// After 0.25 s the projectile is at about y 4, beyond the thing to be ignored (at 3 or 2.6) and
// short of the target at 5. Its one hit must still be there; the next 0.3 s take it to the target.
TEST_P(ProjectileIgnoresTest, KeepsItsHitForTheNextEnemy) {
  Pool& pool = ProjectilePool(Template());
  Enemy* dead = nullptr;
  switch (GetParam()) {
    case NotAHit::UntaggedCollider:
    case NotAHit::EnemyTagWithoutEnemy: {
      platform::GameObject* go = platform::GameObject::Create("Obstacle");
      go->layer = platform::LayerMask::NameToLayer("Enemy");  // meets projectiles
      // The tag is set but no Enemy component is added, so this case covers a lookup of the
      // component that finds nothing after the tag has matched.
      if (GetParam() == NotAHit::EnemyTagWithoutEnemy) go->tag = "Enemy";
      go->transform()->SetPosition({0, 3, 0});
      go->AddComponent<platform::CircleCollider2D>()->SetRadius(0.3f);
      break;
    }
    case NotAHit::DeadEnemy:
      dead = SpawnStill({0, 2.6f});
      // Health is written directly, without Die(), so that the enemy stays in the flight path and
      // can still be read at the end of the test.
      dead->health = 0;
      break;
  }
  Enemy* target = SpawnStill({0, 5});
  Projectile* p = Launch(pool, {0, 1.5f});

  world.Step(0.25);
  EXPECT_FALSE(p->inPool);
  EXPECT_EQ(p->bulletHealth, 1);
  world.Step(0.3);
  EXPECT_EQ(target->health, 90);
  EXPECT_TRUE(p->inPool);
  if (dead) {
    EXPECT_EQ(dead->health, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Overlaps, ProjectileIgnoresTest,
                         ::testing::Values(NotAHit::UntaggedCollider, NotAHit::EnemyTagWithoutEnemy,
                                           NotAHit::DeadEnemy));

TEST_F(ProjectileTest, HitPushesAlongItsFlightAndAppliesItsStatusWithTheDamageAsValue) {
  TowerData& data = Template();
  data.projectile.addStatusEffect = true;
  data.projectile.statusEffectType = StatusEffectType::Slow;
  Pool& pool = ProjectilePool(data);
  Enemy* enemy = SpawnStill({1, 4});
  // From the lower left, flying up and to the right at 45°.
  Projectile* p = Launch(pool, {-1.0f, 2.4f}, Vector2(1, 1).normalized());
  // The push has length 0.5 along a 45 degree flight, so each axis gets 0.5 × 0.7071, about 0.354.
  p->knockbackForce = 0.5f;
  p->statusTime = 2;

  ASSERT_TRUE(StepUntil([&] { return enemy->health < 100; }, 1.0));
  // Taken at the end of the frame in which the hit landed. The full push is expected in the
  // difference, so the enemy must not have moved yet when the damage shows.
  const Vector3 before = enemy->transform()->position();
  world.Step(0.3);
  const Vector3 moved = enemy->transform()->position() - before;
  EXPECT_NEAR(moved.x, 0.5f * std::sqrt(0.5f), 1e-3);
  EXPECT_NEAR(moved.y, 0.5f * std::sqrt(0.5f), 1e-3);
  ASSERT_TRUE(enemy->status()->HasStatusEffect(StatusEffectType::Slow));
  EXPECT_FLOAT_EQ(enemy->status()->GetStatusEffectValue(StatusEffectType::Slow, StatusBehaviour::Max), 10);
  // A fatal assertion, because the next line indexes the first effect. One entry also shows that
  // the hit applied the status a single time.
  ASSERT_EQ(enemy->status()->statusEffects.size(), 1u);
  EXPECT_FLOAT_EQ(enemy->status()->statusEffects[0].totalDuration, 2);
}

TEST_F(ProjectileTest, LeavingTheCastleRangeReturnsItToItsStartingPosition) {
  Pool& pool = ProjectilePool(Template());
  Projectile* p = Launch(pool, {0, 2});
  // The castle is at (0, 0.6) with range 10: the edge is at y 10.6, 8.6 units (0.86 s) away.
  world.Step(0.8);
  EXPECT_FALSE(p->inPool);
  // The tolerance is a little more than one frame of flight, 10 / 90 = 0.111 units, so a start one
  // frame sooner or later still passes.
  EXPECT_NEAR(p->transform()->position().y, 2 + 10 * 0.8f, 0.12f);
  // 0.92 s in all, about five frames past the edge, which leaves time for the range check to
  // notice.
  world.Step(0.12);
  EXPECT_TRUE(p->inPool);
  EXPECT_EQ(p->transform()->position(), Vector3(0, 2, 0));
}

TEST_F(ProjectileTest, ExpiryReturnsItOnceAndNeverReachesItsNextLife) {
  Pool& pool = ProjectilePool(Template());
  wktest::LogCapture log;
  Projectile* p = Launch(pool, {0, 2}, {1, 0});
  // Standing still, the projectile cannot leave the castle's range, so the expiry timer is what
  // returns it.
  p->speed = 0;
  p->StartExpiry(0.5f);
  world.Step(0.45);
  EXPECT_FALSE(p->inPool);
  world.Step(0.1);
  EXPECT_TRUE(p->inPool);

  // Spent by a hit before its life ends; the same object is taken again with a longer life.
  Enemy* enemy = SpawnStill({0, 2.6f});
  // Taken from the pool again and placed on the enemy, so the hit spends it within 0.1 s while 0.4
  // s of its expiry are still to run.
  Projectile* q = Launch(pool, {0, 2.9f});  // on the enemy
  ASSERT_EQ(q, p) << "last in, first out";
  q->speed = 0;
  q->StartExpiry(0.5f);
  world.Step(0.1);
  EXPECT_EQ(enemy->health, 90);
  EXPECT_TRUE(q->inPool);
  Projectile* r = Launch(pool, {0, 1}, {1, 0});
  ASSERT_EQ(r, p);
  r->speed = 0;
  r->StartExpiry(2);
  // The second life's timer would fire about 0.4 s into this one, since 0.1 s of its 0.5 s had
  // passed. Stepping 0.6 s goes beyond that moment but stays well under this life's own 2 s.
  world.Step(0.6);  // past the second life's end
  EXPECT_FALSE(r->inPool) << "a returned projectile's pending expiry died with it";
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
}

TEST_F(ProjectileTest, AReusedProjectileShowsNoTrailOrEffectFromWhereItWas) {
  TowerData& data = Template();
  data.projectile.trailTime = 0.5f;
  Pool& pool = ProjectilePool(data);
  Projectile* p = Launch(pool, {0, 2});
  // Fatal, since the next line takes the first trail by index.
  ASSERT_EQ(p->trailsToClear.size(), 1u);
  platform::TrailRenderer* trail = p->trailsToClear[0];
  // A looping glow (plays when enabled) with a spark child that only plays when asked.
  platform::GameObject* glowObject = platform::GameObject::Create("Glow", p->transform());
  auto* glow = glowObject->AddComponent<platform::ParticleSystem>();
  glow->rateOverTime = 200;
  auto* spark =
      platform::GameObject::Create("Spark", glowObject->transform())->AddComponent<platform::ParticleSystem>();
  // Off by default and started by hand once, so that the test can tell an effect restarted by the
  // reuse from one that was merely left running.
  spark->playOnAwake = false;
  spark->rateOverTime = 200;
  spark->Play();
  // Just the parent is registered. The spark has to be reached through it, which is what the check
  // on the spark's particle count after the relaunch relies on.
  p->particlesToClear.push_back(glow);

  world.Step(0.3);
  EXPECT_GT(trail->positionCount(), 2);
  EXPECT_GT(glow->particleCount(), 0);
  EXPECT_GT(spark->particleCount(), 0);
  p->ReturnToPool();

  Projectile* again = Launch(pool, {3, 2});
  ASSERT_EQ(again, p);
  // No frame has run since the launch: the trail must be empty and still disabled here, and come
  // on with the next frame, when the projectile already stands at its new place.
  EXPECT_FALSE(trail->enabled());
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_EQ(glow->particleCount(), 0);
  EXPECT_EQ(spark->particleCount(), 0) << "children of an effect are cleared too";
  EXPECT_FALSE(spark->isPlaying());
  world.StepFrame();
  EXPECT_TRUE(trail->enabled());
  EXPECT_TRUE(glow->isPlaying());
  EXPECT_FALSE(spark->isPlaying()) << "only effects set to play when enabled start again";
  world.Step(0.2);
  ASSERT_GT(trail->positionCount(), 0);
  for (const auto& point : trail->points()) EXPECT_NEAR(point.position.x, 3, 1e-4) << "no point of the old path";
  // Old particles were born around x 0 and new ones around x 3. Halfway between them separates the
  // two while leaving room for the spread of the effect.
  for (const auto& particle : glow->particles()) EXPECT_GT(particle.position.x, 1.5f);
}

// Bouncing.

TEST_F(ProjectileTest, BouncingTurnsFortyFiveDegreesEitherWayWhenNoOtherEnemyIsNear) {
  Pool& pool = ProjectilePool(Template(ProjectileKind::Bouncing));
  Enemy* enemy = SpawnStill({0, 3});
  enemy->health = 1000;
  SpawnStill({4, 3});  // about 4 units from the hit: out of the bounce range
  // Collects the sign of every turn. A single shot shows one side, so several are fired and both
  // signs must turn up.
  std::set<int> turns;
  for (int shot = 0; shot < 8; ++shot) {
    auto* p = Launch<BouncingProjectile>(pool, {0, 1.5f});
    ASSERT_NE(p, nullptr);
    // Two hits: the first makes it turn, and the one left keeps it out of the pool so that its new
    // course can be measured.
    p->bulletHealth = 2;
    const int before = enemy->health;
    ASSERT_TRUE(StepUntil([&] { return enemy->health < before; }, 0.5));
    const float angle = UpAngle(p->transform());
    EXPECT_NEAR(std::fabs(angle), 45, 1e-3);
    turns.insert(angle > 0 ? 1 : -1);
    // The projectile is taken from the pool again for later shots, so a list of exactly one enemy
    // also shows that the hits of the previous life are gone.
    EXPECT_EQ(p->hitEnemies, std::vector<Enemy*>{enemy});
    const Vector3 at = p->transform()->position();
    world.Step(0.1);
    EXPECT_FALSE(p->inPool) << "keeps flying with its last hit";
    const Vector3 flown = p->transform()->position() - at;
    EXPECT_NEAR(UpAngle(p->transform()), angle, 1e-3);
    // The direction is worked out from the distance flown as well, so the test fails if the
    // projectile is rotated but keeps moving along its old course.
    EXPECT_NEAR(std::atan2(-flown.x, flown.y) * platform::Mathf::Rad2Deg, angle, 0.5f);
    p->ReturnToPool();
  }
  EXPECT_EQ(turns.size(), 2u) << "both ways occur";
}

// From the first hit near (0, 3) the second enemy is about 2.5 units away and the far one about
// 4.6. With two hits to give, the bounce must pick the nearer and then end the flight.
TEST_F(ProjectileTest, BouncingTurnsToTheNearestEnemyNotYetHitThenIsSpent) {
  Pool& pool = ProjectilePool(Template(ProjectileKind::Bouncing));
  Enemy* first = SpawnStill({0, 3});
  Enemy* second = SpawnStill({2, 4.5f});
  Enemy* far = SpawnStill({-3.5f, 6});
  auto* p = Launch<BouncingProjectile>(pool, {0, 1.5f});
  p->bulletHealth = 2;

  ASSERT_TRUE(StepUntil([&] { return first->health < 100; }, 0.5));
  // Measured before another frame moves the projectile: the up axis has to point at the enemy's
  // middle point, not at the enemy's own position.
  const Vector3 aim = (second->midPoint->position() - p->transform()->position()).normalized();
  EXPECT_NEAR(Vector3::Dot(p->transform()->up(), aim), 1, 1e-5);
  ASSERT_TRUE(StepUntil([&] { return p->inPool; }, 1.0));
  EXPECT_EQ(second->health, 90);
  EXPECT_EQ(first->health, 90);
  EXPECT_EQ(far->health, 100);
}

// Seeking.

TEST_F(ProjectileTest, SeekingFliesStraightForOneSecondThenTurnsAtMost240DegreesPerSecond) {
  Pool& pool = ProjectilePool(Template(ProjectileKind::Seeking));
  Enemy* enemy = SpawnStill({-4, 4});
  auto* p = Launch<SeekingProjectile>(pool, {0, 2});
  // Slow enough to watch the steering. After one straight second it is near (0, 4) with the enemy
  // due left, a turn of about 90 degrees, which takes 0.375 s at 240 degrees per second and so
  // ends before the loop's 1.6 s.
  p->speed = 2;

  double launched = platform::Time::timeAsDouble;
  float previous = UpAngle(p->transform());
  float largestTurn = 0;
  while (platform::Time::timeAsDouble - launched < 1.6) {
    world.StepFrame();
    const float angle = UpAngle(p->transform());
    if (p->seekTimer > 0) {
      EXPECT_NEAR(angle, 0, 1e-4) << "straight while its timer runs";
      EXPECT_NEAR(p->transform()->position().x, 0, 1e-4);
    }
    // DeltaAngle gives the shortest way round, so a step across the 180 degree seam would not be
    // taken for a huge turn.
    largestTurn = std::fmax(largestTurn, std::fabs(platform::Mathf::DeltaAngle(previous, angle)));
    previous = angle;
  }
  EXPECT_LE(largestTurn, 240 * kFrame + 1e-3);
  EXPECT_GT(largestTurn, 240 * kFrame - 1e-3) << "turns at the full rate while it is off";
  EXPECT_EQ(p->target.Get(), enemy);
  Vector3 toEnemy = enemy->transform()->position() - p->transform()->position();
  toEnemy.z = 0;
  EXPECT_GT(Vector3::Dot(p->transform()->up(), toEnemy.normalized()), 0.99f) << "now heads for it";
}

TEST_F(ProjectileTest, SeekingGivesUpATargetItStaysWithinOneUnitOfAndSkipsEnemiesThatClose) {
  TowerData& data = Template(ProjectileKind::Seeking);
  data.projectile.colliderRadius = 0;  // never hits: only the steering is watched
  Pool& pool = ProjectilePool(data);
  Enemy* nearEnemy = SpawnStill({3, 3});
  Enemy* other = SpawnStill({0, 7});
  auto* p = Launch<SeekingProjectile>(pool, {0, 3});
  // With no speed the distances stay as placed: 3 units to the near enemy and 4 to the other.
  p->speed = 0;
  world.StepFrames(2);
  ASSERT_EQ(p->target.Get(), nearEnemy) << "the closest enemy";

  nearEnemy->transform()->SetPosition({0.5f, 3, 0});  // now within 1 unit
  world.Step(0.9);
  EXPECT_EQ(p->target.Get(), nearEnemy);
  // 1.05 s since the enemy was moved close, just over the one second after which the target is
  // given up.
  world.Step(0.15);
  EXPECT_EQ(p->target.Get(), other) << "gave up after 1 s and skipped the enemy still within 1 unit";
  world.Step(1.5);
  EXPECT_EQ(p->target.Get(), other);
}

TEST_F(ProjectileTest, SeekingTakesTheNearestEnemyPastOneUnitInsideTheCastlesRange) {
  // With no offset an enemy's middle point coincides with its position, so the distances given
  // below are exact and the tie is a real one.
  content.Plain().midPointOffset = {0, 0};
  TowerData& data = Template(ProjectileKind::Seeking);
  data.projectile.colliderRadius = 0;  // never hits: only the choice is watched
  Pool& pool = ProjectilePool(data);
  // Castle at (0, 0.6), range 10; the projectile stands at (0, 9).
  SpawnStill({0, 11});                     // nearest, but beyond the castle's range
  SpawnStill({0.5f, 9});                   // within 1 unit: skipped
  Enemy* firstOfTwo = SpawnStill({3, 9});  // 3 away, listed first
  SpawnStill({0, 6});                      // 3 away too: the tie goes to the earlier one
  SpawnStill({-4, 9});                     // farther
  auto* p = Launch<SeekingProjectile>(pool, {0, 9});
  p->speed = 0;
  world.StepFrame();
  EXPECT_EQ(p->target.Get(), firstOfTwo);
  EXPECT_EQ(p->changeTargetCooldown, 1);

  // Nothing in range past 1 unit: no target, and the search runs again next frame.
  for (Enemy* e : std::vector<Enemy*>(battle.enemyManager->enemies))
    if (e->transform()->position().y < 10 && e->transform()->position().x != 0.5f) e->Die();
  // Two enemies are left: the one at y 11, which is 10.4 from the castle, and the one half a unit
  // from the projectile. Each fails a different condition of the search.
  p->target = nullptr;
  world.StepFrame();
  EXPECT_EQ(p->target.Get(), nullptr);
}

TEST_F(ProjectileTest, SeekingHitDropsItsTarget) {
  Pool& pool = ProjectilePool(Template(ProjectileKind::Seeking));
  Enemy* enemy = SpawnStill({0, 4});
  enemy->health = 1000;
  auto* p = Launch<SeekingProjectile>(pool, {0, 2});
  // More than one hit, so that the projectile outlives the first and its target can be read while
  // it is still in flight.
  p->bulletHealth = 5;
  p->speed = 1;
  world.StepFrames(2);
  ASSERT_EQ(p->target.Get(), enemy);
  ASSERT_TRUE(StepUntil([&] { return enemy->health < 1000; }, 3.0));
  EXPECT_EQ(p->target.Get(), nullptr);
  EXPECT_EQ(p->bulletHealth, 4);
}

// Dark energy.

TEST_F(ProjectileTest, DarkEnergyHoversASecondThenFliesAndKeepsGrowing) {
  Pool& pool = ProjectilePool(Template(ProjectileKind::DarkEnergy));
  // An area bonus of 0.2 multiplies the scale by 1.2. It is set, and a frame run, before the
  // launch.
  battle.playerCastle->SetPassiveStatMultiplier(Stat::AreaOfEffect, 0.2f);
  world.StepFrame();
  auto* p = Launch<DarkEnergyProjectile>(pool, {0, 2});
  p->speed = 5;
  ASSERT_NE(p->sprite, nullptr);
  // Counted from the projectile's own start time, so the formulas below hold whatever number of
  // frames the steps came to.
  auto elapsed = [&] { return static_cast<float>(platform::Time::timeAsDouble - p->initialTime); };

  world.Step(0.25);
  // One full turn a second: a quarter of a second gives about 90 degrees. The remainder brings the
  // expected angle into the same 0 to 360 range.
  EXPECT_NEAR(p->sprite->localEulerAngles().z, std::fmod(360 * elapsed(), 360.0f), 1e-2);
  world.Step(0.25);
  EXPECT_EQ(p->transform()->position(), Vector3(0, 2, 0)) << "hovers at its origin";
  // Half a second in, this comes to (1 + 0.25) × 1.2 = 1.5.
  EXPECT_NEAR(p->transform()->localScale().x, (1 + 0.5f * elapsed()) * 1.2f, 1e-4);

  world.Step(1.0);
  const float e = elapsed();
  // The first second is spent hovering, so at 1.5 s it has flown 0.5 s: 2 + 5 × 0.5 = 4.5. One
  // frame of flight is allowed as tolerance.
  EXPECT_NEAR(p->transform()->position().y, 2 + 5 * (e - 1), 5 * kFrame + 1e-3);
  EXPECT_NEAR(p->transform()->localScale().x, (1 + 0.5f * e) * 1.2f, 1e-4);
  EXPECT_NEAR(p->transform()->localScale().y, (1 + 0.5f * e) * 1.2f, 1e-4);

  // Taken again: back to scale 1 and a fresh hover.
  p->ReturnToPool();
  auto* again = Launch<DarkEnergyProjectile>(pool, {1, 2});
  ASSERT_EQ(again, p);
  // Read before any frame runs: the reused object starts from plain 1, without the size of its
  // last life and without the area bonus.
  EXPECT_EQ(p->transform()->localScale(), Vector3(1, 1, 1));
  world.Step(0.5);
  EXPECT_EQ(p->transform()->position(), Vector3(1, 2, 0));
}

}  // namespace
