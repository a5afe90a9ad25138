/*
 * Runs a PlayerCastle inside a test battle and checks how hits, healing, passives, talents,
 * revives, size levels, tower slots and nearby enemies change it. Talents, tickets and powers are
 * given before the battle starts, and templates of the running battle are swapped after it. The
 * tests then call the castle directly and step the world wherever a result needs time. Helpers of
 * the fixture record what the castle sets off elsewhere: revive screens, calls on towers, the
 * shockwave and haptic requests.
 */
#include "battle/player_castle.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/castle_size_level.h"
#include "content/passive_skill_card_data.h"
#include "content/talent_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/audio/haptics.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text.h"
#include "screens/ui_manager.h"
#include "skills/revive_animation.h"
#include "skills/revive_canvas.h"
#include "skills/shockwave_power.h"
#include "skills/skills_manager.h"
#include "platform/ui/button.h"
#include "towers/tower.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;
using platform::Vector3;

// Records what the castle asks of its towers.
class RecordingTower : public Tower {
 public:
  // The overrides below only count or store the call and don't pass it on to Tower, so these
  // fields show exactly what the castle asked for.
  int augmentationChecks = 0;
  int upgrades = 0;
  std::vector<Enemy*> released;
  void CheckForMetalevelAugmentations() override { ++augmentationChecks; }
  void Upgrade() override { ++upgrades; }
  void ReleaseTarget(Enemy* enemy) override { released.push_back(enemy); }
};

class CastleTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    content.AddWorld(2);
  }
  // The factory is a static member and would outlast the test, so a later test that expects none
  // would still build RecordingTowers.
  void TearDown() override {
    PlayerCastle::towerPrefabFactory = nullptr;
    BattleTest::TearDown();
  }

  // Every revive screen the castle opens, through the builder's own template.
  void RecordReviveScreens() {
    // The template is copied before it is replaced, because the wrapper builds through the copy.
    // Reading uiManager->reviveScreen inside the lambda would find the wrapper itself and never
    // end. The battle must already be started, and the swap must come before the hit that opens a
    // screen.
    platform::Prefab original = battle.uiManager->reviveScreen;
    battle.uiManager->reviveScreen = platform::Prefab("ReviveCanvas", [this, original](platform::Transform* parent) {
      platform::GameObject* go = original.Build(parent);
      screens.push_back(go->GetComponent<ReviveCanvas>());
      return go;
    });
  }

  PassiveSkillCardData& AddPassive(Stat stat, std::vector<float> levels) {
    // The name uses the count after the insertion, so the first card is "passive 1". Distinct
    // names let a test look for one card in the log.
    PassiveSkillCardData& card = passiveCards.emplace_back();
    card.skillName = "passive " + std::to_string(passiveCards.size());
    card.statAffected = stat;
    card.levelStatIncreases = std::move(levels);
    return card;
  }
  // The draft's record of the card's level, then the pick.
  void Pick(const PassiveSkillCardData& card, int level) {
    // AddOrUpdatePassive receives the card without a level, so the level has to be in
    // currentSkills beforehand. It is a zero-based index into levelStatIncreases: level 0 picks
    // the first value.
    battle.skillsManager->currentSkills[&card] = level;
    castle().AddOrUpdatePassive(card);
  }

  // Tower cards build a RecordingTower.
  void UseRecordingTowers() {
    // The factory only turns a card into a template. The tower object comes into being when that
    // template is built under the parent it is given.
    PlayerCastle::towerPrefabFactory = [](const TowerSkillCardData& card) {
      return platform::Prefab(card.skillName, [](platform::Transform* parent) {
        platform::GameObject* go = platform::GameObject::Create("Tower", parent);
        go->AddComponent<RecordingTower>();
        return go;
      });
    };
  }
  TowerSkillCardData& AddTowerCard(const std::string& name) {
    TowerSkillCardData& card = towerCards.emplace_back();
    card.skillName = name;
    return card;
  }

  // Dereferences the battle's pointer, so it may be called only once a battle has been started.
  PlayerCastle& castle() { return *battle.playerCastle; }
  std::string HealthText() { return battle.castleHealthText->text; }
  int Tickets() { return playerData->GetCurrencyAmount(CurrencyType::ReviveTickets); }
  int ShockwavesLaunched() {
    // With no shockwave in the scene the result is -1, so that its absence can't pass for a
    // shockwave that has launched 0 times.
    ShockwavePower* shockwave = ShockwavePower::Instance();
    return shockwave ? shockwave->timesUsed : -1;
  }
  size_t FailureHaptics() {
    size_t n = 0;
    // Each comparison adds 1 or 0 to the count. The kind is tested first, so the preset is looked
    // at only for requests that are presets.
    for (const platform::HapticRequest& r : platform::Haptics::Requests())
      n += r.kind == platform::HapticRequest::Kind::Preset && r.preset == platform::HapticPreset::Failure;
    return n;
  }

  // Appending to a deque leaves its elements where they are. That matters here because
  // currentSkills is keyed by a card's address and a tower's skillData points at its card; a
  // vector could move them when it grows.
  std::deque<PassiveSkillCardData> passiveCards;
  std::deque<TowerSkillCardData> towerCards;
  std::vector<ReviveCanvas*> screens;  // alive until a choice closes them
};

TEST_F(CastleTest, DamageReductionAndArmourTalentCutAHitTogether) {
  GiveTalents({{TalentEffect::ArmorPercent, 0.1f}});
  StartQuietBattle();
  Pick(AddPassive(Stat::DamageReduction, {0.2f}), 0);
  // The two shares are added, 0.1 + 0.2 = 0.3, so a hit of 100 costs 70 and leaves 930.
  // Multiplying 0.9 by 0.8 would cost 72 instead.
  castle().TakeDamage(100);
  EXPECT_FLOAT_EQ(castle().health, 930);
  EXPECT_EQ(HealthText(), "930/1000");
}

TEST_F(CastleTest, ReductionsOfAHundredPercentOrMoreBlockTheHitWithoutHealing) {
  GiveTalents({{TalentEffect::ArmorPercent, 0.5f}});
  StartQuietBattle();
  Pick(AddPassive(Stat::DamageReduction, {0.7f}), 0);
  // The shares add up to 1.2, which taken literally would make the hit -20. It has to count as 0.
  castle().TakeDamage(100);
  EXPECT_FLOAT_EQ(castle().health, 1000);
}

TEST_F(CastleTest, HealthNeverDropsBelowZeroAndTheTextShowsItsFloor) {
  struct Case {
    float damage;
    float health;
    const char* text;
  };
  // The rows run in order on one castle, each from the health the row before left. That is why
  // 999.7 means "unchanged" in the second and third rows. The text drops the fraction, so 999.7
  // reads 999.
  const Case cases[] = {
      {0.3f, 999.7f, "999/1000"},
      {0, 999.7f, "999/1000"},    // nothing to take
      {-50, 999.7f, "999/1000"},  // never heals
      {5000, 0, "0/1000"},        // floored at zero
  };
  StartQuietBattle();
  for (const Case& c : cases) {
    castle().TakeDamage(c.damage);
    EXPECT_NEAR(castle().health, c.health, 1e-3) << "damage " << c.damage;
    EXPECT_EQ(HealthText(), c.text) << "damage " << c.damage;
  }
}

TEST_F(CastleTest, TwoHitsInOneFrameAtZeroOpenOneReviveOffer) {
  StartQuietBattle();
  RecordReviveScreens();
  castle().TakeDamage(1500);
  castle().TakeDamage(1500);
  ASSERT_EQ(screens.size(), 1u);
  // The offer shows the price of this fall, 50, while the castle has already moved its own price
  // on to 100 for the next one.
  EXPECT_EQ(screens[0]->reviveCost, 50);
  ASSERT_NE(screens[0]->reviveRVButton, nullptr);
  EXPECT_FALSE(screens[0]->reviveRVButton->gameObject()->activeSelf());  // the build has no video service
  EXPECT_EQ(castle().rvRevivesLeft, 0);
  EXPECT_EQ(castle().currentReviveCost, 100);
  // The screen waits for the player, the battle paused under "Revive", the castle still standing.
  world.Step(2);
  EXPECT_EQ(platform::SceneManager::FindObjectsOfType<ReviveCanvas>().size(), 1u);
  EXPECT_TRUE(screens[0]->AwaitingChoice());
  EXPECT_FALSE(castle().dead);
  EXPECT_FALSE(battle.gameManager->gameTechnicallyOver);
  EXPECT_EQ(TimeManager::GetReasonsForPause(), std::vector<std::string>{"Revive"});
}

// The ticket revive keeps the castle standing at 0 health: only the immunity stops the second
// hit of the frame from opening a second offer.
TEST_F(CastleTest, TwoHitsInOneFrameDuringATicketReviveCountAsOneFall) {
  CreateManagers();
  // The ticket has to be owned before the castle falls, since the fall itself decides between
  // spending a ticket and opening a screen.
  playerData->AddCurrency(CurrencyType::ReviveTickets, 1);
  StartQuietBattle();
  RecordReviveScreens();
  castle().TakeDamage(1500);
  castle().TakeDamage(1500);
  EXPECT_TRUE(screens.empty());
  EXPECT_FALSE(castle().dead);
  EXPECT_EQ(castle().rvRevivesLeft, 0);
  // A price of 100 rather than 200 shows that the second hit wasn't counted as another fall.
  EXPECT_EQ(castle().currentReviveCost, 100);
  EXPECT_EQ(TimeManager::GetReasonsForPause(), std::vector<std::string>{"Revive"});
}

TEST_F(CastleTest, ATicketRevivesOnceWithoutAScreenThenTheScreenAsksMore) {
  CreateManagers();
  playerData->AddCurrency(CurrencyType::ReviveTickets, 1);
  AddPower("shockwave", 0);  // ready from the battle's first frames
  StartQuietBattle();
  RecordReviveScreens();
  world.StepFrames(2);

  // The ticket is spent and the battle paused within this call, but health comes back only later.
  // At 0.3 s the animation has started while health is still 0; by 1.05 s health is full, the
  // shockwave has launched and the pause is lifted.
  castle().TakeDamage(5000);
  EXPECT_TRUE(screens.empty());
  EXPECT_EQ(Tickets(), 0);
  EXPECT_TRUE(TimeManager::HasReasonForPause("Revive"));
  world.Step(0.3);  // real time: the game is paused
  EXPECT_EQ(ReviveAnimation::Instance()->timesStarted, 1);
  EXPECT_FLOAT_EQ(castle().health, 0);
  EXPECT_EQ(ShockwavesLaunched(), 0);
  world.Step(0.75);
  EXPECT_FLOAT_EQ(castle().health, 1000);
  EXPECT_EQ(HealthText(), "1000/1000");
  EXPECT_EQ(ShockwavesLaunched(), 1);
  EXPECT_FALSE(TimeManager::HasReasonForPause("Revive"));
  EXPECT_FALSE(castle().dead);

  // One second of play keeps the castle safe after the revive.
  world.StepFrames(2);
  castle().TakeDamage(10);
  EXPECT_FLOAT_EQ(castle().health, 1000);
  // This passes the end of the protected second, so the same hit of 10 that was ignored above now
  // leaves 990.
  world.Step(1.05);
  castle().TakeDamage(10);
  EXPECT_FLOAT_EQ(castle().health, 990);

  playerData->AddCurrency(CurrencyType::ReviveTickets, 1);  // a ticket is used once per battle
  castle().TakeDamage(5000);
  ASSERT_EQ(screens.size(), 1u);
  // The ticket revive raised the price as a paid one would: from 50 to 100 for this screen, and to
  // 200 once the screen is open. The new ticket stays unspent.
  EXPECT_EQ(screens[0]->reviveCost, 100);
  EXPECT_FALSE(screens[0]->reviveRVButton->gameObject()->activeSelf());  // the ticket used the video revive up
  EXPECT_EQ(Tickets(), 1);
  EXPECT_FALSE(castle().dead);  // the screen waits for the player
  EXPECT_TRUE(TimeManager::HasReasonForPause("Revive"));
  EXPECT_EQ(castle().currentReviveCost, 200);
}

TEST_F(CastleTest, WithoutAReviveTemplateTheCastleFallsInsteadOfPausingForever) {
  StartQuietBattle();
  // The template is emptied after the start, because the builder supplies one for the battle.
  battle.uiManager->reviveScreen = platform::Prefab();
  LogCapture log;
  castle().TakeDamage(5000);
  EXPECT_TRUE(log.AnyErrorContains("revive screen"));
  EXPECT_TRUE(castle().dead);
  // With no screen to take the player's choice, nothing would lift a "Revive" pause, so none may
  // be left behind when the castle falls.
  EXPECT_FALSE(TimeManager::HasReasonForPause("Revive"));
}

TEST_F(CastleTest, TheHealthPassiveRaisesTheMaximumAndHealsTheDifference) {
  struct Case {
    float v;
    float damageFirst;
    int maxHealth;
    float health;
  };
  const Case cases[] = {
      {0.5f, 0, 1500, 1500},
      {0.5f, 300, 1500, 1200},
      {0.1f, 0, 1100, 1100},  // float noise in 1.1 × 1000 must not round up to 1101
      {0.25f, 0, 1250, 1250},
  };
  StartQuietBattle();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v " << c.v << " damage " << c.damageFirst);
    // The rows share one castle, so each puts it back to 1000 of 1000 before its own hit. In the
    // second row the hit leaves 700, and the 500 added to the maximum is added to health as well:
    // 1200.
    castle().maxHealth = 1000;
    castle().health = 1000;
    castle().TakeDamage(c.damageFirst);
    Pick(AddPassive(Stat::Health, {c.v}), 0);
    EXPECT_EQ(castle().maxHealth, c.maxHealth);
    EXPECT_FLOAT_EQ(castle().health, c.health);
    // The raise goes into maxHealth itself. The starting maximum stays at 1000 and no multiplier
    // is recorded for Health, so asking for one gives 0.
    EXPECT_EQ(castle().initialMaxHealth, 1000);
    EXPECT_FLOAT_EQ(castle().GetPassiveStatMultiplier(Stat::Health), 0);
  }
}

TEST_F(CastleTest, AStatPickedTwiceKeepsTheSecondValue) {
  StartQuietBattle();
  PassiveSkillCardData& card = AddPassive(Stat::DamageReduction, {0.1f, 0.25f});
  Pick(card, 0);
  Pick(card, 1);
  // The second level replaces the first: 0.25, not 0.1 + 0.25 = 0.35. The list keeps one entry,
  // and a hit of 100 costs 75.
  EXPECT_FLOAT_EQ(castle().GetPassiveStatMultiplier(Stat::DamageReduction), 0.25f);
  ASSERT_EQ(castle().passives.size(), 1u);
  castle().TakeDamage(100);
  EXPECT_FLOAT_EQ(castle().health, 925);
}

TEST_F(CastleTest, APassiveLevelWithoutAValueIsLoggedAndChangesNothing) {
  StartQuietBattle();
  PassiveSkillCardData& card = AddPassive(Stat::Regeneration, {0.01f});
  // The card has a single value, so only index 0 is valid; -1 and 1 lie just outside it on either
  // side. The capture is made anew in each round, so both levels must log an error of their own.
  for (int level : {-1, 1}) {
    LogCapture log;
    Pick(card, level);
    EXPECT_TRUE(log.AnyErrorContains(card.skillName)) << "level " << level;
  }
  EXPECT_TRUE(castle().passives.empty());
  EXPECT_FLOAT_EQ(castle().GetPassiveStatMultiplier(Stat::Regeneration), 0);
}

TEST_F(CastleTest, RegenerationHealsItsShareOfTheMaximumEveryFiveSeconds) {
  StartQuietBattle();
  Pick(AddPassive(Stat::Regeneration, {0.02f}), 0);
  castle().TakeDamage(500);
  // The two steps straddle the five seconds: nothing has healed at 4.9 s, and by 5.1 s there has
  // been one heal of 2 % of 1000, which is 20.
  world.Step(4.9);
  EXPECT_FLOAT_EQ(castle().health, 500);
  world.Step(0.2);
  EXPECT_FLOAT_EQ(castle().health, 520);
}

TEST_F(CastleTest, DamageSmokeFollowsTheHealthStages) {
  StartQuietBattle();
  auto emitting = [&] {
    std::vector<bool> out;
    for (platform::ParticleSystem* smoke : castle().damageParticles) out.push_back(smoke->isEmitting());
    return out;
  };
  struct Step {
    float health;
    std::vector<bool> playing;
  };
  // Each row starts from the stage before it, so smoke has to stop as well as start. The edges are
  // exclusive: 500 of 1000 is clear and 499 smokes, 150 keeps two emitters and 140 adds the third.
  // Rising from 140 to 400 stops the second and third together.
  const Step steps[] = {
      {600, {false, false, false}}, {499, {true, false, false}}, {299, {true, true, false}},
      {140, {true, true, true}},    {400, {true, false, false}}, {150, {true, true, false}},
      {500, {false, false, false}},
  };
  for (const Step& s : steps) {
    // TakeDamage ignores negative amounts, so a row that goes up has to use Heal. The amount is
    // the distance from the current health.
    if (s.health < castle().health)
      castle().TakeDamage(castle().health - s.health);
    else
      castle().Heal(s.health - castle().health, false);
    EXPECT_EQ(emitting(), s.playing) << "health " << s.health;
  }
}

TEST_F(CastleTest, HealingIsCappedAndAPickupAddsItsTalent) {
  GiveTalents({{TalentEffect::PickupHeal, 20}});
  StartQuietBattle();
  castle().TakeDamage(300);
  // As a pickup the heal gains the talent's 20, so 700 + 50 + 20 = 770. The next heal isn't a
  // pickup and adds only its 50.
  castle().Heal(50, true);
  EXPECT_FLOAT_EQ(castle().health, 770);
  castle().Heal(50, false);
  EXPECT_FLOAT_EQ(castle().health, 820);
  castle().HealAll();
  EXPECT_FLOAT_EQ(castle().health, 1000);
}

TEST_F(CastleTest, DieOnceOnlyAndNeverAfterTheOutcomeIsDecided) {
  StartQuietBattle();
  // The list of requests is shared by the whole program, so it is emptied for the count to cover
  // only the two calls below.
  platform::Haptics::ClearRequests();
  castle().Die();
  castle().Die();
  EXPECT_TRUE(castle().dead);
  EXPECT_TRUE(battle.gameManager->gameOver);
  EXPECT_EQ(FailureHaptics(), 1u);
  castle().Heal(100, false);
  EXPECT_FLOAT_EQ(castle().health, 1000);  // unchanged: nothing heals a fallen castle
  castle().TakeDamage(100);
  EXPECT_FLOAT_EQ(castle().health, 1000);
}

TEST_F(CastleTest, DieAfterAVictoryWasDecidedChangesNothing) {
  StartQuietBattle();
  // The outcome is set by hand while gameOver is still false. Die has to heed this earlier flag
  // and return before it marks the castle dead or asks for a haptic.
  battle.gameManager->gameTechnicallyOver = true;
  platform::Haptics::ClearRequests();
  castle().Die();
  EXPECT_FALSE(castle().dead);
  EXPECT_FALSE(battle.gameManager->gameOver);
  EXPECT_EQ(FailureHaptics(), 0u);
}

struct SizeCase {
  std::vector<std::pair<TalentEffect, float>> talents;
  int slots;
  // Whether the log must contain the message about the size talent; the other rows must not
  // produce it.
  bool error;
};

class CastleSizeTest : public CastleTest, public testing::WithParamInterface<SizeCase> {};

// The fixture's field has a small size (2 slots) and a normal one (4); a talent of k picks k + 1.
TEST_P(CastleSizeTest, TheCastleSizeTalentPicksTheSizeLevel) {
  GiveTalents(GetParam().talents);
  // The size is chosen while the battle starts, so the capture has to be in place before that.
  LogCapture log;
  StartQuietBattle();
  ASSERT_NE(castle().castleSizeLevel, nullptr);
  EXPECT_EQ(castle().MaxTowers(), GetParam().slots);
  EXPECT_EQ(castle().towerPositions, castle().castleSizeLevel->towerPositions);
  EXPECT_EQ(log.AnyErrorContains("Castle size talent"), GetParam().error);
}

// Sizes are indexed 0 and 1. No talent gives index 1, and -1 gives 0 without an error. 0.9 is cut
// to 0 and so stays at 1. A talent of 3 asks for 4 and is held at 1, and -3 asks for -2 and is
// held at 0; both log the error.
INSTANTIATE_TEST_SUITE_P(Talents, CastleSizeTest,
                         testing::Values(SizeCase{{}, 4, false}, SizeCase{{{TalentEffect::CastleSize, -1}}, 2, false},
                                         SizeCase{{{TalentEffect::CastleSize, 0.9f}}, 4, false},  // integer part
                                         SizeCase{{{TalentEffect::CastleSize, 3}}, 4, true},      // clamped
                                         SizeCase{{{TalentEffect::CastleSize, -3}}, 2, true}));

TEST_F(CastleTest, SlotsSitWhereTheSizeLevelPlacesThemAndTakeTheWallsFromTheCastle) {
  StartQuietBattle();
  ASSERT_EQ(castle().MaxTowers(), 4);
  const Vector3 slot0 = castle().towerPositions[0]->position();
  EXPECT_NEAR(slot0.x, -2, 1e-5);
  EXPECT_NEAR(slot0.y, 1.4f, 1e-5);  // castle at y 0.6, slot 0.8 above it
  EXPECT_EQ(castle().myCollider2D, castle().GetComponent<platform::BoxCollider2D>());
  EXPECT_EQ(HealthText(), "1000/1000");
  EXPECT_EQ(castle().maxHealth, 1000);
}

TEST_F(CastleTest, TheHealthTalentRaisesTheStartingHealthRoundedHalfToEven) {
  GiveTalents({{TalentEffect::Health, 100.5f}});
  StartQuietBattle();
  EXPECT_EQ(castle().maxHealth, 1100);  // 1100.5 → 1100
  EXPECT_EQ(castle().initialMaxHealth, 1100);
  // The first text shows the unrounded sum 1000 + 100.5 beside the rounded maximum, whereas the
  // text after a hit drops the fraction.
  EXPECT_EQ(HealthText(), "1100.5/1100");
}

// Round numbers of a hundred thousand and more read in plain digits, not "1e+05".
TEST_F(CastleTest, TheStartingHealthTextNeverUsesAnExponent) {
  GiveTalents({{TalentEffect::Health, 99000}});
  StartQuietBattle();
  EXPECT_EQ(castle().maxHealth, 100000);
  EXPECT_EQ(HealthText(), "100000/100000");
}

TEST_F(CastleTest, TowersTakeTheFreeSlotsInOrderAndLevelUpByCard) {
  UseRecordingTowers();
  StartQuietBattle();
  TowerSkillCardData& archer = AddTowerCard("Archer");
  TowerSkillCardData& mage = AddTowerCard("Mage");
  // A drag ghost left in the first slot does not make it taken.
  platform::GameObject::Create("DragGhost_Tower", castle().towerPositions[0]);
  // The ghost is already a child of the first slot, so a slot can't be judged by its number of
  // children alone. The first tower must still land there and the second in the next slot.
  castle().AddTower(archer);
  castle().AddTower(mage);
  ASSERT_EQ(castle().towers.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    Tower* t = castle().towers[i];
    EXPECT_EQ(t->transform()->parent(), castle().towerPositions[i]);
    EXPECT_EQ(static_cast<RecordingTower*>(t)->augmentationChecks, 1);
  }
  EXPECT_EQ(castle().towers[1]->skillData, &mage);

  std::vector<const TowerSkillCardData*> upgraded;
  castle().OnTowerUpgrade += [&](const TowerSkillCardData* card) { upgraded.push_back(card); };
  castle().LevelUpTower(mage);
  // No tower was built from this card, so the call must neither upgrade a tower nor raise
  // OnTowerUpgrade.
  castle().LevelUpTower(AddTowerCard("Unbuilt"));
  EXPECT_EQ(static_cast<RecordingTower*>(castle().towers[0])->upgrades, 0);
  EXPECT_EQ(static_cast<RecordingTower*>(castle().towers[1])->upgrades, 1);
  EXPECT_EQ(upgraded, std::vector<const TowerSkillCardData*>{&mage});

  platform::GameObject* enemyObject = platform::GameObject::Create("Enemy");
  enemyObject->SetActive(false);  // never wakes: only its address is handed on
  Enemy* someone = enemyObject->AddComponent<Enemy>();
  castle().ReleaseEnemyTarget(someone);
  for (Tower* t : castle().towers) EXPECT_EQ(static_cast<RecordingTower*>(t)->released, std::vector<Enemy*>{someone});

  castle().Die();
  // The towers stay in the list after the fall and are only disabled.
  for (Tower* t : castle().towers) EXPECT_FALSE(t->enabled());
}

TEST_F(CastleTest, AddTowerWithoutAFactoryOrAFreeSlotLogsAndBuildsNothing) {
  StartQuietBattle();
  TowerSkillCardData& card = AddTowerCard("Ballista");
  {
    // The block ends this capture before the second half, so the error about the missing factory
    // can't answer for the one about the full slots.
    LogCapture log;
    castle().AddTower(card);
    EXPECT_TRUE(log.AnyErrorContains("Ballista"));
    EXPECT_TRUE(castle().towers.empty());
  }
  UseRecordingTowers();
  // AddTower doesn't look for an earlier tower of the same card: each call builds another one.
  // Four calls fill the four slots and the fifth finds none.
  for (int i = 0; i < castle().MaxTowers(); ++i) castle().AddTower(card);
  LogCapture log;
  castle().AddTower(card);
  EXPECT_TRUE(log.AnyErrorContains("No free tower slot", "Ballista"));
  EXPECT_EQ(castle().towers.size(), 4u);
}

TEST_F(CastleTest, ANewSizeLevelTakesTheTowersAndPops) {
  UseRecordingTowers();
  StartQuietBattle();
  castle().AddTower(AddTowerCard("Archer"));
  CastleSizeLevel* before = castle().castleSizeLevel;
  castle().SetSizeLevel(0);
  ASSERT_NE(castle().castleSizeLevel, before);
  EXPECT_EQ(castle().MaxTowers(), 2);
  EXPECT_EQ(castle().towers[0]->transform()->parent(), castle().towerPositions[0]);
  // The old level is only marked here and is freed when the frame ends, so the pointer can still
  // be read at this point.
  EXPECT_TRUE(before->gameObject()->IsDestroyPending());
  // The pop swells and settles: the scale is above 1.1 after 0.18 s and back at 1 by 0.43 s.
  world.Step(0.18);
  EXPECT_GT(castle().castleSizeLevel->transform()->localScale().x, 1.1f);
  world.Step(0.25);
  EXPECT_NEAR(castle().castleSizeLevel->transform()->localScale().x, 1, 1e-4);
}

// A smaller size keeps the towers it has no slot for: they must not go down with the old level.
TEST_F(CastleTest, TowersWithoutASlotInTheNewSizeSurviveTheOldOne) {
  UseRecordingTowers();
  StartQuietBattle();
  for (const char* name : {"Archer", "Mage", "Cannon"}) castle().AddTower(AddTowerCard(name));
  ASSERT_EQ(castle().towers.size(), 3u);
  // The Ref can be asked after the next frame whether the tower still exists, which a plain
  // pointer couldn't tell.
  platform::Ref<Tower> third = castle().towers[2];
  const Vector3 where = third->transform()->position();
  LogCapture log;
  castle().SetSizeLevel(0);
  EXPECT_TRUE(log.AnyErrorContains("2 slots for 3 towers"));
  ASSERT_FALSE(third->gameObject()->IsDestroyPending());
  world.StepFrames(1);  // the old level is freed at the end of the frame
  ASSERT_TRUE(third.Get() != nullptr);
  // The third tower keeps its place in the list and its position in the world although it has no
  // slot; the first two move to the new slots.
  EXPECT_EQ(castle().towers[2], third.Get());
  EXPECT_EQ(third->transform()->position(), where);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(castle().towers[i]->transform()->parent(), castle().towerPositions[i]);
}

TEST_F(CastleTest, InstanceWorksWithoutAGameManager) {
  // No battle is started here, so Instance has to find the castle by itself, and taking damage and
  // dying must work with no manager to report to.
  PlayerCastle* alone = platform::GameObject::Create("Castle")->AddComponent<PlayerCastle>();
  EXPECT_EQ(PlayerCastle::Instance(), alone);
  alone->TakeDamage(100);
  EXPECT_FLOAT_EQ(alone->health, 900);
  alone->Die();
  EXPECT_TRUE(alone->dead);
}

// Enemies that reach inside the walls are pushed out by 3 % of their offset every 0.25 s; those
// outside are left alone.
TEST_F(CastleTest, EnemiesInsideTheWallsArePushedOut) {
  StartQuietBattle();
  Enemy* inside = SpawnEnemy(content.Plain(), {2.5f, 1.0f, 0});
  Enemy* outside = SpawnEnemy(content.Plain(), {4.5f, 1.0f, 0});
  ASSERT_NE(inside, nullptr);
  ASSERT_NE(outside, nullptr);
  // Hold them still so that only the castle moves them.
  inside->StopAllRoutines();
  outside->StopAllRoutines();
  world.Step(0.4);
  // A push of 3 % of an offset of 2.5 is 0.075, so a single one is enough to pass this bound. The
  // enemy stands higher than the castle's y of 0.6, so it also moves up.
  EXPECT_GT(inside->transform()->position().x, 2.5f + 0.05f);
  EXPECT_GT(inside->transform()->position().y, 1.0f);
  EXPECT_FLOAT_EQ(outside->transform()->position().x, 4.5f);
}

TEST_F(CastleTest, ARandomEnemyComesFromThoseInRange) {
  StartQuietBattle();
  Enemy* near = SpawnEnemy(content.Plain(), {0, 5, 0});
  Enemy* far = SpawnEnemy(content.Plain(), {0, 11, 0});
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  // The choice is random, so one draw would prove little. All ten must give the near enemy while
  // the far one is out of range, and with both in range fifty draws are enough to meet the far
  // one.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(castle().GetRandomEnemy(false, 6), near);
  EXPECT_EQ(castle().GetRandomEnemy(false, 1), nullptr);
  bool sawFar = false;
  for (int i = 0; i < 50; ++i) sawFar = sawFar || castle().GetRandomEnemy(false, 20) == far;
  EXPECT_TRUE(sawFar);
}

}  // namespace
}  // namespace wktest
