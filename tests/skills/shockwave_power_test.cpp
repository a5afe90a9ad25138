#include "skills/shockwave_power.h"

#include <gtest/gtest.h>

#include "content/active_power_data.h"
#include "content/status_effect_type.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "skills/power_fixture.h"

namespace wktest {
namespace {

using platform::Vector3;
using State = ActivePower::State;

// The castle stands at (0, 0.6) with an attack range of 10 (SmallBattlefield).
class ShockwaveTest : public PowerTest {
 protected:
  ShockwavePower& Shockwave() { return *battle.powers.shockwave; }
};

TEST_F(ShockwaveTest, TheRingHitsEachEnemyInRangeOnceWithDamagePushAndFreeze) {
  AddPower("shockwave", 1).parameters = {{"duration", 0.5f}};
  StartPowers();
  const EnemyData& kind = Kind();
  Enemy* above = Spawn(kind, {0, 3.6f, 0});  // 3 above the castle
  Enemy* aside = Spawn(kind, {4, 3.6f, 0});  // 5 away, along (0.8, 0.6)
  Enemy* beyond = Spawn(kind, {0, 11.5f, 0});
  Recharge(1);
  ASSERT_EQ(Shockwave().MyState(), State::Idle);
  Shockwave().LaunchPower();
  EXPECT_EQ(Shockwave().MyState(), State::Channeling);
  world.Step(0.6);

  EXPECT_EQ(above->health, 800);
  EXPECT_EQ(aside->health, 800);
  EXPECT_EQ(beyond->health, 1000);
  EXPECT_NEAR(above->transform()->position().y, 3.6f + 1.5f, 1e-3);
  EXPECT_NEAR(aside->transform()->position().x, 4 + 0.8f * 1.5f, 1e-3);
  EXPECT_NEAR(aside->transform()->position().y, 3.6f + 0.6f * 1.5f, 1e-3);
  EXPECT_TRUE(above->HasStatusEffect(StatusEffectType::Freeze));
  EXPECT_FALSE(beyond->HasStatusEffect(StatusEffectType::Freeze));
  EXPECT_EQ(Shockwave().MyState(), State::Cooldown);

  world.Step(2.2);  // 3 s of freeze from the hit
  EXPECT_TRUE(above->HasStatusEffect(StatusEffectType::Freeze));
  world.Step(0.5);
  EXPECT_FALSE(above->HasStatusEffect(StatusEffectType::Freeze));
}

// A revive during the recharge releases no shockwave: a launch then does nothing at all.
TEST_F(ShockwaveTest, ALaunchWhileRechargingDoesNothing) {
  AddPower("shockwave", 60);
  StartPowers();
  Enemy* e = Spawn(Kind(), {0, 3.6f, 0});
  world.Step(1);
  Shockwave().LaunchPower();
  world.Step(1);
  EXPECT_EQ(Shockwave().timesUsed, 0);
  EXPECT_EQ(Shockwave().MyState(), State::Cooldown);
  EXPECT_EQ(e->health, 1000);
}

TEST_F(ShockwaveTest, ItsDurationIsTheRingsLifetimeFromTheContentAndItsRadiusTheCastlesRange) {
  AddPower("shockwave", 60).parameters = {{"duration", 0.35f}};
  StartPowers();
  EXPECT_FLOAT_EQ(Shockwave().Duration(), 0.35f);
  EXPECT_FLOAT_EQ(Shockwave().Radius(), 10);
  // No button of its own: its stand-in stays out of sight.
  EXPECT_EQ(Shockwave().button->transform()->localScale(), Vector3::zero());
}

}  // namespace
}  // namespace wktest
