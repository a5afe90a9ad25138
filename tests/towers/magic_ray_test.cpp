// The ray tower: its cadence and duration, the beam's width, and which enemies a beam tick hits.
#include "towers/magic_ray.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/stat.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/circle_collider2d.h"
#include "towers/magic_ray_shooting_tower.h"
#include "towers/tower_fixture.h"

namespace {

using platform::Time;
using platform::Vector2;
using platform::Vector3;

class MagicRayTest : public wktest::TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    // With no offset the mid point is the enemy's position, so the beam direction can be checked
    // against the position directly.
    content.Plain().midPointOffset = {0, 0};
  }

  // A ray waits 2 s and burns for 3 s, so without bonuses one starts every 5 s. The damage of 1
  // lets lost health be read as a number of ticks.
  TowerData& RayData(ProjectileTargetType type = ProjectileTargetType::Semirandom) {
    TowerData& data = AddTowerData(TowerKind::MagicRay, ProjectileKind::Straight, 1);
    data.targetType = type;
    data.levels[0].attackData.attackCooldown = 2;
    data.levels[0].attackData.areaRadius = 0.5f;
    data.levels[0].projectileData.timeToLive = 3;
    data.levels[0].projectileData.damage = 1;
    return data;
  }
};

// A ray still on when the watch ends keeps off at -1, and callers must skip it.
struct Window {
  double on, off;
};

// When the ray object turns on and off over `seconds`.
std::vector<Window> Watch(wktest::TestWorld& world, MagicRay* ray, double seconds) {
  std::vector<Window> windows;
  bool was = ray->gameObject()->activeSelf();
  const double end = Time::timeAsDouble + seconds;
  while (Time::timeAsDouble < end) {
    world.StepFrame();
    const bool now = ray->gameObject()->activeSelf();
    if (now && !was) windows.push_back({Time::timeAsDouble, -1});
    // A ray that was already on when watching began has no window to close, so the first
    // switch-off may find the list empty.
    if (!now && was && !windows.empty()) windows.back().off = Time::timeAsDouble;
    was = now;
  }
  return windows;
}

TEST_F(MagicRayTest, RaysStartEveryCooldownPlusDurationAndLastTheirDurationThenClose) {
  struct Case {
    const char* name;
    float cooldownBonus, durationBonus;
    double period, on;
  };
  // In the second case the cooldown is 2 × (1 - 0.5) = 1 s and the duration 3 × 1.5 = 4.5 s, which
  // makes a period of 5.5 s.
  const Case cases[] = {
      {"no bonus: 2 s + 3 s", 0, 0, 5, 3},
      {"cooldown -50%, duration +50%: 1 s + 4.5 s", 0.5f, 0.5f, 5.5, 4.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* tower = Build<MagicRayShootingTower>(RayData());
    ASSERT_NE(tower, nullptr);
    ASSERT_NE(tower->magicRay, nullptr);
    battle.playerCastle->SetPassiveStatMultiplier(Stat::Cooldown, c.cooldownBonus);
    battle.playerCastle->SetPassiveStatMultiplier(Stat::EffectDuration, c.durationBonus);
    SpawnStill({0, 6, 0});
    const double built = Time::timeAsDouble;
    // The extra 0.1 s is just enough to see the third ray start. It is still on when the watch
    // ends, so only the first two have a measured length.
    std::vector<Window> w = Watch(world, tower->magicRay, 3 * c.period + 0.1);
    ASSERT_EQ(w.size(), 3u);
    const double slack = 3.0 / 90.0;
    EXPECT_NEAR(w[0].on - built, c.period, slack) << "the first ray comes one full wait after placement";
    for (size_t i = 0; i < w.size(); ++i) {
      if (i > 0) {
        EXPECT_NEAR(w[i].on - w[i - 1].on, c.period, slack);
      }
      if (w[i].off > 0) {
        // The object stays active while the beam narrows, so the closing time counts as part of
        // the window.
        EXPECT_NEAR(w[i].off - w[i].on, c.on + MagicRay::kOpenCloseTime, slack) << "on, then closing";
      }
    }
    // The next case builds a second tower in the next slot; this one is silenced.
    tower->gameObject()->SetActive(false);
    battle.playerCastle->SetPassiveStatMultiplier(Stat::Cooldown, 0);
    battle.playerCastle->SetPassiveStatMultiplier(Stat::EffectDuration, 0);
  }
}

TEST_F(MagicRayTest, TheBeamOpensToItsWidthAimedAtTheEnemyAndTicksFifteenTimesInThreeSeconds) {
  // The loop below ends only once the ray turns on, so it needs a target type that fires.
  auto* tower = Build<MagicRayShootingTower>(RayData());
  Enemy* enemy = SpawnStill({3, 6, 0});
  MagicRay* ray = tower->magicRay;
  while (!ray->gameObject()->activeSelf()) world.StepFrame();
  // The width is final as soon as the ray starts; the scale read next is still growing towards it.
  EXPECT_NEAR(ray->width, 0.5f, 1e-5);
  EXPECT_LT(ray->transform()->localScale().x, 0.5f) << "opening";
  world.Step(0.25);
  EXPECT_NEAR(ray->transform()->localScale().x, 0.5f, 1e-5) << "areaRadius 0.5, no bonus";
  const Vector3 toEnemy = enemy->transform()->position() - ray->transform()->position();
  EXPECT_NEAR(Vector3::Distance(ray->transform()->up(), toEnemy * (1 / toEnemy.magnitude())), 0, 1e-3);
  world.Step(3.2);
  EXPECT_FALSE(ray->gameObject()->activeSelf());
  // 3 s at one tick per 0.2 s makes 15. One fewer is accepted, because the last tick falls
  // together with the end of the ray.
  EXPECT_GE(100 - enemy->health, 14) << "a tick every 0.2 s while on";
  EXPECT_LE(100 - enemy->health, 15);
}

TEST_F(MagicRayTest, TheAreaBonusWidensTheBeam) {
  auto* tower = Build<MagicRayShootingTower>(RayData());
  battle.playerCastle->SetPassiveStatMultiplier(Stat::AreaOfEffect, 0.4f);
  SpawnStill({0, 6, 0});
  while (!tower->magicRay->gameObject()->activeSelf()) world.StepFrame();
  world.Step(0.25);
  // 0.5 × (1 + 0.4) = 0.7.
  EXPECT_NEAR(tower->magicRay->transform()->localScale().x, 0.7f, 1e-5);
}

TEST_F(MagicRayTest, AnotherTargetTypeNeverFires) {
  auto* tower = Build<MagicRayShootingTower>(RayData(ProjectileTargetType::Closest));
  SpawnStill({0, 6, 0});
  // 12 s would hold two full periods of a firing tower.
  EXPECT_TRUE(Watch(world, tower->magicRay, 12).empty());
}

TEST_F(MagicRayTest, ATickHitsOnlyEnemiesInTheBeamAndInTheCastlesRange) {
  // Castle at (0, 0.6), attack range 10. The beam starts at (0, 1) pointing up: x in ±0.25, y up to 13.
  auto* tower = Build<MagicRayShootingTower>(RayData(ProjectileTargetType::Closest));  // never fires itself
  struct Case {
    const char* name;
    Vector3 at;
    float radius;
    bool hit;
  };
  // Both tests count the enemy's circle, not just its centre. At x = 0.28 with radius 0.05 the
  // near edge is at 0.23, inside the half width of 0.25. At y = 10.75 the centre is 10.15 from the
  // castle, but radius 0.3 brings the edge to 9.85, inside the range of 10; at 11.5 the edge is
  // still 10.85 away.
  const Case cases[] = {
      {"in the beam and the range", {0, 5, 0}, 0.05f, true},
      {"beside the beam", {0.6f, 5, 0}, 0.05f, false},
      {"its edge inside the beam", {0.28f, 5, 0}, 0.05f, true},
      {"in the beam, out of range", {0, 11.5f, 0}, 0.05f, false},
      {"centre out of range, circle reaching into it", {0, 10.75f, 0}, 0.3f, true},
      {"behind the ray's origin", {0, 0.5f, 0}, 0.05f, false},
  };
  std::vector<Enemy*> enemies;
  for (const Case& c : cases) {
    // One enemy kind for all: each one's size is set on its own collider.
    Enemy* e = SpawnStill(c.at);
    ASSERT_NE(e, nullptr);
    e->GetComponent<platform::CircleCollider2D>()->SetRadius(c.radius);
    enemies.push_back(e);
  }
  MagicRay* ray = tower->magicRay;
  ray->transform()->SetPosition({0, 1, 0});
  // The ray is started directly with its direction, width, damage and knockback, so the tower's
  // own firing plays no part.
  ray->StartRay({0, 1}, 0.5f, 10, 0);
  // Just past the first tick at 0.2 s and well before the second, so a hit costs exactly 10
  // health.
  world.Step(0.21);
  ray->StopRay();
  world.Step(0.3);
  EXPECT_FALSE(ray->gameObject()->activeSelf());
  for (size_t i = 0; i < enemies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(enemies[i]->health, cases[i].hit ? 90 : 100);
  }
}

TEST_F(MagicRayTest, TickKnockbackPushesAlongTheBeam) {
  auto* tower = Build<MagicRayShootingTower>(RayData(ProjectileTargetType::Closest));
  Enemy* enemy = SpawnStill({2, 3, 0});
  MagicRay* ray = tower->magicRay;
  ray->transform()->SetPosition({0, 3, 0});
  ray->StartRay({1, 0}, 0.5f, 1, 0.3f);
  // Only the tick at 0.2 s fits before the one at 0.4 s, so the enemy is pushed once, from 2 to
  // 2.3, with time left for the push to finish.
  world.Step(0.35);
  EXPECT_NEAR(enemy->transform()->position().x, 2.3f, 1e-3);
  EXPECT_NEAR(enemy->transform()->position().y, 3, 1e-3);
}

}  // namespace
