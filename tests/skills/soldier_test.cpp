/*
 * Steps short battles frame by frame to check how a squad soldier keeps its distance, walks to an
 * enemy, strikes, pushes and finally leaves the field. Start has to come first: it builds the
 * power from its record and fills `power`, whose soldiers Deploy then places and initializes. A
 * soldier's health is its budget of blows, so the tests read a drop in HealthLeft as the moment a
 * blow lands, and an enemy's loss of health as its effect.
 */
#include "skills/soldier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "skills/soldiers_power.h"
#include "toolkit/time_manager.h"

namespace wktest {
namespace {

using platform::Vector3;
using Parameters = std::map<std::string, float, std::less<>>;

// A quiet battle with the soldier power; soldiers are put on the field by hand and enemies of the
// plain kind stand still (speed 0) with health to spare.
class SoldierTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    content.AddWorld(1);
    content.Plain().speed = 0;
    content.Plain().health = 100000;
  }
  // The parameters have to be in the record before the battle starts, because the soldiers take
  // their numbers from it while the power is built. Three soldiers are the least the tests need,
  // as the largest deployment indexes 0 to 2.
  void Start(Parameters parameters = {}) {
    AddPower("soldiers", 30).parameters = std::move(parameters);
    StartQuietBattle();
    power = battle.powers.soldiers;
    ASSERT_NE(power, nullptr);
    ASSERT_GE(power->soldiers.size(), 3u);
  }
  // Squad soldiers 0, 1, … shown at `places`, then started, as the power does.
  std::vector<Soldier*> Deploy(std::vector<Vector3> places) {
    std::vector<Soldier*> out;
    for (size_t i = 0; i < places.size(); ++i) {
      Soldier* s = power->soldiers[i];
      s->transform()->SetPosition(places[i]);
      s->gameObject()->SetActive(true);
      out.push_back(s);
    }
    // A second pass, so that each soldier is already placed and active when the first one starts;
    // the spacing tests depend on neighbours being there from the beginning.
    for (Soldier* s : out) s->Initialize(power);
    return out;
  }
  Soldier* DeployOne(Vector3 at) { return Deploy({at})[0]; }
  Enemy* Stand(Vector3 at) { return SpawnEnemy(content.Plain(), at); }
  static Vector3 At(const Soldier* s) { return s->transform()->position(); }

  SoldiersPower* power = nullptr;
};

TEST_F(SoldierTest, FiveBlowsAtLeastAFifthOfASecondPlusTheCooldownApartThenGone) {
  Start({{"blows", 5}, {"attackCooldown", 1}, {"damage", 100}, {"knockbackForce", 0}});
  Enemy* enemy = Stand({0.3f, 3, 0});
  Soldier* s = DeployOne({0, 3, 0});
  std::vector<double> blows;
  int left = s->HealthLeft();
  // The cap of 720 frames only ends the loop if the soldier fails to leave; normally it stops once
  // the object turns inactive.
  for (int frame = 0; frame < 90 * 8 && s->gameObject()->activeSelf(); ++frame) {
    world.StepFrame();
    if (s->HealthLeft() != left) {
      left = s->HealthLeft();
      blows.push_back(platform::Time::timeAsDouble);
    }
  }
  ASSERT_EQ(blows.size(), 5u);
  for (size_t i = 1; i < blows.size(); ++i) {
    // The least gap is 0.2 s plus the cooldown of 1 s, so 1.2 s; the tiny allowance absorbs
    // rounding in the subtraction.
    EXPECT_GE(blows[i] - blows[i - 1], 1.2 - 1e-6) << "blow " << i;
    EXPECT_LT(blows[i] - blows[i - 1], 1.3) << "blow " << i;  // it strikes again as soon as it may
  }
  EXPECT_EQ(enemy->health, 100000 - 5 * 100);
  EXPECT_FALSE(s->gameObject()->activeSelf());
  EXPECT_LT(platform::Time::timeAsDouble - blows.back(), 0.35 + 0.05);  // shrinks away at once
}

TEST_F(SoldierTest, RangeIsAnEllipseHalfAUnitWideAndAQuarterHigh) {
  struct Case {
    float dx, dy;
    bool inRange;
  };
  const Case cases[] = {
      {0.4f, 0.1f, true}, {0.1f, 0.3f, false}, {-0.4f, -0.1f, true},  {0.49f, 0, true},     {0.5f, 0, false},
      {0, 0.24f, true},   {0, -0.25f, false},  {0.36f, 0.18f, false}, {-0.3f, 0.15f, true}, {0, 0, true},
  };
  Start();
  Soldier* s = power->soldiers[0];
  s->transform()->SetPosition({1, 3, 0});
  Enemy* enemy = Stand({0, 6, 0});
  for (const Case& c : cases) {
    enemy->transform()->SetPosition({1 + c.dx, 3 + c.dy, 0});
    EXPECT_EQ(s->IsInRange(*enemy), c.inRange) << c.dx << ", " << c.dy;
  }
}

TEST_F(SoldierTest, TwoSoldiersTooCloseDashApartBeforeSeeking) {
  Start();
  Stand({0, 6, 0});
  const std::vector<Soldier*> squad = Deploy({{-0.05f, 3, 0}, {0.05f, 3, 0}});
  Soldier* left = squad[0];
  Soldier* right = squad[1];
  // The pair starts 0.1 apart. After this quarter second each must have gained more than 0.2
  // sideways with its height unchanged, which shows that the dash comes before any seeking.
  world.Step(0.25);
  // Straight apart, not towards the enemy above them.
  EXPECT_LT(At(left).x, -0.05f - 0.2f);
  EXPECT_GT(At(right).x, 0.05f + 0.2f);
  EXPECT_FLOAT_EQ(At(left).y, 3);
  EXPECT_FLOAT_EQ(At(right).y, 3);
  // With room between them, both now climb towards the enemy at height 6.
  world.Step(0.5);
  EXPECT_GT(At(left).y, 3);
  EXPECT_GT(At(right).y, 3);
}

// The middle soldier has a neighbour 0.1 away on either side, so neither direction is better and
// it must not move at all, hence the exact comparison. No enemy is placed, so nothing else draws
// the three away from their line.
TEST_F(SoldierTest, OfThreeInALineTheMiddleStandsAndTheOuterOnesDashOutwards) {
  Start();
  const std::vector<Soldier*> squad = Deploy({{-0.1f, 3, 0}, {0, 3, 0}, {0.1f, 3, 0}});
  Soldier* left = squad[0];
  Soldier* middle = squad[1];
  Soldier* right = squad[2];
  world.Step(0.5);
  EXPECT_EQ(At(middle).x, 0);
  EXPECT_EQ(At(middle).y, 3);
  EXPECT_LT(At(left).x, -0.3f);
  EXPECT_GT(At(right).x, 0.3f);
  EXPECT_FLOAT_EQ(At(left).y, 3);
  EXPECT_FLOAT_EQ(At(right).y, 3);
}

// The blow's box spans x −0.025…0.725 and y 2.95…3.55 for a soldier at (0, 3) striking right; an
// enemy's collider is a circle of 0.35 around a point 0.4 above its feet.
TEST_F(SoldierTest, ABlowHitsEveryEnemyInItsBoxAndNoneOutside) {
  // Only `target` is within striking range; `beside`, 0.6 away, is hit purely because its circle
  // reaches into the box. The circle of `beyond` begins at 1.15 − 0.35 = 0.8, past the box's edge
  // at 0.725, and that of `behind` ends at −0.45 + 0.35 = −0.1, short of −0.025.
  Start({{"damage", 100}, {"knockbackForce", 0}});
  Enemy* target = Stand({0.3f, 3, 0});
  Enemy* beside = Stand({0.6f, 3.1f, 0});
  Enemy* beyond = Stand({1.15f, 3, 0});
  Enemy* behind = Stand({-0.45f, 3, 0});
  Soldier* s = DeployOne({0, 3, 0});
  // Stops at the first blow, so the damage checked below is that of exactly one.
  for (int frame = 0; frame < 90 && s->HealthLeft() == s->health; ++frame) world.StepFrame();
  ASSERT_EQ(s->HealthLeft(), s->health - 1);
  EXPECT_EQ(target->health, 100000 - 100);
  EXPECT_EQ(beside->health, 100000 - 100);
  EXPECT_EQ(beyond->health, 100000);
  EXPECT_EQ(behind->health, 100000);
}

TEST_F(SoldierTest, ABlowPushesDiagonallyUpAndAwayFromTheSoldier) {
  Start({{"knockbackForce", 0.4f}});
  Enemy* enemy = Stand({-0.3f, 3, 0});
  Soldier* s = DeployOne({0, 3, 0});
  for (int frame = 0; frame < 90 && s->HealthLeft() == s->health; ++frame) world.StepFrame();
  ASSERT_EQ(s->HealthLeft(), s->health - 1);
  // Gives the push time to play out. The enemy has speed 0, so its whole displacement comes from
  // the blow: 0.4 along the diagonal is about 0.283 on each axis, ending near (−0.583, 3.283).
  world.Step(0.15);
  const float leg = 0.4f / std::sqrt(2.0f);
  EXPECT_NEAR(enemy->transform()->position().x, -0.3f - leg, 1e-4);
  EXPECT_NEAR(enemy->transform()->position().y, 3 + leg, 1e-4);
}

TEST_F(SoldierTest, WhilePausedSoldiersNeitherMoveNorFinishABlow) {
  Start({{"knockbackForce", 0}});
  Enemy* near = Stand({0.3f, 3, 0});
  Stand({-3.5f, 3, 0});
  const std::vector<Soldier*> squad = Deploy({{0, 3, 0}, {-2, 3, 0}});
  Soldier* striker = squad[0];
  Soldier* walker = squad[1];
  world.StepFrames(3);  // the strike is winding up, the walker on its way
  com::Velmo::Tools::TimeManager::AddReasonForPause("test");
  // One paused frame passes before the walker's position is read, so the two seconds that follow
  // are compared with a position taken under the pause.
  world.StepFrame();
  const Vector3 walkerAt = At(walker);
  world.Step(2);
  EXPECT_EQ(At(walker).x, walkerAt.x);
  EXPECT_EQ(striker->HealthLeft(), striker->health);
  EXPECT_EQ(near->health, 100000);
  com::Velmo::Tools::TimeManager::RemoveReasonForPause("test");
  // The interrupted blow lands within this short step, so the pause suspended the strike and did
  // not cancel it.
  world.Step(0.3);
  EXPECT_LT(At(walker).x, walkerAt.x);
  EXPECT_EQ(striker->HealthLeft(), striker->health - 1);
  EXPECT_LT(near->health, 100000);
}

TEST_F(SoldierTest, ABrokenTuningNumberIsReportedAndTheSoldierKeepsItsDefault) {
  // The capture has to exist before Start, since the bad numbers are reported while the power is
  // being built.
  LogCapture log;
  Start({{"blows", 0}, {"speed", std::nanf("")}, {"damage", 40}});
  // A default-made soldier supplies the expected values, so the test holds even when the defaults
  // are retuned. The valid damage of 40 must still be applied beside the two rejected entries.
  const Soldier defaults;
  for (Soldier* s : power->soldiers) {
    EXPECT_EQ(s->health, defaults.health);
    EXPECT_EQ(s->speed, defaults.speed);
    EXPECT_EQ(s->damage, 40);
  }
  EXPECT_TRUE(log.AnyErrorContains("soldiers", "blows"));
  EXPECT_TRUE(log.AnyErrorContains("soldiers", "speed"));
}

}  // namespace
}  // namespace wktest
