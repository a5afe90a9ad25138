// Flame segments: the chain a flame grows into, its growth and reach, its damage ticks, its shrink
// and return, and its hiding during pauses.
#include "towers/firebreath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/stat.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "toolkit/time_manager.h"
#include "towers/tower_fixture.h"

namespace {

using com::Velmo::Tools::TimeManager;
using platform::Time;
using platform::Vector2;
using platform::Vector3;

// One StepFrame in seconds, so 180 frames cover two seconds. The timing checks use it as slack,
// because an event is only noticed at the end of the frame in which it happens.
constexpr double kFrame = 1.0 / 90.0;

// The tests get their flames in two ways. The chain test lets a built tower fire by itself, while
// the others pair QuietFlameTower with Light, so that the place, start time and lifetime of each
// segment are known exactly.
class FirebreathTest : public wktest::TowerTest {
 protected:
  // Enemies as points: their collider is a tiny circle on their feet, so reach is measured from
  // the position the test gives them.
  void SetUp() override {
    TowerTest::SetUp();
    // The burn test places enemies at 0.11 and 0.13 from a flame that reaches 0.12. A collider of
    // normal size would touch the flame from further out and turn the 0.13 case into a hit.
    content.Plain().colliderRadius = 0.001f;
    content.Plain().midPointOffset = {0, 0};
  }

  // A flame tower that never fires by itself (the tests light their segments by hand).
  ShootingTower* QuietFlameTower() {
    TowerData& data = AddTowerData(TowerKind::Shooting, ProjectileKind::Firebreath, 1);
    // Far longer than any test runs, so every segment in the scene comes from Light.
    data.levels[0].attackData.attackCooldown = 1000;
    ShootingTower* tower = Build(data);
    world.StepFrame();  // Start
    return tower;
  }

  // One segment lit as the tower lights its first one.
  Firebreath* Light(ShootingTower* tower, Vector2 at, float timeToLive, int bulletHealth = 0, Vector2 up = {0, 1},
                    float knockback = 0) {
    // The segment has to come from the tower's own pool, since the shrink test later expects it
    // back there. The cast also proves that the pool holds flames and not another projectile kind.
    auto* flame = dynamic_cast<Firebreath*>(tower->projectilePool.Get());
    EXPECT_NE(flame, nullptr);
    // EXPECT_NE records the failure but carries on, and an ASSERT cannot be used in a function
    // that returns a value, so null is handed back explicitly.
    if (!flame) return nullptr;
    flame->SetOrigin(at);
    flame->transform()->SetUp({up.x, up.y, 0});
    flame->damage = 10;
    // This is the number of segments still to grow after this one. The default of 0 keeps a lit
    // flame single.
    flame->bulletHealth = bulletHealth;
    flame->knockbackForce = knockback;
    flame->timeToLive = timeToLive;
    // The expiry gets the same number as the timeToLive field, so both describe one lifetime.
    flame->StartExpiry(timeToLive);
    return flame;
  }
};

// A snapshot taken in the frame a segment is first seen, because its position and scale may differ
// later. The pointer is the identity: a segment that was pooled and lit again would count as
// already known.
struct SeenSegment {
  Firebreath* flame;
  double at;
  Vector3 targetScale;
  float timeToLive;
  Vector3 position;
  Vector3 up;
};

TEST_F(FirebreathTest, AFlameWithThreeFurtherSegmentsGrowsFourSegmentsEachLargerFurtherAndShorterLived) {
  TowerData& data = AddTowerData(TowerKind::Shooting, ProjectileKind::Firebreath, 1);
  data.overrideTimeToLive = true;
  data.levels[0].projectileData.timeToLive = 2;
  data.levels[0].projectileData.bulletHealth = 3;
  data.levels[0].attackData.attackCooldown = 1.5f;  // one flame in the two seconds watched
  Build(data);
  SpawnStill({0, 5, 0});

  std::vector<SeenSegment> seen;
  // The scene is polled after every frame, since segments follow each other within about 0.06 to
  // 0.08 s and the gaps are checked to the frame.
  for (int frame = 0; frame < 180; ++frame) {
    world.StepFrame();
    for (Firebreath* f : platform::SceneManager::FindObjectsOfType<Firebreath>()) {
      auto known = std::find_if(seen.begin(), seen.end(), [&](const SeenSegment& s) { return s.flame == f; });
      if (known == seen.end())
        seen.push_back(
            {f, Time::timeAsDouble, f->TargetScale(), f->timeToLive, f->transform()->position(), f->transform()->up()});
    }
  }
  ASSERT_EQ(seen.size(), 4u) << "bulletHealth 3 = three further segments";
  // Each segment adds 0.35 to the target scale, so the fourth reaches 1 + 3 × 0.35 = 2.05. Its
  // lifetime drops by 0.025 s per step, giving 2, 1.975, 1.95 and 1.925 s.
  const float scales[] = {1, 1.35f, 1.7f, 2.05f};
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(seen[i].targetScale.x, scales[i], 1e-4);
    EXPECT_NEAR(seen[i].targetScale.y, scales[i], 1e-4);
    EXPECT_NEAR(seen[i].timeToLive, 2.0f - 0.025f * static_cast<float>(i), 1e-4);
    EXPECT_NEAR(Vector3::Distance(seen[i].up, seen[0].up), 0, 1e-4) << "same rotation as the first";
    if (i == 0) continue;
    const double gap = seen[i].at - seen[i - 1].at;
    EXPECT_GE(gap, 0.05 + kFrame - 1e-6) << "one frame, then 0.05 s";
    EXPECT_LE(gap, 0.05 + 3 * kFrame + 1e-6);
    // Placed further out along the aim, by 0.13 × the previous segment's scale (still growing).
    const Vector3 step = seen[i].position - seen[i - 1].position;
    EXPECT_GT(Vector3::Dot(step, seen[0].up), 0.01f);
    // The previous segment's target scale gives only an upper bound: for the third segment it is
    // 0.13 × 1.35 = 0.1755. The lower bound of 0.01 rules out segments stacked on one spot and
    // keeps the division below away from zero.
    EXPECT_LE(step.magnitude(), 0.13f * scales[i - 1] + 1e-4);
    EXPECT_NEAR(Vector3::Distance(step * (1 / step.magnitude()), seen[0].up), 0, 1e-3);
  }
}

TEST_F(FirebreathTest, WithAreaBonusASegmentGrowsTo1_2AndBurnsOnlyWithin0_12OfItsCentre) {
  ShootingTower* tower = QuietFlameTower();
  battle.playerCastle->SetPassiveStatMultiplier(Stat::AreaOfEffect, 0.4f);
  struct Case {
    float distance;
    bool burnt;
  };
  const Case cases[] = {{0.0f, true}, {0.11f, true}, {0.13f, false}, {0.3f, false}};
  std::vector<Enemy*> enemies;
  // The flames stand at x = -3, -1, 1 and 3. The largest offset is 0.3, so an enemy is at least
  // 1.7 from any flame but its own and cannot be burnt by a neighbour.
  for (int i = 0; i < 4; ++i) {
    const Vector2 centre{-3.0f + 2.0f * static_cast<float>(i), 5};
    enemies.push_back(SpawnStill({centre.x + cases[i].distance, centre.y, 0}));
    Light(tower, centre, 5);
  }
  // Long enough for growth to finish and for several ticks of 10, yet too short to use up an
  // enemy's 100 health.
  world.Step(1.05);
  for (Firebreath* f : platform::SceneManager::FindObjectsOfType<Firebreath>())
    EXPECT_NEAR(f->transform()->localScale().x, 1.2f, 1e-4) << "target 1 × (1 + 0.5 × 0.4)";
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].distance);
    if (cases[i].burnt)
      EXPECT_LT(enemies[i]->health, 100);
    else
      EXPECT_EQ(enemies[i]->health, 100);
  }
}

TEST_F(FirebreathTest, GrowthFollowsTheCurveOverItsFirstFifthOfASecond) {
  ShootingTower* tower = QuietFlameTower();
  Firebreath* flame = Light(tower, {0, 5}, 5);
  world.StepFrame();  // the growth starts: scale 0, then the linear curve
  // Eight frames are about 0.089 s of the 0.2 s growth, so a linear curve gives roughly 0.44. The
  // wide bounds allow for a frame of offset but still exclude a jump straight to full size.
  world.StepFrames(8);
  const float mid = flame->transform()->localScale().x;
  EXPECT_GT(mid, 0.3f);
  EXPECT_LT(mid, 0.7f);
  world.Step(0.25);
  EXPECT_FLOAT_EQ(flame->transform()->localScale().x, 1.0f);
}

TEST_F(FirebreathTest, BurnsEveryFifthOfASecondAndPushesAlongItsUpAxis) {
  ShootingTower* tower = QuietFlameTower();
  Enemy* enemy = SpawnStill({0, 5, 0});
  const double lit = Time::timeAsDouble;
  // The push is tiny because the enemy must stay within reach for all five ticks; a strong one
  // would carry it out of the flame early.
  Light(tower, {0, 5}, 5, 0, {1, 0}, 0.01f);  // pointing right
  std::vector<double> hits;
  int last = enemy->health;
  // 95 frames are about 1.056 s, which takes in the fifth tick at 1.0 s with some slack and ends
  // well before a sixth at 1.2 s.
  for (int frame = 0; frame < 95; ++frame) {
    world.StepFrame();
    if (enemy->health != last) {
      hits.push_back(Time::timeAsDouble - lit);
      EXPECT_EQ(last - enemy->health, 10);
      last = enemy->health;
    }
  }
  ASSERT_EQ(hits.size(), 5u) << "ticks at 0.2, 0.4, 0.6, 0.8, 1.0 s";
  EXPECT_NEAR(hits[0], 0.2, 2 * kFrame);
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - hits[i - 1], 0.2, 2 * kFrame);
  EXPECT_GT(enemy->transform()->position().x, 0.02f) << "pushed along the flame";
  EXPECT_NEAR(enemy->transform()->position().y, 5, 1e-4);
}

TEST_F(FirebreathTest, ShrinksInItsLastMomentsThenReturnsToItsPoolAndStopsBurning) {
  ShootingTower* tower = QuietFlameTower();
  // The count is shared by all flames, so the test compares against a starting value instead of
  // assuming zero.
  const int enabledBefore = Firebreath::EnabledCount();
  Enemy* enemy = SpawnStill({0, 5, 0});
  const double lit = Time::timeAsDouble;
  // With a lifetime of 1 s the flame is still full at 0.78 s, partly shrunk at 0.825 s and pooled
  // by 0.9 s, so it is gone before its nominal lifetime has run out.
  Firebreath* flame = Light(tower, {0, 5}, 1);
  EXPECT_EQ(Firebreath::EnabledCount(), enabledBefore + 1);
  while (Time::timeAsDouble - lit < 0.78) world.StepFrame();
  EXPECT_FLOAT_EQ(flame->transform()->localScale().x, 1.0f) << "full size until 0.2 s before the end";
  while (Time::timeAsDouble - lit < 0.825) world.StepFrame();
  const float shrinking = flame->transform()->localScale().x;
  EXPECT_GT(shrinking, 0.0f);
  EXPECT_LT(shrinking, 1.0f);
  while (Time::timeAsDouble - lit < 0.9) world.StepFrame();
  EXPECT_TRUE(flame->inPool);
  EXPECT_FALSE(flame->gameObject()->activeSelf());
  EXPECT_EQ(Firebreath::EnabledCount(), enabledBefore);
  const int health = enemy->health;
  EXPECT_LT(health, 100);
  world.Step(1);
  EXPECT_EQ(enemy->health, health) << "a returned segment burns nothing";
  EXPECT_EQ(tower->projectilePool.Get(), flame) << "back in the same pool";
}

TEST_F(FirebreathTest, SegmentsAreHiddenWhilePausedAndFrozen) {
  ShootingTower* tower = QuietFlameTower();
  Enemy* enemy = SpawnStill({0, 5, 0});
  Firebreath* a = Light(tower, {0, 5}, 3);
  Firebreath* b = Light(tower, {2, 5}, 3);
  // Takes in the first tick at 0.2 s, so the health read next is already reduced and the segments
  // have finished growing.
  world.Step(0.3);
  const int health = enemy->health;
  ASSERT_TRUE(a->spriteObj && b->spriteObj);
  EXPECT_TRUE(a->spriteObj->activeSelf());

  TimeManager::AddReasonForPause("OptionsPanel");
  world.StepFrame();
  EXPECT_FALSE(a->spriteObj->activeSelf());
  EXPECT_FALSE(b->spriteObj->activeSelf());
  world.Step(2);
  EXPECT_EQ(enemy->health, health) << "no ticks while paused";
  EXPECT_FALSE(a->inPool);

  TimeManager::RemoveReasonForPause("OptionsPanel");
  world.StepFrame();
  EXPECT_TRUE(a->spriteObj->activeSelf());
  EXPECT_TRUE(b->spriteObj->activeSelf());

  // A segment lit after the pause is not touched by it; one returned meanwhile is not either.
  world.Step(3);
  EXPECT_TRUE(a->inPool);
  // The pool may hand out the very object that was hidden earlier, so this also shows that the
  // hidden state does not stick to a reused segment.
  Firebreath* c = Light(tower, {0, 5}, 3);
  EXPECT_TRUE(c->spriteObj->activeSelf());
}

}  // namespace
