/*
 * Puts real enemies through a running battle and checks what each rule does to their health,
 * place, direction and drops and to the castle. The fixture starts the battle first; a test then
 * makes its own kind of enemy, takes one from that kind's pool at a chosen spot and steps the
 * world before looking at the result. All enemies of a test share one castle, spawner and scene,
 * so loops over cases restore the castle's health or kill the enemy where a leftover would disturb
 * the next case. Timings count 90 frames to the second, so 0.2 s is 18 frames.
 */
#include "battle/enemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "battle/battle_fixture.h"
#include "battle/battle_prefabs.h"
#include "battle/exp_pickup.h"
#include "battle/sprite_fill_bar.h"
#include "battle/status_effect_system.h"
#include "content/talent_data.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"
#include "screens/effects/camera_shaker.h"
#include "screens/effects/color_change_system.h"
#include "screens/hud/damage_numbers_manager.h"
#include "skills/power_prefabs.h"
#include "skills/soldier.h"
#include "skills/soldiers_power.h"

namespace wktest {
namespace {

using platform::Vector3;
using ST = StatusEffectType;

// The castle walls span y 0..1.4 around x = 0 (SmallBattlefield); an enemy whose feet stand at
// 1.45 has them within its 0.1 melee reach without being inside them (where the castle pushes).
constexpr float kInReachY = 1.45f;

// A real battle with enemies of kinds made per test, each kind with its own pool of the real
// enemy prefab.
class EnemyTest : public BattleTest {
 protected:
  // The world has to be in the content before StartBattle, and the castle pointer can be taken
  // only after it. Clearing the passive multipliers lets the damage and gold tests start from
  // plain numbers and set just the bonus they are about.
  void SetUp() override {
    BattleTest::SetUp();
    content.AddWorld(1);
    StartBattle();
    castle = battle.playerCastle;
    castle->ClearPassiveStatMultipliers();
  }

  // A plain melee kind: health 1000, a hop every 0.45 s, no drops unless a test sets them.
  EnemyData& Kind(const std::function<void(EnemyData&)>& configure = {}) {
    // The count in the name keeps the kinds of one test apart. They are added after the battle has
    // started, so enemies come from the fixture's own pools, looked up by the kind's address, and
    // not from the spawner's.
    EnemyData& d = content.AddEnemy("kind" + std::to_string(content.enemies.size()));
    d.health = 1000;
    d.chanceOfExperience = 0;
    d.chanceOfGold = 0;
    d.chanceOfHeal = 0;
    // Runs last, so a test's settings win over the defaults above.
    if (configure) configure(d);
    return d;
  }
  // The direction is written after the enemy has left the pool, so it replaces any heading set
  // while spawning or left from an earlier life. Without the argument it is zero, which suits
  // tests of an enemy that should stay where it is put.
  Enemy* Spawn(const EnemyData& kind, Vector3 at, Vector3 direction = {}) {
    Enemy* e = SpawnPooled(kind, at);
    e->direction = direction;
    return e;
  }
  // Compares pointers without reading through them, so it can also be asked about an enemy that
  // has already been destroyed.
  bool Listed(Enemy* e) const {
    const auto& list = battle.enemyManager->enemies;
    return std::find(list.begin(), list.end(), e) != list.end();
  }
  // Counts over the whole scene, not per enemy: an exact count holds only if no earlier death in
  // the same test has left pickups of this type.
  static int ActivePickups(ExpPickup::Type type) {
    int n = 0;
    for (ExpPickup* p : platform::SceneManager::FindObjectsOfType<ExpPickup>())
      if (p->type == type) ++n;
    return n;
  }
  // The talents keep a pointer to the fixture's own record, so a second call changes the value in
  // place. A value of 0 unlocks no talent at all; any other value unlocks this one, so the bonus
  // is exactly one level's worth.
  void SetDamageTalent(float value) {
    damageTalent.talentEffect = TalentEffect::DamagePercent;
    damageTalent.valuePerLevel = value;
    talents->smallTalents = {&damageTalent};
    talents->SetSmallTalentsUnlocked(value != 0 ? 1 : 0);
  }
  // Steps `seconds` and tells whether the enemy's melee effect played in any frame of them.
  bool StepWatchingAttack(Enemy* e, double seconds) {
    // The effect is looked at after every frame and remembered, because it may start and finish
    // within the span and a single look at the end would miss it. Either side counts, as the
    // strike may play on the left or the right. 1.5 s makes 135 frames.
    bool attacked = false;
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 90)); ++i) {
      world.StepFrame();
      attacked = attacked || e->attackLeftParticles->isPlaying() || e->attackRightParticles->isPlaying();
    }
    return attacked;
  }

  // Borrowed from the battle and set in SetUp; the fixture does not own it.
  PlayerCastle* castle = nullptr;
  TalentData damageTalent;
};

// The damage with its bonus is rounded before a crit doubles it: 2 × 1.25 = 2.5 rounds to 2 and
// doubles to 4, while doubling first would give 5. Halves go to the even neighbour, so 2.5 deals
// 2, 3.5 deals 4 and 3 × 1.5 = 4.5 deals 4.
TEST_F(EnemyTest, TakeDamageRoundsHalvesToEvenAndDoublesCrits) {
  struct Case {
    float damage, damagePassive, talent;
    bool crit;
    int dealt;
  };
  // The case with 0.25 from both sources needs both to count: with one of them alone, 5 × 1.25 =
  // 6.25 would deal 6 instead of 8.
  const Case cases[] = {
      {10, 0, 0, false, 10},  {10, 0, 0, true, 20},        {2.5f, 0, 0, false, 2}, {3.5f, 0, 0, false, 4},
      {3, 0.5f, 0, false, 4}, {5, 0.25f, 0.25f, false, 8}, {2, 0, 0.25f, true, 4}, {1, 0.25f, 0, false, 1},
  };
  const EnemyData& kind = Kind();
  DamageNumbersManager* numbers = battle.gameManager->damageNumbersManager;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.damage << " passive " << c.damagePassive << " talent " << c.talent
                                    << (c.crit ? " crit" : ""));
    // Passive and talent are set anew in each round, zeros included, so no bonus carries over from
    // the case before.
    castle->SetPassiveStatMultiplier(Stat::Damage, c.damagePassive);
    // A crit chance of 1 + 0.05 always crits; -0.05 + 0.05 never does.
    castle->SetPassiveStatMultiplier(Stat::CritChance, c.crit ? 1.0f : -0.05f);
    SetDamageTalent(c.talent);
    Enemy* e = Spawn(kind, {3, 9});
    e->TakeDamage(c.damage, true, true);
    EXPECT_EQ(e->health, 1000 - c.dealt);
    // Must stop the test here when no number is shown, since back() on an empty list is undefined.
    // The newest text is the last one, which matters because numbers from earlier cases may still
    // be up.
    ASSERT_FALSE(numbers->ActiveTexts().empty());
    const DamageText& shown = *numbers->ActiveTexts().back();
    EXPECT_EQ(shown.text->text, std::to_string(c.dealt));
    EXPECT_EQ(shown.damage, c.dealt);
    EXPECT_EQ(shown.text->color(), c.crit ? platform::Color(1, 0.25f, 0.25f) : platform::Color(0.97f, 0.77f, 0.2f));
    EXPECT_LT((shown.worldPosition - e->midPoint->position()).magnitude(), 0.2f);
    EXPECT_TRUE(e->healthBar->activeSelf());
    EXPECT_FLOAT_EQ(e->healthBarFill->fillAmount(), (1000.0f - static_cast<float>(c.dealt)) / 1000.0f);
    // Sends the enemy back to the pool. The next case spawns the same kind and counts from 1000
    // again, so this also relies on health being refilled when an enemy is taken out.
    e->Die();
  }
}

TEST_F(EnemyTest, NoCritWhenTheHitCannotCrit) {
  // With the base 0.05 the chance is above 1, so a hit allowed to crit would deal 20. The false in
  // the second argument has to override that.
  castle->SetPassiveStatMultiplier(Stat::CritChance, 1);
  Enemy* e = Spawn(Kind(), {3, 9});
  e->TakeDamage(10, false, true);
  EXPECT_EQ(e->health, 990);
}

TEST_F(EnemyTest, HitFlashIsASolidRedTintForAMomentButNotSolidOnABoss) {
  for (bool boss : {false, true}) {
    SCOPED_TRACE(boss ? "boss" : "common");
    Enemy* e = Spawn(Kind([boss](EnemyData& d) { d.isBoss = boss; }), {3, 9});
    e->TakeDamage(1, false, true);
    ASSERT_EQ(e->colorChangeSystem()->colorChanges.size(), 1u);
    EXPECT_EQ(e->spriteRenderer->color, platform::Color::red());
    EXPECT_EQ(e->spriteRenderer->material, boss ? platform::Material::Default : platform::Material::SolidColor);
    // Long enough for the flash to run out, so the list is empty before the next hit. That hit
    // passes false as its third argument and must add no tint; a flash still running would hide
    // the difference.
    world.Step(0.12);
    EXPECT_TRUE(e->colorChangeSystem()->colorChanges.empty());
    e->TakeDamage(1, false, false);
    EXPECT_TRUE(e->colorChangeSystem()->colorChanges.empty());
  }
}

// Poison entries add up, burns take the largest; burns flash, poison does not.
TEST_F(EnemyTest, StatusDamageTicksEveryFifthOfASecond) {
  struct Case {
    ST type;
    float a, b;
    int perTick;
    bool flashes;
  };
  // Two entries of 3 and 4 tell the two rules apart: poison ticks for 3 + 4 = 7, burn for the
  // larger, 4. Speed 0 keeps the enemy from wandering off to the castle during the wait.
  for (const Case& c : {Case{ST::Poison, 3, 4, 7, false}, Case{ST::Burn, 3, 4, 4, true}}) {
    SCOPED_TRACE(StatusEffectTypeName(c.type));
    Enemy* e = Spawn(Kind([](EnemyData& d) { d.speed = 0; }), {3, 9});
    e->AddStatusEffect(c.type, 10, c.a);
    e->AddStatusEffect(c.type, 10, c.b);
    int frames = 0;
    // Counts frames up to the first loss of health. The cap of 40 is over twice the expected 18,
    // so an effect that never ticks fails the checks below instead of hanging the test.
    while (e->health == 1000 && frames < 40) {
      world.StepFrame();
      ++frames;
    }
    EXPECT_NEAR(frames, 18, 1);  // 0.2 s
    EXPECT_EQ(e->health, 1000 - c.perTick);
    EXPECT_EQ(e->colorChangeSystem()->colorChanges.empty(), !c.flashes);
    world.Step(0.22);  // the next wait starts on the tick's frame: allow it one frame more
    EXPECT_EQ(e->health, 1000 - 2 * c.perTick);
  }
}

TEST_F(EnemyTest, HealthNeverShowsBelowZeroAndDeathReturnsToThePool) {
  const EnemyData& kind = Kind([](EnemyData& d) { d.health = 10; });
  Enemy* e = Spawn(kind, {3, 9});
  ASSERT_TRUE(Listed(e));
  // 25 against 10 health would leave -15; both the stored health and the bar have to stop at 0.
  // Everything after this is checked without stepping a frame, so death, leaving the spawner's
  // list and the return to the pool all happen inside the call.
  e->TakeDamage(25, false, true);
  EXPECT_EQ(e->health, 0);
  EXPECT_FLOAT_EQ(e->healthBarFill->fillAmount(), 0);
  EXPECT_FALSE(e->alive);
  EXPECT_TRUE(e->inPool);
  EXPECT_FALSE(e->gameObject()->activeSelf());
  EXPECT_FALSE(Listed(e));
}

// Put back by the spawner (a spawn with nowhere to stand) rather than killed: not alive, and a
// later Die neither drops nor releases again.
TEST_F(EnemyTest, AnEnemyPutBackInItsPoolIsNotAliveAndCannotDieAgain) {
  const EnemyData& kind = Kind([](EnemyData& d) { d.chanceOfExperience = 1; });
  Enemy* e = Spawn(kind, {3, 9});
  LogCapture log;
  // Goes round Die and hands the enemy straight to its pool. Experience is certain to drop for
  // this kind, so a Die that still did its work would leave a pickup behind.
  e->objectPool->Release(e);
  EXPECT_FALSE(e->alive);
  e->Die();
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(platform::SceneManager::FindObjectsOfType<ExpPickup>(true).empty());
}

// A hit and a poison tick in the frame of death: one death, one drop, one release.
TEST_F(EnemyTest, ASecondDeathInTheSameFrameDoesNothing) {
  const EnemyData& kind = Kind([](EnemyData& d) {
    d.health = 10;
    d.chanceOfExperience = 1;
  });
  Enemy* e = Spawn(kind, {3, 9});
  LogCapture log;
  // This first hit kills. The two calls after it reach an enemy that is already back in its pool:
  // one inactive entry, one pickup and an empty error log show that neither ran the death a second
  // time.
  e->TakeDamage(50, false, true);
  e->TakeDamage(5, false, false);
  e->Die();
  EXPECT_EQ(ActivePickups(ExpPickup::Type::Experience), 1);
  EXPECT_EQ(enemyPools[&kind]->CountInactive(), 1);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u) << testing::PrintToString(log.Errors());
  EXPECT_EQ(e->health, 0);
}

TEST_F(EnemyTest, DropsFollowTheirChancesAndTheGoldPassive) {
  // The amount is the number of attempts and the chance applies to each: experience gives 3 of 3,
  // gold 2 of 2 once the passive lifts 0.5 to 1. Heal has attempts but no chance, so none may
  // appear.
  const EnemyData& kind = Kind([](EnemyData& d) {
    d.health = 1;
    d.chanceOfExperience = 1;
    d.amountOfExperience = 3;
    d.chanceOfGold = 0.5f;
    d.amountOfGold = 2;
    d.chanceOfHeal = 0;
    d.amountOfHeal = 4;
  });
  castle->SetPassiveStatMultiplier(Stat::GoldGain, 1);  // 0.5 × (1 + 1): every gold attempt drops
  Enemy* e = Spawn(kind, {2, 9});
  e->TakeDamage(5, false, true);
  EXPECT_EQ(ActivePickups(ExpPickup::Type::Experience), 3);
  EXPECT_EQ(ActivePickups(ExpPickup::Type::Gold), 2);
  EXPECT_EQ(ActivePickups(ExpPickup::Type::Health), 0);
  for (ExpPickup* p : platform::SceneManager::FindObjectsOfType<ExpPickup>()) {
    // Pickups are scattered by up to 0.1 on each axis around the place of death; the extra 0.0001
    // is room for float error.
    EXPECT_NEAR(p->transform()->position().x, 2, 0.1001f);
    EXPECT_NEAR(p->transform()->position().y, 9, 0.1001f);
  }
}

TEST_F(EnemyTest, KnockbackSparesBossesAndImmobilesAndHalvesOnElites) {
  struct Case {
    const char* name;
    bool boss, immobile, elite;
    float force;
    bool ignoreElites;
    float moved;
  };
  // An elite takes half the push, 1 becoming 0.5, but a weak one is dropped altogether: half of
  // 0.01 would still show as 0.005, well above the 0.0001 tolerance. With ignoreElites set the
  // elite moves the full 1, like a common enemy.
  const Case cases[] = {
      {"common", false, false, false, 1, false, 1},     {"boss", true, false, false, 1, false, 0},
      {"immobile", false, true, false, 1, false, 0},    {"elite weak push", false, false, true, 0.01f, false, 0},
      {"elite", false, false, true, 1, false, 0.5f},    {"elite ignored", false, false, true, 1, true, 1},
      {"zero force", false, false, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EnemyData& kind = Kind([&c](EnemyData& d) {
      d.isBoss = c.boss;
      d.immobile = c.immobile;
      d.isElite = c.elite;
      // Without walking, any change of place comes from the push alone.
      d.speed = 0;
    });
    Enemy* e = Spawn(kind, {2, 8});
    world.StepFrame();
    const Vector3 before = e->transform()->position();
    e->Knockback({0, 1, 0}, c.force, c.ignoreElites);
    world.Step(0.2);
    EXPECT_NEAR(e->transform()->position().y - before.y, c.moved, 1e-4f);
    EXPECT_NEAR(e->transform()->position().x, before.x, 1e-4f);
  }
}

// The direction is kept hop after hop unless the enemy was pushed back by more than 0.1.
TEST_F(EnemyTest, ReaimsOnlyAfterBeingPushedBack) {
  struct Case {
    const char* name;
    Vector3 push;
    bool reaims;
  };
  for (const Case& c : {Case{"pushed back", {0, 0.5f, 0}, true}, Case{"small sideways push", {0.05f, 0, 0}, false}}) {
    SCOPED_TRACE(c.name);
    // The shorter interval makes sure that another hop starts within the 0.5 s stepped below; a
    // new aim is taken at the start of a hop, not at the moment of the push.
    const EnemyData& kind = Kind([](EnemyData& d) { d.intervalBetweeenSteps = 0.3f; });
    Enemy* e = Spawn(kind, {3, 8}, {0, -1, 0});
    world.Step(0.05);  // the first hop is under way
    EXPECT_EQ(e->direction, Vector3(0, -1, 0));
    // The push comes while the first hop is under way, so the enemy ends that hop away from where
    // it was heading. 0.5 upwards is past the 0.1 limit; 0.05 sideways is not.
    e->Knockback(c.push, 1, false);
    world.Step(0.5);  // the next hop has started
    if (c.reaims) {
      // Seen from about (3, 8), the castle lies down and to the left, which gives an x near -0.35
      // where the old direction had 0. The tolerance of 0.05 is there because the enemy has moved
      // on since it aimed.
      const Vector3 expected = (castle->transform()->position() - e->transform()->position()).normalized();
      EXPECT_LT(e->direction.x, -0.3f);
      EXPECT_NEAR(e->direction.magnitude(), 1, 1e-4f);
      EXPECT_NEAR(e->direction.x, expected.x, 0.05f);
    } else {
      EXPECT_EQ(e->direction, Vector3(0, -1, 0));
    }
  }
}

TEST_F(EnemyTest, MovementStopsOnlyForStatusesThatStopMoving) {
  struct Case {
    ST status;
    bool moves;
  };
  // Slow is given a strength of 1, which leaves Speed() at its full 1, so it belongs with the
  // statuses that let the enemy move. All effects last 30 s, far beyond the 1.5 s watched.
  for (const Case& c : {Case{ST::None, true}, Case{ST::Stun, false}, Case{ST::Root, false}, Case{ST::Freeze, false},
                        Case{ST::Blind, true}, Case{ST::Slow, true}}) {
    SCOPED_TRACE(StatusEffectTypeName(c.status));
    Enemy* e = Spawn(Kind(), {0, 5}, {0, -1, 0});
    if (c.status != ST::None) e->AddStatusEffect(c.status, 30, 1);
    EXPECT_FLOAT_EQ(e->Speed(), c.moves ? 1.0f : 0.0f);
    world.Step(1.5);
    const float y = e->transform()->position().y;
    if (c.moves)
      EXPECT_LT(y, 4.7f);
    else
      EXPECT_FLOAT_EQ(y, 5);
    e->Die();
  }
}

TEST_F(EnemyTest, AttacksOnlyWhenTheStatusAllowsIt) {
  struct Case {
    ST status;
    bool attacks;
  };
  // Root is the case to note: it holds the feet but not the weapon, so a rooted enemy within reach
  // still strikes. Blind and Silence are the reverse, stopping the strike without being a stun.
  for (const Case& c : {Case{ST::None, true}, Case{ST::Stun, false}, Case{ST::Root, true}, Case{ST::Freeze, false},
                        Case{ST::Blind, false}, Case{ST::Silence, false}}) {
    SCOPED_TRACE(StatusEffectTypeName(c.status));
    // Each case starts from a full count, so a drop below 1000 can only come from this case's
    // enemy.
    castle->health = 1000;
    Enemy* e = Spawn(Kind([](EnemyData& d) { d.damage = 5; }), {0.5f, kInReachY});
    if (c.status != ST::None) e->AddStatusEffect(c.status, 30, 1);
    EXPECT_EQ(StepWatchingAttack(e, 1.5), c.attacks);
    EXPECT_EQ(castle->health < 1000, c.attacks) << castle->health;
    EXPECT_FLOAT_EQ(e->transform()->position().y, kInReachY);  // attacking, not walking
    e->Die();
  }
}

// A blinded enemy walks up to the walls and stands there; it never strikes.
TEST_F(EnemyTest, BlindedEnemyWalksToTheWallsButNeverAttacks) {
  // From 2.4 the walls' top at 1.4 is a full unit away, so the enemy has to walk before it could
  // strike. Three seconds at speed 2 leave ample time to arrive and then to stand in reach without
  // attacking.
  Enemy* e = Spawn(Kind([](EnemyData& d) { d.speed = 2; }), {0.5f, 2.4f}, {0, -1, 0});
  e->AddStatusEffect(ST::Blind, 30, 1);
  EXPECT_FALSE(StepWatchingAttack(e, 3));
  EXPECT_LT(e->transform()->position().y, 1.5f);
  EXPECT_EQ(castle->health, 1000);
}

// The melee blow lands when the lunge ends, and only within 2 units of the castle's height.
TEST_F(EnemyTest, MeleeBlowMissesWhenTheLungeEndsTooFarAway) {
  struct Case {
    float heightAtLungeEnd;
    bool hits;
  };
  // The castle's height is 0.6, so the lunge ends at 2.5 in the first case and 2.7 in the second,
  // just either side of the limit of 2.
  for (const Case& c : {Case{0.6f + 1.9f, true}, Case{0.6f + 2.1f, false}}) {
    SCOPED_TRACE(c.heightAtLungeEnd);
    castle->health = 1000;
    // The long cooldown allows a single attack in the time watched, so a second blow cannot turn
    // the miss into a hit.
    Enemy* e = Spawn(Kind([](EnemyData& d) { d.attackCooldown = 10; }), {0.5f, kInReachY});
    int frames = 0;
    while (!e->attackRightParticles->isPlaying() && !e->attackLeftParticles->isPlaying() && frames < 30) {
      world.StepFrame();
      ++frames;
    }
    ASSERT_LT(frames, 30) << "the attack never started";
    EXPECT_EQ(castle->health, 1000);  // not before the lunge ends
    // Moved after the attack has begun but before its blow: whether it lands depends on where the
    // enemy is at the end of the lunge, not on where it started.
    e->transform()->SetPosition({0.5f, c.heightAtLungeEnd, 0});
    world.Step(0.3);
    EXPECT_EQ(castle->health < 1000, c.hits) << castle->health;
    e->Die();
  }
}

// A hop that starts while the lunge still runs (a quick attacker pushed out of reach) lets the
// blow land first.
TEST_F(EnemyTest, LungeCutShortByAHopStillLands) {
  castle->health = 1000;
  // The tiny cooldown lets the next action begin before the lunge is over, and speed 0 means that
  // the hop does not carry the enemy anywhere.
  Enemy* e = Spawn(Kind([](EnemyData& d) {
                     d.attackCooldown = 0.05f;
                     d.speed = 0;
                   }),
                   {0.5f, kInReachY});
  int frames = 0;
  while (!e->attackRightParticles->isPlaying() && !e->attackLeftParticles->isPlaying() && frames < 30) {
    world.StepFrame();
    ++frames;
  }
  ASSERT_LT(frames, 30) << "the attack never started";
  // At 2.0 the enemy is 0.6 above the walls, so it hops instead of striking again, and 1.4 from
  // the castle's height, so the running blow may still land. The result of 999 means exactly one
  // blow: neither lost nor dealt twice.
  e->transform()->SetPosition({0.5f, 2.0f, 0});  // out of reach, within 2 of the castle's height
  world.Step(0.5);
  EXPECT_FLOAT_EQ(castle->health, 999);
}

TEST_F(EnemyTest, RangedEnemyThrowsItsProjectileFromAfar) {
  const EnemyData& kind = Kind([](EnemyData& d) {
    d.ranged = true;
    d.range = 3;
    d.damage = 7;
  });
  Enemy* e = Spawn(kind, {1, 4});  // the walls' top (1.4) within 3
  ASSERT_NE(e->projectile, nullptr);
  EXPECT_FALSE(e->projectile->activeSelf());
  // The projectile is created with the enemy and kept hidden. It shows while in flight and is
  // hidden again on landing, when the 7 damage arrives: 1000 - 7 = 993. The enemy keeps its height
  // throughout, because it is in range already and has no need to walk.
  world.Step(0.1);
  EXPECT_TRUE(e->projectile->activeSelf());
  world.Step(0.4);
  EXPECT_FALSE(e->projectile->activeSelf());
  EXPECT_FLOAT_EQ(castle->health, 993);
  EXPECT_FLOAT_EQ(e->transform()->position().y, 4);
}

// A thrower faster than its own projectile's flight: each throw still lands.
TEST_F(EnemyTest, RangedThrowsStillInFlightLandWhenTheNextLeaves) {
  const EnemyData& kind = Kind([](EnemyData& d) {
    d.ranged = true;
    d.range = 3;
    d.damage = 7;
    d.attackCooldown = 0.1f;  // a throw every ~0.17 s, each flying 0.3 s
  });
  const float before = castle->health;
  Spawn(kind, {1, 4});
  world.Step(1.0);
  // Turns lost health into a number of hits. Throws that leave in the first 0.7 s have time to
  // land, about four or five at 0.17 s apart, so at least 4 are asked for. A whole number shows
  // that each hit dealt its full 7.
  const float landed = (before - castle->health) / 7;
  EXPECT_GE(landed, 4) << castle->health;
  EXPECT_FLOAT_EQ(landed, std::round(landed));
}

TEST_F(EnemyTest, FacesTheCastleByMirroringTheBody) {
  // The castle stands at x = 0, so the enemy on the right has to look left and is the one
  // mirrored.
  Enemy* right = Spawn(Kind(), {3, 8});
  Enemy* left = Spawn(Kind(), {-3, 8});
  world.StepFrames(2);
  EXPECT_TRUE(right->spriteRenderer->flipX);
  EXPECT_FALSE(left->spriteRenderer->flipX);
}

TEST_F(EnemyTest, SetExpMultiplierFoldsTheChanceIntoTheAmount) {
  struct Case {
    float chance;
    int amount;
    float multiplier;
    int newAmount;
  };
  // The new amount is chance × amount × multiplier, with halves going to the even number: 0.5 × 3
  // × 2 = 3, 3 × 1.5 = 4.5 gives 4, 0.25 × 2 × 3 = 1.5 gives 2, and 2.5 gives 2. The chance then
  // becomes 1, as it is already part of the amount.
  for (const Case& c : {Case{0.5f, 3, 2, 3}, Case{1, 3, 1.5f, 4}, Case{0.25f, 2, 3, 2}, Case{1, 1, 2.5f, 2}}) {
    SCOPED_TRACE(testing::Message() << c.chance << " " << c.amount << " ×" << c.multiplier);
    Enemy* e = Spawn(Kind([&c](EnemyData& d) {
                       d.chanceOfExperience = c.chance;
                       d.amountOfExperience = c.amount;
                     }),
                     {3, 9});
    e->SetExpMultiplier(c.multiplier);
    EXPECT_FLOAT_EQ(e->chanceOfExperience, 1);
    EXPECT_EQ(e->amountOfExperience, c.newAmount);
  }
}

TEST_F(EnemyTest, TakenAgainFromThePoolStartsClean) {
  const EnemyData& kind = Kind([](EnemyData& d) {
    d.health = 50;
    EnemyStatusVisualData freeze;
    freeze.type = ST::Freeze;
    freeze.color = platform::Color(0.4f, 0.7f, 1);
    freeze.solidColor = true;
    freeze.colorPriority = 3;
    d.statusVisuals = {freeze};
  });
  Enemy* e = Spawn(kind, {3, 9});
  EXPECT_EQ(battle.enemyManager->enemies.back(), e);
  // Leaves as much behind as possible before the death: a changed maximum, a status with its own
  // tint, a hit flash and a visible health bar. Of these only the maximum may survive the trip
  // through the pool.
  e->ReassignHealth(40);
  e->AddStatusEffect(ST::Freeze, 30, 1);
  e->TakeDamage(10, false, true);
  ASSERT_FALSE(e->colorChangeSystem()->colorChanges.empty());
  e->Die();
  EXPECT_FALSE(Listed(e));

  Enemy* again = Spawn(kind, {3, 9});
  // Fails unless the pool hands out the same object; the checks below would prove nothing on a
  // fresh enemy.
  ASSERT_EQ(again, e);
  EXPECT_TRUE(e->alive);
  EXPECT_TRUE(Listed(e));
  EXPECT_TRUE(e->status()->statusEffects.empty());
  EXPECT_TRUE(e->colorChangeSystem()->colorChanges.empty());
  EXPECT_EQ(e->health, 40);  // the reassigned maximum stays on the pooled enemy
  EXPECT_FALSE(e->healthBar->activeSelf());
  EXPECT_EQ(e->spriteRenderer->color, platform::Color::white());
}

TEST_F(EnemyTest, BossRegistersAsTheSpawnersBossAndShakesTheGroundAsItWalks) {
  const EnemyData& kind = Kind([](EnemyData& d) {
    d.isBoss = true;
    d.boomClip = ClipRef{"boss_step"};
  });
  Enemy* boss = Spawn(kind, {0, 9}, {0, -1, 0});
  EXPECT_EQ(battle.enemyManager->boss, boss);
  CameraShaker* shaker = CameraShaker::Instance();
  ASSERT_NE(shaker, nullptr);
  ASSERT_FALSE(shaker->IsShaking());
  // Forgets sounds requested before the walk, so the step sound found below was made by the hop.
  platform::Audio::Recorder().Clear();
  world.Step(0.3);  // one hop
  EXPECT_TRUE(shaker->IsShaking());
  EXPECT_EQ(shaker->CurrentShake().duration, 0.5f);
  EXPECT_EQ(shaker->CurrentShake().magnitude, 0.4f);
  EXPECT_FALSE(shaker->CurrentShake().ignoreTimeScale);
  EXPECT_NE(shaker->transform()->localPosition(), shaker->startPosition);
  EXPECT_TRUE(boss->stepParticles->isPlaying());
  const auto& played = platform::Audio::Recorder().requests;
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const auto& r) { return r.clipName == "boss_step"; }));
}

// A pool that keeps no spare destroys a released boss: the spawner must not keep pointing at it.
TEST_F(EnemyTest, FreedBossLeavesTheSpawnersBossSlot) {
  // A pool of the test's own, since the limit of 0 must be in place before the boss is released.
  // Get alone is enough to register the boss with the spawner.
  EnemyPool pool;
  pool.maxPoolSize = 0;
  pool.pooledObjectPrefab = battle::EnemyPrefab(Kind([](EnemyData& d) { d.isBoss = true; }));
  Enemy* boss = pool.Get();
  ASSERT_EQ(battle.enemyManager->boss, boss);
  pool.Release(boss);  // full pool: released, then destroyed at the end of the frame
  world.StepFrame();
  EXPECT_EQ(battle.enemyManager->boss, nullptr);
  EXPECT_FALSE(Listed(boss));
}

TEST_F(EnemyTest, BossDeathExplodesSoundsAndDecidesTheBattle) {
  const EnemyData& kind = Kind([](EnemyData& d) {
    d.isBoss = true;
    d.speed = 0;
    d.deathClip = ClipRef{"boss_death"};
    d.deathEffectSprite = SpriteRef{"battle/boss_explosion"};
  });
  Enemy* boss = Spawn(kind, {1, 8});
  platform::Audio::Recorder().Clear();
  // Far more than the boss's 1000 health. The battle's decision, the sound and the explosion are
  // all checked before any frame is stepped, so they have to happen within this call; the
  // explosion then removes itself within 0.7 s.
  boss->TakeDamage(5000, false, true);
  EXPECT_TRUE(battle.gameManager->gameTechnicallyOver);
  const auto& played = platform::Audio::Recorder().requests;
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const auto& r) { return r.clipName == "boss_death"; }));
  platform::GameObject* effect = platform::SceneManager::Find("DeathEffect");
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(effect->transform()->position().x, 1, 1e-5f);
  world.Step(0.7);
  EXPECT_EQ(platform::SceneManager::Find("DeathEffect"), nullptr);
}

TEST_F(EnemyTest, ImmobileEnemyTakesItsPlaceInsideTheScreenAfterSpawning) {
  const EnemyData& kind = Kind([](EnemyData& d) {
    d.immobile = true;
    // Set on purpose: being immobile has to override the kind's speed and bring it down to 0.
    d.speed = 3;
  });
  Enemy* e = Spawn(kind, {-20, 12});
  EXPECT_FLOAT_EQ(e->speed, 0);
  // The enemy waits at its spawn point for more than 1.2 s. By 1.4 s it has been placed inside the
  // screen and is still growing, and by 1.8 s it has its full size.
  world.Step(1.2);
  EXPECT_FLOAT_EQ(e->transform()->position().x, -20);
  world.Step(0.2);
  const Vector3 p = e->transform()->position();
  // The camera shows x -4.5..4.5: 0.8 in from the left edge, then up to 0.5 either way.
  EXPECT_GE(p.x, -3.7f - 0.5f - 1e-3f);
  // The bounds are slightly wider than the reachable range of -4.2 to -3.2. The height changes as
  // well, from 12 at the spawn to just above the walls' top at 1.4.
  EXPECT_LE(p.x, -3.6f + 0.5f + 1e-3f);
  EXPECT_GE(p.y, 1.43f);
  EXPECT_LE(p.y, 1.53f + 1e-5f);
  EXPECT_LT(e->transform()->localScale().x, 1);
  world.Step(0.4);
  EXPECT_FLOAT_EQ(e->transform()->localScale().x, 1);
  EXPECT_TRUE(e->IsInCamera());
}

TEST_F(EnemyTest, IsInCameraOnlyStrictlyInsideTheView) {
  Enemy* e = Spawn(Kind([](EnemyData& d) { d.speed = 0; }), {0, 6.5f});
  struct Case {
    Vector3 at;
    bool inside;
  };
  // The view reaches 4.5 to each side, so 4.4 is inside and 4.6 is not. A height of -1.5 lies on
  // the lower edge itself, and the edge counts as outside.
  for (const Case& c : {Case{{0, 6.5f}, true}, Case{{4.4f, 14.4f}, true}, Case{{4.6f, 6.5f}, false},
                        Case{{0, -1.5f}, false}, Case{{-6, 6.5f}, false}}) {
    e->transform()->SetPosition(c.at);
    EXPECT_EQ(e->IsInCamera(), c.inside) << c.at.x << ", " << c.at.y;
  }
}

TEST_F(EnemyTest, SoldierStandingJustBelowHoldsTheEnemyBack) {
  // This fixture's battle has no power records: build the soldier power from one the way the battle
  // does. Its soldiers stand still (speed 0) and do not push the enemy when it comes in reach.
  AddPower("soldiers").parameters = {{"speed", 0}, {"knockbackForce", 0}};
  platform::GameObject* hud = platform::SceneManager::Find("BattleHUD");
  ASSERT_NE(hud, nullptr);
  platform::GameObject* powers = platform::GameObject::Create("Powers");
  // The powers are put together under an inactive object and switched on only when the build is
  // complete.
  powers->SetActive(false);
  SoldiersPower* power = skills::BuildPowers(hud->transform(), powers, ContentDatabase::Instance()).soldiers;
  ASSERT_NE(power, nullptr);
  powers->SetActive(true);
  // Order matters: the power has to be idle for the button to take effect, and the button has to
  // be pressed before the squad can be dropped.
  power->ForceChangeState(ActivePower::State::Idle);
  power->ButtonPressed();
  // The squad of three stands at x -0.15, 0.2 and 0.55: the first two are in line with the enemy.
  ASSERT_TRUE(power->DropAt({0.2f, 4.7f, 0}));
  Enemy* e = Spawn(Kind(), {0, 5}, {0, -1, 0});
  world.Step(1.5);
  EXPECT_FLOAT_EQ(e->transform()->position().y, 5);
  // Ends the soldiers' stay. The enemy walking on afterwards proves that they were what held it,
  // not a missing direction or speed.
  power->ForceChangeState(ActivePower::State::Cooldown);
  world.Step(0.6);
  EXPECT_LT(e->transform()->position().y, 5);
}

TEST_F(EnemyTest, NukeKillsACommonEnemyAndHalvesABossEvenWhilePaused) {
  Enemy* common = Spawn(Kind([](EnemyData& d) { d.speed = 0; }), {2, 9});
  Enemy* boss = Spawn(Kind([](EnemyData& d) {
                        d.speed = 0;
                        d.isBoss = true;
                      }),
                      {-2, 9});
  // The pause stays on to the end of the test, so the nuke has to run its course while game time
  // stands still.
  com::Velmo::Tools::TimeManager::AddReasonForPause("NukePower");
  world.StepFrame();
  common->NukeAnimation();
  boss->NukeAnimation();
  EXPECT_TRUE(common->nukeShadow->enabled());
  // The kill is delayed, not immediate: at 0.4 s the enemy still lives, and by 0.65 s it is dead.
  // The boss loses half of its 1000 health in the same time and survives.
  world.Step(0.4);
  EXPECT_TRUE(common->alive);
  world.Step(0.25);
  EXPECT_FALSE(common->alive);
  EXPECT_EQ(boss->health, 500);
  EXPECT_TRUE(boss->alive);
}

}  // namespace
}  // namespace wktest
