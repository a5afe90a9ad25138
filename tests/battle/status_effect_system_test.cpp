/*
 * Checks status effects apart from any battle: what each type prevents, how several values of one
 * type combine, how long entries last and how their looks appear and go. Kind describes an enemy
 * with looks for freeze and poison, and Spawn builds one from it. The tests then add effects, step
 * the world and read the list of effects, the tints and the effect objects. The system must also
 * work on an object that isn't an enemy, which the test of the combining rules uses.
 */
#include "battle/status_effect_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>

#include "battle/battle_prefabs.h"
#include "battle/enemy.h"
#include "content/enemy_data.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "screens/effects/color_change_system.h"
#include "support/test_world.h"
#include "toolkit/velmo_object_pooler.h"

namespace wktest {
namespace {

using platform::Color;
using ST = StatusEffectType;

// Enemies built by the real prefab, taken from their own pools, on a field with no battle around
// them (no controller, no castle): they stand still and only their statuses run.
class StatusEffectTest : public WorldTest {
 protected:
  EnemyData& Kind(bool elite = false, bool boss = false) {
    EnemyData& d = kinds.emplace_back();
    d.enemyName = "dummy";
    d.isElite = elite;
    d.isBoss = boss;
    d.health = 1000;
    // Freeze has an effect sprite and a solid colour, poison only a tint, so the tests can tell
    // the two kinds of look apart.
    EnemyStatusVisualData freeze, poison;
    freeze.type = ST::Freeze;
    freeze.color = Color(0.4f, 0.7f, 1);
    freeze.solidColor = true;
    freeze.colorPriority = 3;
    freeze.effectSprite = SpriteRef{"effects/ice"};
    poison.type = ST::Poison;
    poison.color = Color(0.3f, 1, 0.3f);
    poison.colorPriority = 5;
    d.statusVisuals = {freeze, poison};
    return d;
  }
  Enemy* Spawn(const EnemyData& kind) {
    // A pool builds from one prefab and the prefab is made for one kind, so each call gets a pool
    // of its own. The fixture owns the pools and keeps them through the whole test.
    auto& pool = pools.emplace_back(std::make_unique<com::Velmo::Tools::VelmoObjectPooler<Enemy>>());
    pool->pooledObjectPrefab = battle::EnemyPrefab(kind);
    return pool->Get();
  }
  static bool Tinted(Enemy* e, const char* id) {
    const auto& changes = e->colorChangeSystem()->colorChanges;
    // The id of a tint is the name of the effect type that caused it, such as "Poison".
    return std::any_of(changes.begin(), changes.end(), [id](const auto& c) { return c.id == id; });
  }
  static platform::GameObject* Look(Enemy* e, ST type) {
    for (const Enemy::StatusVisual& v : e->statusVisuals)
      if (v.type == type) return v.gameObject;
    // Null means that the enemy has no look for this type.
    return nullptr;
  }

  // A deque, so that the reference returned by Kind stays valid when more kinds are added.
  std::deque<EnemyData> kinds;
  std::deque<std::unique_ptr<com::Velmo::Tools::VelmoObjectPooler<Enemy>>> pools;
};

TEST(StatusEffectTypeTable, OnlyTheListedTypesImpairMoveOrAttack) {
  const std::set<ST> impair{ST::Stun, ST::Slow,    ST::Root,  ST::Freeze, ST::Shock,
                            ST::Fear, ST::Silence, ST::Blind, ST::Sleep,  ST::Taunt};
  const std::set<ST> stopMoving{ST::Stun, ST::Root, ST::Freeze};
  const std::set<ST> stopAttacking{ST::Stun, ST::Freeze, ST::Fear, ST::Silence, ST::Blind};
  // The loop goes through the whole table, so a type left out of a set is expected to answer
  // false. Slow, for one, is an impairment but stops neither moving nor attacking.
  for (int i = 0; i < kStatusEffectTypeCount; ++i) {
    const ST t = static_cast<ST>(i);
    SCOPED_TRACE(StatusEffectTypeName(t));
    EXPECT_EQ(StatusEffect::IsImpairment(t), impair.count(t) == 1);
    EXPECT_EQ(StatusEffect::IsInmobilizing(t), stopMoving.count(t) == 1);
    EXPECT_EQ(StatusEffect::IncapacitatesAttack(t), stopAttacking.count(t) == 1);
  }
  // A number outside the table must answer false too.
  EXPECT_FALSE(StatusEffect::IsImpairment(static_cast<ST>(99)));
}

TEST_F(StatusEffectTest, ValuesOfOneTypeCombineByTheRuleAndIgnoreOtherTypes) {
  auto* s = platform::GameObject::Create("Bare")->AddComponent<StatusEffectSystem>();
  // Poison holds 2, 2 and 5, which gives sum 9, average 3 and maximum 5. The burn of 100 lies
  // between them and would spoil the results if types were mixed.
  s->AddStatusEffect(ST::Poison, 10, 2);
  s->AddStatusEffect(ST::Burn, 10, 100);
  s->AddStatusEffect(ST::Poison, 10, 2);
  s->AddStatusEffect(ST::Poison, 10, 5);
  struct Case {
    StatusBehaviour rule;
    float expected;
  };
  for (const Case& c :
       {Case{StatusBehaviour::Sum, 9}, Case{StatusBehaviour::Average, 3}, Case{StatusBehaviour::Max, 5},
        Case{StatusBehaviour::Min, 2}, Case{StatusBehaviour::First, 2}, Case{StatusBehaviour::Last, 5}}) {
    SCOPED_TRACE(static_cast<int>(c.rule));
    EXPECT_FLOAT_EQ(s->GetStatusEffectValue(ST::Poison, c.rule), c.expected);
  }
  std::set<float> drawn;
  for (int i = 0; i < 60; ++i) drawn.insert(s->GetStatusEffectValue(ST::Poison, StatusBehaviour::Random));
  // The sets must be equal: both poison values have to turn up in the 60 draws, and the 100 of the
  // burn must not.
  EXPECT_EQ(drawn, (std::set<float>{2, 5}));
  EXPECT_FLOAT_EQ(s->GetStatusEffectValue(ST::Burn, StatusBehaviour::Max), 100);
  EXPECT_FLOAT_EQ(s->GetStatusEffectValue(ST::Stun, StatusBehaviour::Sum), 0);  // absent: 0
}

TEST_F(StatusEffectTest, RemoveStatusEffectRemovesEveryEntryOfTheTypeAndItsLook) {
  Enemy* e = Spawn(Kind());
  StatusEffectSystem* s = e->status();
  s->AddStatusEffect(ST::Poison, 10, 2);
  // The freeze lies between the two poisons, so the removal has to pass over an entry it keeps and
  // go on to the last one.
  s->AddStatusEffect(ST::Freeze, 10, 1);
  s->AddStatusEffect(ST::Poison, 10, 3);
  ASSERT_TRUE(Tinted(e, "Poison"));
  s->RemoveStatusEffect(ST::Poison);
  EXPECT_FALSE(s->HasStatusEffect(ST::Poison));
  EXPECT_FALSE(Tinted(e, "Poison"));
  EXPECT_TRUE(s->HasStatusEffect(ST::Freeze));
  EXPECT_TRUE(Tinted(e, "Freeze"));
  EXPECT_EQ(s->statusEffects.size(), 1u);
}

// Two 3 s freezes 1 s apart hold a common enemy for 4 s; the look (effect object and one tint)
// stays until the last one ends.
TEST_F(StatusEffectTest, StackedFreezesCountDownSeparatelyAndTheLookEndsWithTheLast) {
  LogCapture log;  // no battle around it: nothing to complain about either
  Enemy* e = Spawn(Kind());
  StatusEffectSystem* s = e->status();
  // The ice object exists from the start and is switched on and off with the effect.
  platform::GameObject* ice = Look(e, ST::Freeze);
  ASSERT_NE(ice, nullptr);
  EXPECT_FALSE(ice->activeSelf());
  s->AddStatusEffect(ST::Freeze, 3, 1);
  world.Step(1.0);
  s->AddStatusEffect(ST::Freeze, 3, 1);
  const auto& changes = e->colorChangeSystem()->colorChanges;
  // The second freeze shares the tint of the first. A second one under the same id could be left
  // over when the effect ends.
  EXPECT_EQ(std::count_if(changes.begin(), changes.end(), [](const auto& c) { return c.id == "Freeze"; }), 1);
  EXPECT_EQ(e->spriteRenderer->material, platform::Material::SolidColor);
  // At 3.1 s the first freeze, which ran from 0 to 3, is over, while the second runs from 1 to 4
  // and still holds the enemy.
  world.Step(2.1);  // the first has ended
  EXPECT_FALSE(s->CanMove());
  EXPECT_TRUE(ice->activeSelf());
  EXPECT_TRUE(Tinted(e, "Freeze"));
  world.Step(0.8);  // 3.9 s
  EXPECT_TRUE(s->HasStatusEffect(ST::Freeze));
  world.Step(0.2);  // 4.1 s
  EXPECT_FALSE(s->HasStatusEffect(ST::Freeze));
  EXPECT_TRUE(s->CanMove());
  EXPECT_FALSE(ice->activeSelf());
  EXPECT_FALSE(Tinted(e, "Freeze"));
  EXPECT_EQ(e->spriteRenderer->color, Color::white());
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u) << testing::PrintToString(log.Errors());
}

// Impairments wear off 5× faster on bosses and 3× on elites; poison lasts its time on everyone.
TEST_F(StatusEffectTest, ImpairmentsWearOffFasterOnElitesAndBosses) {
  struct Case {
    const char* name;
    bool elite, boss;
    ST type;
    float duration, stillThereAt, goneAt;
  };
  // The times lie just before and after the expected end: 5 / 5 = 1 s for the boss stun, 3 / 3 = 1
  // s for the elite freeze and 6 / 3 = 2 s for the elite slow. Poison isn't an impairment, so it
  // keeps its 3 s even on a boss.
  const Case cases[] = {
      {"boss stun", false, true, ST::Stun, 5, 0.9f, 1.05f},
      {"elite freeze", true, false, ST::Freeze, 3, 0.9f, 1.05f},
      {"common freeze", false, false, ST::Freeze, 3, 2.9f, 3.05f},
      {"boss poison", false, true, ST::Poison, 3, 2.9f, 3.05f},
      {"elite slow", true, false, ST::Slow, 6, 1.9f, 2.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy* e = Spawn(Kind(c.elite, c.boss));
    e->AddStatusEffect(c.type, c.duration, 1);
    world.Step(c.stillThereAt);
    EXPECT_TRUE(e->HasStatusEffect(c.type));
    // Time runs on from the first check, so only the difference is stepped.
    world.Step(c.goneAt - c.stillThereAt);
    EXPECT_FALSE(e->HasStatusEffect(c.type));
  }
}

TEST_F(StatusEffectTest, NothingWearsOffWhileGameTimeStandsStill) {
  Enemy* e = Spawn(Kind());
  e->AddStatusEffect(ST::Stun, 0.5f, 1);
  platform::Time::timeScale = 0;
  world.Step(2.0);
  EXPECT_TRUE(e->HasStatusEffect(ST::Stun));
  // The remaining time must be exactly what was given, and once time runs again the full 0.5 s has
  // still to pass.
  EXPECT_FLOAT_EQ(e->status()->statusEffects[0].remainingDuration, 0.5f);
  platform::Time::timeScale = 1;
  world.Step(0.6);
  EXPECT_FALSE(e->HasStatusEffect(ST::Stun));
}

TEST_F(StatusEffectTest, RemoveAllClearsEveryLookAndEntry) {
  Enemy* e = Spawn(Kind());
  e->AddStatusEffect(ST::Freeze, 5, 1);
  e->AddStatusEffect(ST::Poison, 5, 1);
  e->status()->RemoveAllStatusEffects();
  EXPECT_TRUE(e->status()->statusEffects.empty());
  // Both tints have to go, and below that the ice object has to be switched off as well.
  EXPECT_TRUE(e->colorChangeSystem()->colorChanges.empty());
  EXPECT_FALSE(Look(e, ST::Freeze)->activeSelf());
}

}  // namespace
}  // namespace wktest
