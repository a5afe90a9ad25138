// Thrown projectiles: the arc flight, grenades (explosion, damage over time, the push limits) and
// frag grenades with their fragments.
#include "towers/thrown_projectile.h"

#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/render/world_renderer.h"
#include "towers/frag_grenade_projectile.h"
#include "towers/fragment_projectile.h"
#include "towers/grenade_projectile.h"
#include "towers/grenade_shooting_tower.h"
#include "towers/tower_fixture.h"

namespace {

using platform::Vector2;
using platform::Vector3;
using Pool = com::Velmo::Tools::VelmoObjectPooler<Projectile>;

// Length of one simulated frame in seconds. It has to match the step the test world advances by:
// the timing checks allow 1.5 of these, and the arc test turns frame numbers into flight time with
// it.
constexpr double kFrame = 1.0 / 90.0;

// Shared steps of the thrown projectile tests: Template makes the tower data, a pool is built from
// it, Throw launches a projectile out of that pool and StepUntilLanded runs the world until it
// arrives.
class ThrownTest : public wktest::TowerTest {
 protected:
  // Returns a reference so that a test can change the data further, which it does before building
  // the pool or tower from it. With crits off, a default hit takes exactly 10 of an enemy's 100
  // health, which the exact health checks rely on.
  TowerData& Template(ProjectileKind kind) {
    TowerData& data = AddTowerData(TowerKind::Grenade, kind);
    data.projectile.colliderRadius = 0;  // as grenade content has it: nothing is hit in flight
    data.projectile.canCrit = false;
    return data;
  }
  // Launched towards `destination`; returns it in flight.
  template <class T>
  T* Throw(Pool& pool, Vector2 origin, Vector2 destination) {
    world.StepFrames(2);  // a steady frame step before the launch
    T* p = Launch<T>(pool, origin);
    if (p) p->StartAnimatingTowardsDestination({destination.x, destination.y, 0});
    return p;
  }
  // Steps until the thrown projectile stands on its destination; the game time then.
  double StepUntilLanded(ThrownProjectile* p, double limit = 3) {
    // The destination is copied before any stepping and compared with its z set to 0, so only the
    // place on the ground decides.
    const Vector3 d = p->targetDestination;
    // The position is checked before each step, so a projectile already on its destination returns
    // the current time without using a frame. That lets StepUntilBurst call this again after a
    // test has already waited for the landing.
    for (double t = 0; t < limit; t += world.step) {
      if (p->transform()->position() == Vector3(d.x, d.y, 0)) return platform::Time::timeAsDouble;
      world.StepFrame();
    }
    // Records a failure without stopping the test, so the caller goes on with the time at which
    // the wait gave up.
    ADD_FAILURE() << "never landed";
    return platform::Time::timeAsDouble;
  }
};

// A speed bonus as a fraction, with the flight time in seconds it should give. The cases follow
// 1.2 / (1 + bonus): 0.2 gives 1.0 and 1.0 gives 0.6.
struct FlightCase {
  float bulletSpeedBonus;
  double flightTime;
};

class ThrownFlightTest : public ThrownTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(ThrownFlightTest, LandsAfterTheFlightTimeShortenedByTheSpeedBonus) {
  Pool& pool = ProjectilePool(Template(ProjectileKind::Thrown));
  battle.playerCastle->SetPassiveStatMultiplier(Stat::BulletSpeed, GetParam().bulletSpeedBonus);
  auto* p = Throw<ThrownProjectile>(pool, {0, 1.5f}, {2, 6});
  // Read after Throw returns, so the two settling frames before the launch are not counted as
  // flight.
  const double launched = platform::Time::timeAsDouble;
  const double landed = StepUntilLanded(p);
  // A landing is only noticed at the end of a frame, so it can be seen up to a frame late; the
  // tolerance allows for that and half a frame more.
  EXPECT_NEAR(landed - launched, GetParam().flightTime, 1.5 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Bonuses, ThrownFlightTest,
                         ::testing::Values(FlightCase{0, 1.2}, FlightCase{0.2f, 1.0}, FlightCase{1.0f, 0.6}));

TEST_F(ThrownTest, BodyRisesAndGrowsAlongTheArcWhileTheShadowStaysOnTheGround) {
  Pool& pool = ProjectilePool(Template(ProjectileKind::Thrown));
  battle.playerCastle->SetPassiveStatMultiplier(Stat::BulletSpeed, 0.2f);  // a 1 s flight: 90 frames
  auto* p = Throw<ThrownProjectile>(pool, {0, 1.5f}, {3, 6});
  ASSERT_NE(p->spriteObject, nullptr);
  ASSERT_NE(p->shadowObject, nullptr);
  platform::Transform* body = p->spriteObject->transform();
  const Vector3 shadowAt = p->shadowObject->transform()->localPosition();
  float highest = 0;
  // Stops at frame 88 of 90, short of the landing, so that every sample is taken in mid-flight.
  for (int frame = 1; frame < 89; ++frame) {
    world.StepFrame();
    // The flight lasts 1 s, so the seconds elapsed are also the fraction of the way flown.
    const float u = static_cast<float>(frame * kFrame);
    // One curve value drives both height and size: at h = 0.5 the body is 1 up and 1.35 times its
    // size, at h = 1 it is 2 up and 1.7 times.
    const float h = platform::Mathf::Clamp01(p->quadCurve.Evaluate(u));
    ASSERT_NEAR(body->localPosition().y, 2 * h, 2e-3) << "frame " << frame;
    ASSERT_NEAR(body->localScale().x, 1 + 0.7f * h, 2e-3) << "frame " << frame;
    // The ground path is linear from (0, 1.5) to (3, 6), so half way it is at (1.5, 3.75). The arc
    // is carried by the body's local position alone.
    ASSERT_NEAR(p->transform()->position().x, 3 * u, 2e-3) << "a straight line on the ground";
    ASSERT_NEAR(p->transform()->position().y, 1.5f + 4.5f * u, 2e-3);
    ASSERT_EQ(p->shadowObject->transform()->localPosition(), shadowAt);
    highest = std::fmax(highest, body->localPosition().y);
  }
  EXPECT_NEAR(highest, 2, 1e-2) << "the default arc peaks at twice its height of 1";
  StepUntilLanded(p);

  // Taken again: shown, straight and at its base size, whatever the last flight left.
  p->transform()->SetUp({1, 0, 0});
  // Together with the turned root and the hidden sprite, this leaves the projectile in a state
  // that the next use has to undo.
  body->SetLocalPosition({0, 1, 0});
  p->spriteObject->SetActive(false);
  p->ReturnToPool();
  auto* again = Launch<ThrownProjectile>(pool, {0, 2});
  // The checks below read the state through p and body, so they mean something only if the pool
  // hands the same object out again.
  ASSERT_EQ(again, p);
  again->transform()->SetRotation(platform::Quaternion::Euler(0, 0, 30));  // as a tower may leave it
  // Called by hand because the turn was set after Launch had taken the projectile out. If the 30°
  // turn stayed, up().y would be about 0.87 instead of 1.
  again->GotFromPool();
  EXPECT_EQ(body->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(body->localScale(), Vector3(1, 1, 1));
  EXPECT_TRUE(p->spriteObject->activeSelf());
  EXPECT_TRUE(p->shadowObject->activeSelf());
  EXPECT_NEAR(p->transform()->up().y, 1, 1e-6);
}

// Grenades.

TEST_F(ThrownTest, GrenadeRadiusFromTheTowerUsesTheAreaBonusOverNinePointEightSeven) {
  TowerData& data = Template(ProjectileKind::Grenade);
  data.levels[0].attackData.areaRadius = 1;
  // Also keeps other grenades out of the scene, so the search by type below finds the one created
  // here.
  data.levels[0].attackData.attackCooldown = 1000;  // fires only when told to
  auto* tower = Build<GrenadeShootingTower>(data);
  ASSERT_NE(tower, nullptr);
  battle.playerCastle->SetPassiveStatMultiplier(Stat::AreaOfEffect, 0.5f);
  world.StepFrames(2);
  // The area bonus counts twice: it raises the explosion radius from 1 to 1.5, and then widens the
  // hit radius by 0.5 / 9.87, to about 1.576.
  const float radius = 1.5f * (1 + 0.5f / 9.87f);
  // Enemies whose circles reach just inside and just outside the hit radius (beyond 1.5 both).
  Enemy* inside = SpawnStill({0, 0});
  auto* circle = inside->GetComponent<platform::CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  const float reach = circle->radius();
  const Vector2 offset = circle->offset();
  // Subtracting the collider's offset puts the circle's centre, not the enemy's origin, level with
  // the blast at (0, 5). Its near edge is then about 1.566 away, inside the hit radius but out of
  // reach of a plain 1.5.
  inside->transform()->SetPosition({radius + reach - 0.01f - offset.x, 5 - offset.y, 0});
  // The mirror image on the left, with its near edge about 1.586 away, just too far. It reuses the
  // first enemy's reach and offset.
  Enemy* outside = SpawnStill({-(radius + reach + 0.01f) - offset.x, 5 - offset.y});

  tower->CreateProjectile({0, 1.5f}, {0, 5});
  auto* grenade = platform::SceneManager::FindObjectOfType<GrenadeProjectile>();
  ASSERT_NE(grenade, nullptr);
  EXPECT_FLOAT_EQ(grenade->explosionRadius, 1.5f);
  EXPECT_FLOAT_EQ(grenade->HitRadius(), radius);
  StepUntilLanded(grenade);
  // Long enough for the hit, which follows the landing by 0.05 s.
  world.Step(0.1);
  EXPECT_EQ(inside->health, 90);
  EXPECT_EQ(outside->health, 100);
}

TEST_F(ThrownTest, GrenadeExplodesOnceShowsTheBlastAndReturnsThreeSecondsLater) {
  TowerData& data = Template(ProjectileKind::Grenade);
  data.projectile.growExplosion = true;
  Pool& pool = ProjectilePool(data);
  Enemy* enemy = SpawnStill({1, 4.6f});
  auto* g = Throw<GrenadeProjectile>(pool, {0, 1.5f}, {1, 5});
  g->explosionRadius = 1;
  const double landed = StepUntilLanded(g);
  EXPECT_FALSE(g->spriteObject->activeSelf());
  EXPECT_FALSE(g->shadowObject->activeSelf());
  ASSERT_NE(g->explosionPicture, nullptr);
  EXPECT_TRUE(g->explosionPicture->gameObject()->activeSelf()) << "the blast is seen";
  EXPECT_EQ(enemy->health, 100) << "the hit comes 0.05 s after landing";
  // This step and the next bracket the hit: 0.03 s after landing is too early, 0.07 s is past it.
  world.Step(0.03);
  EXPECT_EQ(enemy->health, 100);
  world.Step(0.04);
  EXPECT_EQ(enemy->health, 90);
  EXPECT_LT(g->explosionPicture->localScale().x, g->HitRadius()) << "still growing";
  world.Step(0.5);
  EXPECT_NEAR(g->explosionPicture->localScale().x, g->HitRadius(), 1e-4) << "grown to the hit radius";
  // The picture under it is drawn at radius 1, so the blast seen is the area hit.
  const auto* blast = g->explosionPicture->gameObject()->GetComponentInChildren<platform::SpriteRenderer>(true);
  ASSERT_NE(blast, nullptr);
  EXPECT_NEAR(blast->transform()->lossyScale().x, 2 * g->HitRadius(), 1e-3) << "drawn 2 x radius across";
  EXPECT_FALSE(g->explosionPicture->gameObject()->activeSelf()) << "faded out";
  // Steps to 2.9 s after the landing however much time the checks above used; the 0.2 s that
  // follow then cross the 3 s mark.
  world.Step(2.9 - (platform::Time::timeAsDouble - landed));
  EXPECT_FALSE(g->inPool);
  world.Step(0.2);
  EXPECT_TRUE(g->inPool);
  EXPECT_EQ(enemy->health, 90) << "one area hit";
}

TEST_F(ThrownTest, GrenadeDamageOverTimeTicksEveryFifthOfASecondForItsLife) {
  TowerData& data = Template(ProjectileKind::Grenade);
  // With the explosion off, the ticks are the only source of damage.
  data.projectile.explodeOnImpact = false;
  data.projectile.damageOverTime = true;
  Pool& pool = ProjectilePool(data);
  Enemy* enemy = SpawnStill({0, 4.6f});
  auto* g = Throw<GrenadeProjectile>(pool, {0, 1.5f}, {0, 5});
  g->explosionRadius = 1;
  g->damage = 1;
  // One second holds five ticks, at 0.05, 0.25, 0.45, 0.65 and 0.85 s. A sixth would fall at 1.05
  // s, just when the grenade goes back to its pool.
  g->timeToLive = 1;
  const double landed = StepUntilLanded(g);
  std::vector<double> hits;
  int health = enemy->health;
  // Negative means not returned yet, so only the first frame in the pool is recorded.
  double returned = -1;
  // Runs well past the expected return, so a tick that came after it would show up in the count.
  while (platform::Time::timeAsDouble - landed < 2) {
    world.StepFrame();
    // A frame counts as one hit however much health was lost; the final health of 95 confirms that
    // the five hits took 1 each.
    if (enemy->health < health) hits.push_back(platform::Time::timeAsDouble - landed);
    health = enemy->health;
    if (g->inPool && returned < 0) returned = platform::Time::timeAsDouble - landed;
  }
  ASSERT_EQ(hits.size(), 5u);
  for (size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i], 0.05 + 0.2 * i, 1.5 * kFrame) << "tick " << i;
  EXPECT_EQ(enemy->health, 95);
  EXPECT_NEAR(returned, 0.05 + 1.0, 1.5 * kFrame);
}

TEST_F(ThrownTest, AGrenadeThatExplodesAndBurnsForNoTimeReturnsAfterItsOneHitWithoutAnError) {
  wktest::LogCapture log;
  TowerData& data = Template(ProjectileKind::Grenade);
  data.projectile.damageOverTime = true;  // explodeOnImpact stays on
  Pool& pool = ProjectilePool(data);
  Enemy* enemy = SpawnStill({0, 4.6f});
  auto* g = Throw<GrenadeProjectile>(pool, {0, 1.5f}, {0, 5});
  g->explosionRadius = 1;
  g->timeToLive = 0;
  StepUntilLanded(g);
  world.Step(0.1);
  EXPECT_EQ(enemy->health, 90) << "the explosion's hit; no burn ticks";
  EXPECT_TRUE(g->inPool) << "a burn of no time is over at once";
  // The streamed message is evaluated only when the check fails, and then there is an error to
  // show, so front() is not reached on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  // Passes the 3 s after which an exploding grenade normally returns, to see that the one already
  // pooled stays there.
  world.Step(3.2);
  EXPECT_TRUE(g->inPool);
}

// Where a grenade lands, where an enemy stands, and the move expected of it.
struct PushCase {
  Vector2 grenade;
  Vector2 enemy;
  Vector2 push;  // the enemy's move
};

class GrenadePushTest : public ThrownTest, public ::testing::WithParamInterface<PushCase> {};

// A push that would cross a limit has that component reversed, not cut short. An enemy at height
// 1.7 below a grenade at 2 would end at 1.2, so it goes up to 2.2; one at x 3.2 would end at 3.7,
// so it goes to 2.7.
TEST_P(GrenadePushTest, NeverDrivesAnEnemyBelowHeight1Point4OrBeyond3Point5ToASide) {
  Pool& pool = ProjectilePool(Template(ProjectileKind::Grenade));
  const PushCase& c = GetParam();
  Enemy* enemy = SpawnStill({c.enemy.x, c.enemy.y});
  auto* g = Throw<GrenadeProjectile>(pool, c.grenade + Vector2(0, -0.5f), c.grenade);
  // Wide enough to reach the enemy in each case, since none stands more than 0.6 from its grenade.
  g->explosionRadius = 1.2f;
  g->knockbackForce = 0.5f;
  StepUntilLanded(g);
  // Covers the 0.05 s before the hit and leaves time for the push to finish before the move is
  // measured.
  world.Step(0.3);
  const Vector3 moved = enemy->transform()->position() - Vector3(c.enemy.x, c.enemy.y, 0);
  EXPECT_EQ(enemy->health, 90);
  EXPECT_NEAR(moved.x, c.push.x, 1e-3);
  EXPECT_NEAR(moved.y, c.push.y, 1e-3);
}

// Each axis's share of a 0.5 push at 45°, about 0.354.
constexpr float kDiagonal = 0.5f * 0.70710678f;
// In the case that breaks both limits, the enemy at (3.2, 1.5) would end near (3.55, 1.15); with
// both components reversed it ends near (2.85, 1.85).
INSTANTIATE_TEST_SUITE_P(Limits, GrenadePushTest,
                         ::testing::Values(PushCase{{0, 2}, {0, 2.6f}, {0, 0.5f}},  // away, upwards
                                           PushCase{{0, 2}, {0, 1.7f}, {0, 0.5f}},  // would end at 1.2: up instead
                                           PushCase{{2.6f, 2.5f}, {3.2f, 2.5f}, {-0.5f, 0}},   // would end at x 3.7
                                           PushCase{{-2.6f, 2.5f}, {-3.2f, 2.5f}, {0.5f, 0}},  // and at x -3.7
                                           PushCase{
                                               {2.8f, 1.9f}, {3.2f, 1.5f}, {-kDiagonal, kDiagonal}},   // both at once
                                           PushCase{{1, 3}, {1.4f, 2.6f}, {kDiagonal, -kDiagonal}}));  // free: away

// Frag grenades.

class FragTest : public ThrownTest {
 protected:
  // `fragments` is how many the projectile is built with, `amount` how many it is asked to fire;
  // they differ only in the test of a grenade that has too few. The grenade is thrown from 1 below
  // its destination.
  FragGrenadeProjectile* ThrowFrag(int fragments, int amount, Vector2 destination) {
    TowerData& data = Template(ProjectileKind::FragGrenade);
    data.projectile.fragmentCount = fragments;
    Pool& pool = ProjectilePool(data);
    auto* g = Throw<FragGrenadeProjectile>(pool, destination + Vector2(0, -1), destination);
    // These values are set on the launched grenade while it is still in flight, before the burst
    // hands them on to the fragments.
    g->amountOfFragments = amount;
    g->damage = 10;
    g->speed = 10;
    g->knockbackForce = 0;
    g->bulletHealth = 1;
    return g;
  }
  // Steps from the landing until the first fragment is out; false if it never comes.
  bool StepUntilBurst(FragGrenadeProjectile* g) {
    StepUntilLanded(g);
    // Waits at most 20 frames, about 0.22 s, for a burst due 0.05 s after landing. The check comes
    // before the step, so the caller sees the fragments in the very frame they appear.
    for (int i = 0; i < 20; ++i) {
      if (g->fragments[0]->gameObject()->activeSelf()) return true;
      world.StepFrame();
    }
    return false;
  }
};

// Seen from the burst at (0, 3), the enemy at (3, 7) is 5 away and the one at (-5, 9) about 7.8,
// so the first sets the direction.
TEST_F(FragTest, FragmentsFlyAtEvenAnglesFromTheDirectionToTheNearestEnemy) {
  Enemy* nearest = SpawnStill({3, 7});
  SpawnStill({-5, 9});
  FragGrenadeProjectile* g = ThrowFrag(4, 4, {0, 3});
  ASSERT_EQ(g->fragments.size(), 4u);
  const double landed = StepUntilLanded(g);
  ASSERT_TRUE(StepUntilBurst(g));
  EXPECT_NEAR(platform::Time::timeAsDouble - landed, 0.05, 1.5 * kFrame);
  // Comes to (0.6, 0.8), the heading of fragment 0; a quarter turn gives fragment 1 the heading
  // (-0.8, 0.6).
  const Vector3 toEnemy = (nearest->transform()->position() - Vector3(0, 3, 0)).normalized();
  for (int i = 0; i < 4; ++i) {
    FragmentProjectile* f = g->fragments[i];
    const Vector3 expected = platform::Quaternion::AngleAxis(90.0f * i, Vector3::forward()) * toEnemy;
    EXPECT_NEAR(Vector3::Dot(f->transform()->up(), expected), 1, 1e-5) << "fragment " << i;
    EXPECT_EQ(f->damage, 10);
    EXPECT_EQ(f->speed, 10);
    EXPECT_EQ(f->bulletHealth, FragmentProjectile::kPiercing);
    for (platform::WorldRenderer* r : f->renderers) EXPECT_FALSE(r->enabled()) << "hidden in its first frame";
  }
  world.StepFrame();
  for (FragmentProjectile* f : g->fragments)
    for (platform::WorldRenderer* r : f->renderers) EXPECT_TRUE(r->enabled());
  // With the frame above, this passes the 0.1 s for which the fragments pierce; after that they
  // take over the grenade's own bulletHealth of 1.
  world.Step(0.12);
  for (FragmentProjectile* f : g->fragments) EXPECT_EQ(f->bulletHealth, 1) << "the grenade's hits after 0.1 s";

  // The one towards the enemy is spent on it; the others leave the castle's range.
  world.Step(1.3);
  EXPECT_EQ(nearest->health, 90);
  for (FragmentProjectile* f : g->fragments) EXPECT_FALSE(f->gameObject()->activeSelf());
  EXPECT_FALSE(g->inPool);
  // Brings the time since the burst to about 3.13 s, just past the return.
  world.Step(1.7);
  EXPECT_TRUE(g->inPool) << "back 3 s after the burst";
  // The place it was launched from, 1 below the destination.
  EXPECT_EQ(g->transform()->position(), Vector3(0, 2, 0));
}

TEST_F(FragTest, FragmentsPierceEverythingForTheirFirstTenthOfASecond) {
  // Three enemies whose circles cover the burst point: every fragment hits all three at once.
  std::vector<Enemy*> stack = {SpawnStill({0, 2.7f}), SpawnStill({0.05f, 2.7f}), SpawnStill({-0.05f, 2.7f})};
  FragGrenadeProjectile* g = ThrowFrag(4, 4, {0, 3});
  ASSERT_TRUE(StepUntilBurst(g));
  // Still within the piercing time. With a bulletHealth of 1, a fragment would be spent on one
  // enemy instead of hitting all three; as it is, each enemy loses 4 x 10.
  world.Step(0.05);
  for (Enemy* e : stack) EXPECT_EQ(e->health, 60) << "four fragments, four hits each";
  for (FragmentProjectile* f : g->fragments) EXPECT_TRUE(f->gameObject()->activeSelf());
}

TEST_F(FragTest, AGrenadeWithTooFewFragmentsFiresThoseAndSaysSoOnce) {
  wktest::LogCapture log;
  // Counts afresh from the log at each call, so the same check works after the first burst and
  // after the second.
  auto shortErrors = [&] {
    int n = 0;
    for (const std::string& e : log.Errors()) n += e.find("only 4") != std::string::npos;
    return n;
  };
  FragGrenadeProjectile* g = ThrowFrag(4, 6, {0, 3});
  ASSERT_TRUE(StepUntilBurst(g));
  for (FragmentProjectile* f : g->fragments) EXPECT_TRUE(f->gameObject()->activeSelf());
  // No enemy: the first flies straight up, the others 60° apart.
  EXPECT_NEAR(g->fragments[0]->transform()->up().y, 1, 1e-5);
  // The spacing follows the number asked for, 360 / 6 = 60°, not the four fragments that exist, so
  // part of the circle stays empty.
  const Vector3 second = platform::Quaternion::AngleAxis(60, Vector3::forward()) * Vector3::up();
  EXPECT_NEAR(Vector3::Dot(g->fragments[1]->transform()->up(), second), 1, 1e-5);
  EXPECT_EQ(shortErrors(), 1);
  EXPECT_TRUE(log.AnyErrorContains("6 fragments", "only 4"));

  world.Step(3.1);
  ASSERT_TRUE(g->inPool);
  // Takes the grenade out for a second flight with its amount still at 6, so the shortage occurs
  // again and only the repeated message is held back.
  g->objectPool->Get();
  g->StartAnimatingTowardsDestination({0, 3, 0});
  ASSERT_TRUE(StepUntilBurst(g));
  EXPECT_EQ(shortErrors(), 1) << "said once";
}

}  // namespace
