/*
 * Takes the soldier power through its whole cycle: ready, pressed, waiting for a drop, squad on
 * the field, recharging. Tests adjust the record and talents first, then call Start to build the
 * power, and Launch to bring it to Channeling, the state in which it accepts a drop. From there
 * DropAt or a pointer press fixes the place, and stepping the world lets the soldiers appear,
 * spread and fight.
 */
#include "skills/soldiers_power.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/battle_fixture.h"
#include "platform/app/input.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "skills/soldier.h"

namespace wktest {
namespace {

using platform::Vector3;
using State = ActivePower::State;

// A quiet battle with the soldier power built from its record, launched as the button launches it.
class SoldiersPowerTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    content.AddWorld(1);
    content.Plain().speed = 0;
    content.Plain().health = 100000;
  }
  // The power's record; with `talent`, the squad grows with the DeployArmy talent.
  ActivePowerData& Record(bool talent = false) {
    // AddPower hands back the record by reference, so a test can still set parameters on it, as
    // long as it does so before Start.
    ActivePowerData& record = AddPower("soldiers", 30);
    record.assignTalent = talent;
    record.talent = TalentEffect::DeployArmy;
    return record;
  }
  void Start() {
    StartQuietBattle();
    power = battle.powers.soldiers;
    ASSERT_NE(power, nullptr);
  }
  // Ready, then pressed: the power waits for the drop.
  void Launch() {
    // Forcing Idle skips the recharge that a new or spent power is in, so the press is accepted at
    // once.
    power->ForceChangeState(State::Idle);
    power->ButtonPressed();
    ASSERT_EQ(power->MyState(), State::Channeling);
  }
  static Vector3 At(const Soldier* s) { return s->transform()->position(); }
  int Shown() const {
    int n = 0;
    // Each activeSelf adds 1 or 0, which makes the sum a count of the soldiers on show.
    for (Soldier* s : power->soldiers) n += s->gameObject()->activeSelf();
    return n;
  }

  SoldiersPower* power = nullptr;
};

TEST_F(SoldiersPowerTest, ASquadOfTalentTwoIsFourSoldiersInARowOfOnePointFourOneByOne) {
  GiveTalents({{TalentEffect::DeployArmy, 2}});
  Record(true);
  Start();
  ASSERT_EQ(power->soldiers.size(), 4u);
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(power->GetSoldiers().empty());  // waiting soldiers neither crowd nor block
  Launch();
  ASSERT_TRUE(power->DropAt({1, 4, 0}));
  EXPECT_TRUE(power->SoldiersActive());
  // One frame brings out only the first soldier; the rest follow within the next half second.
  world.StepFrame();
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(power->GetSoldiers().size(), 1u);
  world.Step(0.5);
  ASSERT_EQ(Shown(), 4);
  // The row is centred on the drop at x = 1 and 1.4 wide, so it runs from 0.3 to 1.7 in steps of
  // 1.4 / 3: about 0.3, 0.767, 1.233 and 1.7.
  const float expected[] = {0.3f, 0.3f + 1.4f / 3, 0.3f + 2.8f / 3, 1.7f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(At(power->soldiers[i]).x, expected[i], 1e-5) << i;
    EXPECT_FLOAT_EQ(At(power->soldiers[i]).y, 4) << i;
  }
}

// Without the talent's spacing both soldiers land on the drop point; they then step apart to
// either side instead of standing on one spot.
TEST_F(SoldiersPowerTest, ASquadOfTalentZeroIsTwoSoldiersOnTheDropPointThatStepApart) {
  Record(true);
  Start();
  ASSERT_EQ(power->soldiers.size(), 2u);
  Launch();
  ASSERT_TRUE(power->DropAt({1, 4, 0}));
  // Long enough for both soldiers to appear, yet short enough that neither has left the drop
  // point.
  world.Step(0.15);
  ASSERT_EQ(Shown(), 2);
  Soldier* a = power->soldiers[0];
  Soldier* b = power->soldiers[1];
  EXPECT_EQ(At(a), Vector3(1, 4, 0));
  EXPECT_EQ(At(b), Vector3(1, 4, 0));
  world.Step(0.6);
  EXPECT_GE(Vector3::Distance(At(a), At(b)), 0.15f);
  // Equal steps to either side of x = 1 keep the sum at 2, so this catches one soldier doing all
  // the moving.
  EXPECT_NEAR(At(a).x + At(b).x, 2, 1e-5);
  EXPECT_FLOAT_EQ(At(a).y, 4);
  EXPECT_FLOAT_EQ(At(b).y, 4);
}

TEST_F(SoldiersPowerTest, ADropIsTakenOnceWhileChannelingAndNeverBelowTheLowestHeight) {
  Record();
  Start();
  EXPECT_FALSE(power->DropAt({0, 4, 0}));  // still recharging
  Launch();
  // The height of 1.2 is raised to 1.7 and the depth of 3 flattened to 0, while x is kept. The
  // second drop is refused and must leave that stored position alone.
  ASSERT_TRUE(power->DropAt({0.5f, 1.2f, 3}));
  EXPECT_FALSE(power->DropAt({2, 5, 0}));
  EXPECT_EQ(power->soldiersPosition, Vector3(0.5f, 1.7f, 0));
  world.Step(0.4);
  for (Soldier* s : power->soldiers) EXPECT_FLOAT_EQ(At(s).y, 1.7f);
}

TEST_F(SoldiersPowerTest, APressOnTheFieldDropsTheSquadUnderThePointer) {
  Record();
  Start();
  Launch();
  platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  // A known world point is projected to the screen and pressed there, so the power has to turn it
  // back into the same place; the tolerance of 0.001 covers the round trip.
  const Vector3 screen = camera->WorldToScreenPoint({0.8f, 5, 0});
  world.StepFrame();
  EXPECT_FALSE(power->Dropped());  // nothing pressed yet
  platform::Input::Push(platform::PointerEvent{platform::PointerEvent::Type::Down, {screen.x, screen.y}});
  world.StepFrame();
  ASSERT_TRUE(power->Dropped());
  EXPECT_NEAR(power->soldiersPosition.x, 0.8f, 1e-3);
  EXPECT_NEAR(power->soldiersPosition.y, 5, 1e-3);
  EXPECT_EQ(power->soldiersPosition.z, 0);
  // Pairs the press with its release, so the test does not end with the pointer held down.
  platform::Input::Push(platform::PointerEvent{platform::PointerEvent::Type::Up, {screen.x, screen.y}});
  world.StepFrame();
}

TEST_F(SoldiersPowerTest, ThePowerRechargesOnceEverySoldierHasSpentItsBlows) {
  Record().parameters = {{"blows", 2}, {"attackCooldown", 0.3f}, {"knockbackForce", 0}};
  Start();
  // The enemy stands on the drop point with far more health than four blows can take, so the
  // soldiers can spend their whole budget on it.
  SpawnEnemy(content.Plain(), {0, 4, 0});
  Launch();
  ASSERT_TRUE(power->DropAt({0, 4, 0}));
  bool recharged = false;
  for (int frame = 0; frame < 90 * 5 && !recharged; ++frame) {
    world.StepFrame();
    recharged = power->MyState() == State::Cooldown;
    if (!recharged) continue;
    // Checked in the very frame in which Cooldown is first seen: recharging must not begin while a
    // soldier still has a blow left.
    for (Soldier* s : power->soldiers) EXPECT_LE(s->HealthLeft(), 0);
  }
  ASSERT_TRUE(recharged);
  EXPECT_FALSE(power->SoldiersActive());

  // The next deployment starts every soldier with its full budget again.
  world.Step(0.5);
  Launch();
  ASSERT_TRUE(power->DropAt({0, 4, 0}));
  // By now both soldiers are out again but have not struck, so each must show the full 2 from the
  // record, not the spent count of the last round.
  world.Step(0.35);
  for (Soldier* s : power->soldiers) {
    EXPECT_TRUE(s->gameObject()->activeSelf());
    EXPECT_EQ(s->HealthLeft(), 2);
  }
}

}  // namespace
}  // namespace wktest
