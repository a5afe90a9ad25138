/*
 * Runs the meteorite shower in a stepped battle and checks its size, what one landing does, and
 * how a whole shower passes into its recharge. A test adds the power record first and then calls
 * StartPowers, after which the meteorites exist as inactive objects. The landing tests skip the
 * launch and switch on one meteorite by hand at a chosen point, so the result does not depend on
 * where a shower would aim. The shower test goes through the button instead, once the first
 * recharge is over.
 */
#include "skills/meteorites_power.h"

#include <gtest/gtest.h>

#include "content/active_power_data.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "screens/effects/camera_shaker.h"
#include "skills/meteorite.h"
#include "skills/power_fixture.h"

namespace wktest {
namespace {

using platform::Vector3;
using State = ActivePower::State;

class MeteoritesTest : public PowerTest {
 protected:
  // The record comes back by reference so that a test can still adjust it, but it must do so
  // before StartPowers.
  ActivePowerData& AddShower(int count) {
    ActivePowerData& record = AddPower("meteorites", 1);
    record.parameters = {{"count", static_cast<float>(count)},
                         {"interval", 0.2f},
                         {"damage", 40},
                         {"radius", 1.2f},
                         {"knockbackForce", 0},
                         {"minHeight", 3},
                         {"maxHeight", 9}};
    record.assignTalent = true;  // and no talent bought: exactly `count`
    record.talent = TalentEffect::Meteorites;
    return record;
  }
  MeteoritesPower& Power() { return *battle.powers.meteorites; }
  // Counts active objects, so a meteorite that has landed and is still exploding counts too.
  int Falling() {
    int n = 0;
    for (const Meteorite* m : Power().meteorites) n += m->gameObject()->activeSelf();
    return n;
  }
};

struct CountCase {
  bool assignTalent;
  float talent;
  int meteorites;  // of a base count of 6
};

class MeteoritesPowerCountTest : public MeteoritesTest, public testing::WithParamInterface<CountCase> {};

TEST_P(MeteoritesPowerCountTest, TheShowerHasTheBaseCountPlusTheTalentsWholeValue) {
  const CountCase& c = GetParam();
  // Talents are given before StartPowers, as the list of meteorites is already complete right
  // after it.
  if (c.talent > 0) GiveTalents({{TalentEffect::Meteorites, c.talent}});
  ActivePowerData& record = AddShower(6);
  record.assignTalent = c.assignTalent;
  record.talent = TalentEffect::Meteorites;
  StartPowers();
  EXPECT_EQ(Power().meteoritesCount, c.meteorites);
  ASSERT_EQ(static_cast<int>(Power().meteorites.size()), c.meteorites);
  for (const Meteorite* m : Power().meteorites) {
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(m->transform()->parent(), Power().meteoritesParent);
  }
}

// A record that assigns no talent gets 6 + 1 = 7. A talent of 2.7 adds 2, giving 8: the fraction
// is dropped, not rounded.
INSTANTIATE_TEST_SUITE_P(Talents, MeteoritesPowerCountTest,
                         testing::Values(CountCase{false, 0, 7},  // no talent: a value of 1
                                         CountCase{true, 0, 6}, CountCase{true, 2, 8}, CountCase{true, 2.7f, 8}));

TEST_F(MeteoritesTest, AMeteoriteHitsTheEnemiesWithinItsRadiusOnLandingThenGoesAway) {
  AddShower(1);
  StartPowers();
  const EnemyData& kind = Kind();
  // About 0.71 from the landing point (1, 6), inside the radius of 1.2; the other enemy is 3 away.
  Enemy* near = Spawn(kind, {1.5f, 6.5f, 0});
  Enemy* far = Spawn(kind, {4, 6, 0});
  Meteorite* m = Power().meteorites.at(0);
  m->transform()->SetPosition({1, 6, 0});
  m->gameObject()->SetActive(true);
  EXPECT_FALSE(m->FinishedExploding());

  world.Step(0.9);  // still falling
  EXPECT_EQ(near->health, 1000);
  // The steps of 0.9 and 0.2 s bracket a fall of one second. The hit takes the record's damage:
  // 1000 - 40 = 960.
  world.Step(0.2);
  EXPECT_EQ(near->health, 960);
  EXPECT_EQ(far->health, 1000);
  CameraShaker* shaker = CameraShaker::Instance();
  ASSERT_TRUE(shaker && shaker->IsShaking());  // a short bump on game time
  EXPECT_EQ(shaker->CurrentShake().duration, 0.15f);
  EXPECT_EQ(shaker->CurrentShake().magnitude, 0.15f);
  EXPECT_FALSE(shaker->CurrentShake().ignoreTimeScale);
  EXPECT_FALSE(m->spriteParent->gameObject()->activeSelf());

  // Now 3.4 s after activation, and 3.7 s after the next step: the end falls between them, at 1 s
  // of fall plus 2.5 s of explosion.
  world.Step(2.3);
  EXPECT_TRUE(m->gameObject()->activeSelf());
  EXPECT_FALSE(m->FinishedExploding());
  world.Step(0.3);
  EXPECT_FALSE(m->gameObject()->activeSelf());
  EXPECT_TRUE(m->FinishedExploding());
  EXPECT_EQ(near->health, 960);  // one hit per landing
}

TEST_F(MeteoritesTest, ALandingPushesTheEnemiesAwayAsAGrenadeDoes) {
  AddShower(1).parameters["knockbackForce"] = 0.5f;
  StartPowers();
  const EnemyData& kind = Kind();
  Enemy* beside = Spawn(kind, {1.6f, 1.6f, 0});  // straight to the right: pushed right
  Enemy* below = Spawn(kind, {1, 1.45f, 0});     // pushed down it would leave the field: pushed up
  Meteorite* m = Power().meteorites.at(0);
  m->transform()->SetPosition({1, 1.6f, 0});
  m->gameObject()->SetActive(true);
  world.Step(1.6);
  EXPECT_GT(beside->transform()->position().x, 1.8f);
  EXPECT_NEAR(beside->transform()->position().y, 1.6f, 1e-3);
  EXPECT_GT(below->transform()->position().y, 1.6f);
}

TEST_F(MeteoritesTest, TheShowerFallsOverTheViewOneByOneAndRechargesOnceAllHaveExploded) {
  AddShower(3);
  StartPowers();
  Recharge(1);
  Power().button->Press();
  EXPECT_EQ(Power().MyState(), State::Channeling);
  EXPECT_EQ(Falling(), 1);
  // With an interval of 0.2 s they are sent at 0, 0.2 and 0.4 s, and the first has not finished by
  // 0.45 s.
  world.Step(0.45);
  EXPECT_EQ(Falling(), 3);
  const platform::Rect view = platform::Camera::main()->worldRect();
  for (const Meteorite* m : Power().meteorites) {
    const Vector3 at = m->transform()->position();
    EXPECT_GE(at.x, view.xMin());
    EXPECT_LE(at.x, view.xMax());
    EXPECT_GE(at.y, 3);
    EXPECT_LE(at.y, 9);
  }
  // The last one goes away 0.4 + 1 + 2.5 s after the first was sent.
  world.Step(3.3);
  // At 3.75 s the last one is still exploding. At 4.25 s its end at 3.9 s and one more check have
  // passed.
  EXPECT_EQ(Power().MyState(), State::Channeling);
  world.Step(0.5);  // and the next check every 0.25 s sees it
  EXPECT_EQ(Falling(), 0);
  EXPECT_EQ(Power().MyState(), State::Cooldown);
}

}  // namespace
}  // namespace wktest
