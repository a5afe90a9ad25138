/*
 * Plays short simulated battles and checks how experience, gold and health reach the player. The
 * battle tests start a quiet battle, feed it directly through the handlers or with a pooled pickup
 * dropped on the field, step simulated time, then read totals, labels and floating texts. A pickup
 * first waits, then flies to the collection line and pays when it lands, so the timed tests depend
 * on that schedule. Talents, game mode and hunt are chosen before the battle starts. The last test
 * needs no battle: it builds pickup and castle prefabs and inspects their pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/battle_prefabs.h"
#include "battle/castle_size_level.h"
#include "battle/exp_pickup.h"
#include "battle/gold_handler.h"
#include "battle/player_experience_handler.h"
#include "content/talent_data.h"
#include "platform/app/application.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/hud/damage_numbers_manager.h"
#include "skills/skills_manager.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;
using platform::Vector3;

// Adds a world with two levels and one hunt, and short ways to feed experience and read back what
// the player sees. The helpers go through `battle`, so they can be used only after a battle has
// been started.
class ExperienceTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    content.AddWorld(2, 1);
  }

  PlayerExperienceHandler& xp() { return *battle.experienceHandler; }
  // The `true` applies the castle's experience multiplier, as for a collected orb; the position is
  // left at zero.
  void Orb(float amount = 1) { xp().AddExperience(amount, true, Vector3()); }
  std::string BarText() { return battle.expBarText->text; }
  DamageNumbersManager& numbers() { return *battle.gameManager->damageNumbersManager; }
  // The newest floating text on the field, or null.
  const DamageText* Newest() {
    const std::vector<DamageText*>& texts = numbers().ActiveTexts();
    return texts.empty() ? nullptr : texts.back();
  }
  // The placeholder turns a missing text into an ordinary string mismatch instead of a null
  // dereference.
  std::string NewestLabel() {
    const DamageText* t = Newest();
    return t ? t->text->text : "<no floating text>";
  }

  // A pickup of that type from its pool, dropped at `at`.
  ExpPickup* Drop(ExpPickup::Type type, Vector3 at) {
    // The reference matters: Get has to take from the owner's own pool, because tests later count
    // and release in that same pool. A type that is neither experience nor gold falls through to
    // the castle's health pool.
    auto& pool = type == ExpPickup::Type::Experience ? xp().expPickupPool
                 : type == ExpPickup::Type::Gold     ? battle.goldHandler->goldPickupPool
                                                     : battle.playerCastle->healthPickupPool;
    ExpPickup* p = pool.Get();
    // The pickup is moved after it leaves the pool, while it is still waiting, so its flight
    // starts from `at`.
    p->transform()->SetPosition(at);
    return p;
  }
};

TEST_F(ExperienceTest, TheBarStartsEmptyAtLevelOne) {
  StartQuietBattle();
  EXPECT_EQ(BarText(), "XP: 0/5");
  EXPECT_EQ(xp().levelText->text, "Lv. 1");
  EXPECT_EQ(xp().nextLevelText->text, "2");
  EXPECT_EQ(xp().battleText->text, "Battle 1-1");
  EXPECT_TRUE(xp().battleText->gameObject()->activeSelf());
}

TEST_F(ExperienceTest, TheBattleTitleIsHiddenInHunts) {
  // The managers are created by hand first, because the mode and the hunt must be chosen before
  // the battle starts and sets up its title.
  CreateManagers();
  levelManager->SetGameMode(LevelManager::GameMode::Hunt);
  levelManager->SetSelectedHunt(content.worldRecords[0].hunts[0]);
  StartQuietBattle();
  EXPECT_FALSE(xp().battleText->gameObject()->activeSelf());
}

// Four orbs make 4 of 5, a fill of 0.8. The fifth reaches the cost exactly, which is enough: the
// level rises, 5 is taken off and the bar restarts at 0 of 8. Level() counts from 0, so the label
// shows one more than it returns.
TEST_F(ExperienceTest, FiveOrbsLevelUpAtTheFifth) {
  StartQuietBattle();
  for (int i = 0; i < 4; ++i) Orb();
  EXPECT_EQ(xp().Level(), 0);
  EXPECT_EQ(BarText(), "XP: 4/5");
  EXPECT_FLOAT_EQ(xp().expBarFill->fillAmount(), 0.8f);
  Orb();
  EXPECT_EQ(xp().Level(), 1);
  EXPECT_EQ(BarText(), "XP: 0/8");
  EXPECT_EQ(xp().levelText->text, "Lv. 2");
  EXPECT_EQ(xp().nextLevelText->text, "3");
  EXPECT_EQ(platform::Time::timeScale, 0);  // frozen at once, before the card screen shows
  // One level-up queues one skill choice.
  EXPECT_EQ(static_cast<int>(battle.skillsManager->skillSelectionCommands.size()), 1);
  EXPECT_EQ(NewestLabel(), "+1xp");
  ASSERT_NE(Newest(), nullptr);
  EXPECT_EQ(Newest()->text->color(), platform::Color(0, 1, 1, 1));
}

TEST_F(ExperienceTest, TheExperiencePassiveIsAddedToEveryOrb) {
  StartQuietBattle();
  // A passive of 0.5 makes an orb of 1 worth 1 * (1 + 0.5) = 1.5. Three orbs give 4.5; the fourth
  // makes 6, which pays the cost of 5 and leaves 1 towards the next 8.
  battle.playerCastle->SetPassiveStatMultiplier(Stat::Experience, 0.5f);
  for (int i = 0; i < 3; ++i) Orb();
  EXPECT_EQ(BarText(), "XP: 4.5/5");
  EXPECT_EQ(NewestLabel(), "+1.5xp");
  Orb();
  EXPECT_EQ(xp().Level(), 1);
  EXPECT_FLOAT_EQ(xp().Exp(), 1);
  EXPECT_EQ(BarText(), "XP: 1/8");
  // Experience given without the multiplier (a reward, not an orb) is taken as it is.
  xp().AddExperience(2, false, Vector3());
  EXPECT_FLOAT_EQ(xp().Exp(), 3);
}

// One call buys at most one level and the surplus is kept: 100 - 5 leaves 95, 95 + 1 - 8 leaves
// 88, 88 + 1 - 12 leaves 77. The last step adds 0 and still levels up, 77 - 18 = 59, so the check
// must not be skipped for an empty amount.
TEST_F(ExperienceTest, OneLevelUpPerOrbEvenForAHugeOne) {
  StartQuietBattle();
  struct Step {
    float amount;
    int level;
    float exp;
    int next;
  };
  const Step steps[] = {{100, 1, 95, 8}, {1, 2, 88, 12}, {1, 3, 77, 18}, {0, 4, 59, 27}};
  for (const Step& s : steps) {
    xp().AddExperience(s.amount, false, Vector3());
    EXPECT_EQ(xp().Level(), s.level) << "after " << s.amount;
    EXPECT_FLOAT_EQ(xp().Exp(), s.exp);
    EXPECT_EQ(xp().ExpToNextLevel(), s.next);
  }
  // Four levels leave four choices waiting; none is merged with another.
  EXPECT_EQ(static_cast<int>(battle.skillsManager->skillSelectionCommands.size()), 4);
}

TEST_F(ExperienceTest, ALevelUpHealsTheCastleByItsTalentAndPopsTheBar) {
  GiveTalents({{TalentEffect::LevelupHeal, 100}});
  StartQuietBattle();
  // The castle starts at 1000, so 1000 - 300 + 100 from the talent gives the 800 below.
  battle.playerCastle->TakeDamage(300);
  xp().AddExperience(5, false, Vector3());
  EXPECT_FLOAT_EQ(battle.playerCastle->health, 800);
  // The pop runs in real time, through the freeze.
  world.Step(0.15);
  // At 0.15 s the bar is still enlarged, and by 0.35 s it is back to its normal size, although the
  // level-up has set the time scale to 0.
  EXPECT_GT(xp().expBar->transform()->localScale().x, 1.1f);
  world.Step(0.2);
  EXPECT_NEAR(xp().expBar->transform()->localScale().x, 1, 1e-4);
}

// The costs 5, 8, 12 and 18 add up to thresholds of 5, 13, 25 and 43. A total exactly on a
// threshold buys the level and one below it does not: 12 gives 1, 13 gives 2. A negative total
// gives 0. Unlike AddExperience, one call here counts several levels.
TEST_F(ExperienceTest, GetLevelFromExpCountsTheLevelUpsATotalBuys) {
  struct Case {
    float total;
    int levels;
  };
  const Case cases[] = {{0, 0}, {4.99f, 0}, {5, 1}, {12, 1}, {13, 2}, {25, 3}, {43, 4}, {-3, 0}};
  for (const Case& c : cases) EXPECT_EQ(PlayerExperienceHandler::GetLevelFromExp(c.total), c.levels) << c.total;
}

TEST_F(ExperienceTest, APickupWaitsThenFliesToTheCollectionLineAndPays) {
  StartQuietBattle();
  ExpPickup* orb = Drop(ExpPickup::Type::Experience, {1, 5, 0.5f});
  world.Step(0.45);
  EXPECT_FALSE(orb->inPool);
  EXPECT_FLOAT_EQ(orb->transform()->position().y, 5);  // still waiting
  // Up to 0.7 s more, stopping at the frame it lands (its floating text lives half a second).
  for (int frame = 0; frame < 63 && !orb->inPool; ++frame) world.StepFrame();
  EXPECT_TRUE(orb->inPool);
  const Vector3 landed = orb->transform()->position();
  EXPECT_NEAR(landed.y, 0, 1e-4);
  // The landing height is fixed, but any x within 2 units of the centre is accepted; z stays as
  // dropped.
  EXPECT_LE(std::fabs(landed.x), 2.0f);
  EXPECT_FLOAT_EQ(landed.z, 0.5f);
  EXPECT_FLOAT_EQ(xp().Exp(), 1);
  EXPECT_EQ(NewestLabel(), "+1xp");
  ASSERT_NE(Newest(), nullptr);
  EXPECT_NEAR(Newest()->worldPosition.y, 0, 0.01f);  // at most one frame of its rise
  EXPECT_EQ(xp().expPickupPool.CountInactive(), 1);
}

TEST_F(ExperienceTest, APickupCollectedWhilePausedWaitsForPlay) {
  StartQuietBattle();
  Drop(ExpPickup::Type::Experience, {0, 4, 0});
  world.Step(0.6);  // in flight or about to be
  TimeManager::AddReasonForPause("Test");
  // Three seconds would be ample for the rest of the flight, so an unpaid orb shows that the pause
  // holds it back. Afterwards 0.6 + 0.7 = 1.3 s of play have passed, more than the 1.15 s allowed
  // for a landing in the test above.
  world.Step(3);
  EXPECT_FLOAT_EQ(xp().Exp(), 0);
  TimeManager::RemoveReasonForPause("Test");
  world.Step(0.7);
  EXPECT_FLOAT_EQ(xp().Exp(), 1);
}

TEST_F(ExperienceTest, GoldPaysTheWalletAndTheBattleCount) {
  StartQuietBattle();
  // Only the difference is checked, so the starting balance does not matter. Each coin is worth 1
  // and counts in both the wallet and the battle's own gold.
  const int walletBefore = playerData->Gold();
  Drop(ExpPickup::Type::Gold, {-1, 3, 0});
  Drop(ExpPickup::Type::Gold, {1, 3, 0});
  world.Step(1.2);
  EXPECT_EQ(battle.goldHandler->GetGold(), 2);
  EXPECT_EQ(playerData->Gold(), walletBefore + 2);
  EXPECT_EQ(NewestLabel(), "+1g");
  ASSERT_NE(Newest(), nullptr);
  EXPECT_EQ(Newest()->text->color(), platform::Color(1, 0.92156863f, 0.015686275f, 1));
}

TEST_F(ExperienceTest, AHealthPickupHealsFiftyPlusTheTalent) {
  GiveTalents({{TalentEffect::PickupHeal, 20}});
  StartQuietBattle();
  // 1000 - 500 + 50 + 20 = 570: the talent is a flat amount on top of the base heal.
  battle.playerCastle->TakeDamage(500);
  Drop(ExpPickup::Type::Health, {0, 3, 0});
  world.Step(1.2);
  EXPECT_FLOAT_EQ(battle.playerCastle->health, 570);
}

TEST_F(ExperienceTest, BattleGoldIsNeverSpent) {
  StartQuietBattle();
  GoldHandler& gold = *battle.goldHandler;
  gold.AddGold(10, Vector3());
  ASSERT_NE(Newest(), nullptr);
  EXPECT_EQ(Newest()->worldPosition, gold.transform()->position());  // zero: at the handler
  // Opened after AddGold, so the warning count covers just the two spend calls.
  LogCapture log;
  gold.SpendGold(5);
  gold.SpendGold(0);
  EXPECT_EQ(gold.GetGold(), 10);
  EXPECT_EQ(log.Count(platform::LogType::Warning), 1u);
  EXPECT_TRUE(log.Contains("Not enough gold in the pool!", platform::LogType::Warning));
}

TEST_F(ExperienceTest, APickupReleasedEarlyNeverPays) {
  StartQuietBattle();
  ExpPickup* orb = Drop(ExpPickup::Type::Experience, {0, 4, 0});
  world.Step(0.8);  // mid-flight at the latest
  // Released by hand before it lands. Pooled pickups are reused, so a flight left running would
  // pay for an orb that is no longer on the field.
  xp().expPickupPool.Release(orb);
  world.Step(1);
  EXPECT_FLOAT_EQ(xp().Exp(), 0);
}

// Art is read only where something is drawn: headless builds name no file; a drawing build shows
// each pickup's own picture, small, over the enemies, and each castle size at its authored size.
TEST_F(ExperienceTest, PrefabsLoadTheirPicturesOnlyWhenDrawn) {
  struct Case {
    ExpPickup::Type type;
    const char* sprite;
  };
  const Case cases[] = {{ExpPickup::Type::Experience, "battle/exp_orb"},
                        {ExpPickup::Type::Gold, "battle/coin"},
                        {ExpPickup::Type::Health, "battle/heart"}};
  // The flag is shared by the whole program, so its value is kept here and put back for later
  // tests.
  const bool wasHeadless = platform::Application::isHeadless;
  // Headless comes first so that the loop ends with drawing on, which the castle prefab below
  // needs to get its picture.
  for (bool headless : {true, false}) {
    platform::Application::isHeadless = headless;
    for (const Case& c : cases) {
      platform::GameObject* go = platform::Instantiate(battle::PickupPrefab(c.type));
      ASSERT_EQ(go->GetComponent<ExpPickup>()->type, c.type);
      auto* renderer = go->GetComponentInChildren<platform::SpriteRenderer>();
      ASSERT_NE(renderer, nullptr);
      EXPECT_EQ(renderer->sortingOrder, 60);
      if (headless) {
        EXPECT_EQ(renderer->sprite, nullptr);
      } else {
        ASSERT_NE(renderer->sprite, nullptr) << c.sprite;
        EXPECT_EQ(renderer->sprite->name(), c.sprite);
        // The longer side is measured, so pictures of different shapes are held to the same 0.45
        // units.
        const platform::Vector2 size = renderer->worldSize();
        EXPECT_NEAR(std::fmax(size.x, size.y), 0.45f, 1e-3) << c.sprite;
      }
    }
  }
  CastleSizeLevelData data;
  // The 2D points must come back as tower transforms in the same order, with z at 0.
  data.towerPositions = {{-1, 0.8f}, {1, 0.9f}};
  data.sprite.name = "castle/size_0";
  data.spriteSize = {3.8f, 2.7f};
  data.spriteOffset = {0, 0.15f};
  platform::GameObject* size = platform::Instantiate(battle::CastleSizeLevelPrefab(data));
  platform::Application::isHeadless = wasHeadless;
  auto* level = size->GetComponent<CastleSizeLevel>();
  ASSERT_EQ(level->towerPositions.size(), 2u);
  EXPECT_EQ(level->towerPositions[1]->localPosition(), Vector3(1, 0.9f, 0));
  auto* picture = size->GetComponentInChildren<platform::SpriteRenderer>();
  ASSERT_NE(picture->sprite, nullptr);
  EXPECT_NEAR(picture->worldSize().x, 3.8f, 1e-3);
  EXPECT_NEAR(picture->worldSize().y, 2.7f, 1e-3);
  EXPECT_NEAR(picture->transform()->localPosition().y, 0.15f, 1e-6);
}

}  // namespace
}  // namespace wktest
