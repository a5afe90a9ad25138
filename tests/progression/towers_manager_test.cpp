/*
 * Checks how the collection of tower and passive cards is read from the preferences, upgraded,
 * unlocked by progress and listed for sale. A test adds cards to the fixture and stores levels,
 * experience or unlock flags under keys made from the card's id, then calls Start, which hands the
 * cards to a new manager. Changes are verified through the manager's getters, the stored values
 * and the two event counters. Tests of progression also complete levels and start a level manager
 * before the check runs.
 */
#include "progression/towers_manager.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "progression/level_manager.h"
#include "progression/progression_fixture.h"

using platform::Prefs;

namespace {

class TowersManagerTest : public wktest::ProgressionTest {
 protected:
  // Both events are static and outlast any one manager, while the handlers capture this fixture.
  // TearDown must unsubscribe them, or a later test would call into a fixture that is gone.
  void SetUp() override {
    ProgressionTest::SetUp();
    modifiedToken = TowersManager::TowersModified.Subscribe([this](TowersManager&) { ++towersModified; });
    passivesToken = TowersManager::PassivesModified.Subscribe([this](TowersManager&) { ++passivesModified; });
  }
  void TearDown() override {
    TowersManager::TowersModified.Unsubscribe(modifiedToken);
    TowersManager::PassivesModified.Unsubscribe(passivesToken);
    ProgressionTest::TearDown();
  }
  TowerSkillCardData& AddTower(const std::string& name, UnlockType unlock = UnlockType::Progression) {
    TowerSkillCardData& t = towers.emplace_back();
    t.skillName = name;
    t.unlockType = unlock;
    return t;
  }
  PassiveSkillCardData& AddPassive(const std::string& name, UnlockType unlock = UnlockType::Progression) {
    PassiveSkillCardData& p = passives.emplace_back();
    p.skillName = name;
    p.unlockType = unlock;
    return p;
  }
  // The manager gets pointers to the cards present at this moment, in the order they were added; a
  // card added afterwards is unknown to it. The deques keep those pointers valid.
  TowersManager* Start() {
    return wktest::MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const auto& t : towers) m.allTowers.push_back(&t);
      for (const auto& p : passives) m.allPassives.push_back(&p);
    });
  }
  // Takes over the worlds the content fixture holds now, so AddWorld has to come first.
  LevelManager* StartLevels() {
    return wktest::MakeManager<LevelManager>("LevelManager", [this](LevelManager& m) { m.worlds = content.worlds; });
  }
  std::deque<TowerSkillCardData> towers;
  std::deque<PassiveSkillCardData> passives;
  int towersModified = 0, passivesModified = 0;
  platform::EventToken modifiedToken = 0, passivesToken = 0;
};

TEST_F(TowersManagerTest, UpgradeCostsFollowTheTablesByCurrentLevel) {
  TowerSkillCardData& bow = AddTower("Bow", UnlockType::Start);
  struct Case {
    int level;
    int exp;
    int gold;
  };
  // Each row is the price of leaving that level: going from 1 to 2 takes 10 experience and 25
  // gold. In these rows gold stops rising at 50 from level 2 on, while experience keeps growing up
  // to level 63, the last one with an upgrade.
  const Case cases[] = {{0, 5, 0}, {1, 10, 25}, {2, 25, 50}, {10, 500, 50}, {63, 1000000, 50}};
  for (const Case& c : cases) {
    Prefs::SetInt("TowerLevel_" + bow.skillID.ToString(), c.level);
    TowersManager* manager = Start();
    EXPECT_EQ(manager->GetLevel(bow.skillID), c.level);
    EXPECT_EQ(manager->GetExpToNextLevel(bow.skillID), c.exp) << "level " << c.level;
    EXPECT_EQ(manager->GetUpgradeGoldCost(bow.skillID), c.gold) << "level " << c.level;
    // Levels are read only at start, so each row needs a new manager; the old one is destroyed and
    // a frame run before the next is made.
    platform::Destroy(manager->gameObject());
    world.StepFrame();
  }
}

TEST_F(TowersManagerTest, DamageMultiplierCompoundsPerLevel) {
  TowerSkillCardData& bow = AddTower("Bow");
  TowersManager* manager = Start();
  // The default bonus is 10% per level, multiplied up: level 2 gives 1.1 * 1.1 = 1.21, not 1.2.
  // Level 0 and negative levels give 1.
  const std::pair<int, float> cases[] = {{-2, 1.0f}, {0, 1.0f}, {1, 1.1f}, {2, 1.21f}, {5, 1.61051f}};
  for (auto [level, expected] : cases)
    EXPECT_NEAR(manager->GetDamageMultiplierAtLevel(bow, level), expected, 1e-5f) << "level " << level;
  manager->damagePercentMultiplierPerLevel = 0.5f;
  EXPECT_FLOAT_EQ(manager->GetDamageMultiplierAtLevel(bow, 2), 2.25f);
  // The running manager still has level 0 for this tower; had it read the new value, the result
  // would be 1.5 cubed, or 3.375.
  Prefs::SetInt("TowerLevel_" + bow.skillID.ToString(), 3);
  EXPECT_FLOAT_EQ(manager->GetDamageMultiplierCurrent(bow), 1.0f) << "the level is read once at start";
}

TEST_F(TowersManagerTest, StartReadsTheCollectionAndStartCardsAreAlwaysOwned) {
  TowerSkillCardData& bow = AddTower("Bow", UnlockType::Start);
  TowerSkillCardData& cannon = AddTower("Cannon");
  TowerSkillCardData& flame = AddTower("Flame");
  PassiveSkillCardData& armor = AddPassive("Armor", UnlockType::Start);
  PassiveSkillCardData& speed = AddPassive("Speed");
  Prefs::SetInt("TowerUnlocked_" + flame.skillID.ToString(), 1);
  // A stored 0 does not take a start card away: its unlock type outweighs the flag.
  Prefs::SetInt("TowerUnlocked_" + bow.skillID.ToString(), 0);
  // Experience is kept for a locked tower too, and gathering it does not unlock the card.
  Prefs::SetInt("TowerExp_" + cannon.skillID.ToString(), 42);
  TowersManager* manager = Start();
  EXPECT_EQ(manager->GetUnlockedTowers(), (std::vector<const TowerSkillCardData*>{&bow, &flame}));
  EXPECT_EQ(manager->GetLockedTowers(), std::vector<const TowerSkillCardData*>{&cannon});
  EXPECT_EQ(manager->GetExp(cannon.skillID), 42);
  EXPECT_EQ(manager->GetUnlockedPassives(), std::vector<const PassiveSkillCardData*>{&armor});
  manager->UnlockPassive(speed);
  EXPECT_EQ(passivesModified, 2) << "the card form raises the event a second time";
  EXPECT_TRUE(TowersManager::IsPassiveUnlocked(speed));
  EXPECT_TRUE(manager->GetLockedPassives().empty());
  EXPECT_EQ(manager->GetTowerData(flame.skillID), &flame);
  // A lookup needs the card's own id object; a second id built from the same text finds nothing.
  com::Velmo::Tools::UniqueID sameText(flame.skillID.ToString());
  EXPECT_EQ(manager->GetTowerData(sameText), nullptr) << "matched by the id object";
}

TEST_F(TowersManagerTest, UpgradeSpendsTheExperienceAndRaisesTheLevel) {
  TowerSkillCardData& bow = AddTower("Bow", UnlockType::Start);
  Prefs::SetInt("TowerLevel_" + bow.skillID.ToString(), 1);
  TowersManager* manager = Start();
  // Level 1 asks for 10 experience, so 12 leaves 2 after the upgrade. Adding raises the event
  // once, and the upgrade raises it twice more.
  manager->AddExp(bow.skillID, 12);
  EXPECT_EQ(towersModified, 1);
  manager->UpgradeTower(bow.skillID);
  EXPECT_EQ(manager->GetLevel(bow.skillID), 2);
  EXPECT_EQ(manager->GetExp(bow.skillID), 2);
  EXPECT_EQ(towersModified, 3) << "experience spent, then level raised";
  EXPECT_EQ(Prefs::GetInt("TowerLevel_" + bow.skillID.ToString()), 2);
  EXPECT_EQ(Prefs::GetInt("TowerExp_" + bow.skillID.ToString()), 2);

  wktest::LogCapture log;
  // A refused upgrade changes neither level nor experience and raises no event.
  manager->UpgradeTower(bow.skillID);  // needs 25
  EXPECT_TRUE(log.ContainsError("Not enough experience or gold to upgrade tower"));
  EXPECT_EQ(manager->GetLevel(bow.skillID), 2);
  EXPECT_EQ(manager->GetExp(bow.skillID), 2);
  EXPECT_EQ(towersModified, 3);
}

TEST_F(TowersManagerTest, ATowerAtTheTopLevelHasNoNextUpgrade) {
  TowerSkillCardData& bow = AddTower("Bow", UnlockType::Start);
  Prefs::SetInt("TowerLevel_" + bow.skillID.ToString(), 64);
  // INT_MAX is the answer for a level with no next upgrade. The stored experience is one below it,
  // the most a tower can hold and still fall short, and the refusal must leave it unspent.
  Prefs::SetInt("TowerExp_" + bow.skillID.ToString(), INT_MAX - 1);
  TowersManager* manager = Start();
  EXPECT_EQ(manager->GetExpToNextLevel(bow.skillID), INT_MAX);
  wktest::LogCapture log;
  manager->UpgradeTower(bow.skillID);
  EXPECT_EQ(manager->GetLevel(bow.skillID), 64);
  EXPECT_TRUE(log.AnyErrorContains("Bow", "top level"));
  EXPECT_EQ(manager->GetExp(bow.skillID), INT_MAX - 1);
}

// The second unlock finds the card already owned and does nothing, so callers may repeat it
// without a duplicate in the list or an extra event.
TEST_F(TowersManagerTest, UnlockTowerTwiceAddsItOnceAndRaisesTheEventOnce) {
  TowerSkillCardData& cannon = AddTower("Cannon");
  TowersManager* manager = Start();
  manager->UnlockTower(cannon.skillID);
  manager->UnlockTower(cannon.skillID);
  EXPECT_EQ(manager->GetUnlockedTowers().size(), 1u);
  EXPECT_EQ(towersModified, 1);
  EXPECT_EQ(Prefs::GetInt("TowerUnlocked_" + cannon.skillID.ToString()), 1);
}

TEST_F(TowersManagerTest, NextTowerWrapsAndStartsOverForAStranger) {
  TowerSkillCardData& a = AddTower("A", UnlockType::Start);
  TowerSkillCardData& b = AddTower("B");
  TowerSkillCardData& c = AddTower("C", UnlockType::Start);
  TowersManager* manager = Start();
  // The flag chooses the list to walk: true gives A, C and false gives A, B, C. The last entry
  // leads back to the first, and an id that is not in the list also yields the first.
  EXPECT_EQ(manager->GetNextTowerID(a.skillID, true), &c.skillID);
  EXPECT_EQ(manager->GetNextTowerID(c.skillID, true), &a.skillID);
  EXPECT_EQ(manager->GetNextTowerID(b.skillID, true), &a.skillID) << "B is not unlocked";
  EXPECT_EQ(manager->GetNextTowerID(a.skillID, false), &b.skillID);
  const auto* drawn = manager->GetRandomTowerID(true);
  EXPECT_TRUE(drawn == &a.skillID || drawn == &c.skillID);
}

TEST_F(TowersManagerTest, ProgressionUnlocksFollowTheLastCompletedLevel) {
  content.AddWorld(5);
  content.AddWorld(5);
  content.AddWorld(5);
  TowerSkillCardData& gate = AddTower("Gate");
  gate.unlockOnWorld = 1;
  gate.unlockOnBattle = 3;
  struct Case {
    int world;
    int battle;
    bool unlocked;
  };
  // World and battle count from 0, and the world is compared first: battle 4 of world 0 is too
  // early for a gate at world 1, battle 3, while battle 0 of world 2 is past it.
  const Case cases[] = {{0, 4, false}, {1, 2, false}, {1, 3, true}, {2, 0, true}};
  for (const Case& c : cases) {
    // Without this the unlock stored by the {1, 3} row would carry over, and the last row would
    // pass without its own check.
    Prefs::DeleteAll();
    // Completes every level of the earlier worlds and levels 0 to battle of the last one: {1, 3}
    // marks 5 + 4 = 9 levels.
    for (int w = 0; w <= c.world; ++w)
      for (int l = 0; l < 5 && (w < c.world || l <= c.battle); ++l) content.worlds[w]->levels[l]->SetCompleted(true);
    LevelManager* levels = StartLevels();
    TowersManager* manager = Start();
    manager->CheckForTowerUnlock();
    EXPECT_EQ(manager->IsTowerUnlocked(gate), c.unlocked) << "world " << c.world << " battle " << c.battle;
    platform::Destroy(manager->gameObject());
    platform::Destroy(levels->gameObject());
    world.StepFrame();
  }
}

TEST_F(TowersManagerTest, NoCompletedLevelMeansNoProgressionCheck) {
  content.AddWorld(3);
  TowerSkillCardData& early = AddTower("Early");
  PassiveSkillCardData& earlyPassive = AddPassive("EarlyPassive");
  StartLevels();
  TowersManager* manager = Start();
  manager->CheckForTowerUnlock();
  manager->CheckForPassiveUnlock();
  EXPECT_FALSE(manager->IsTowerUnlocked(early));
  EXPECT_FALSE(TowersManager::IsPassiveUnlocked(earlyPassive));
  // Counters only go up, so a sum of 0 proves that neither event was raised.
  EXPECT_EQ(towersModified + passivesModified, 0);
}

TEST_F(TowersManagerTest, LoadingTheMenuSceneChecksTowersAndPassives) {
  content.AddWorld(3);
  content.worlds[0]->levels[0]->SetCompleted(true);
  TowerSkillCardData& first = AddTower("First");
  TowerSkillCardData& later = AddTower("Later");
  // Only battle 0 is completed, so this card must stay locked when the menu loads, while the cards
  // with default requirements open.
  later.unlockOnBattle = 2;
  PassiveSkillCardData& passive = AddPassive("Passive");
  // Progress must not open a card that is sold for currency; the exact list checked after the menu
  // load would show it.
  AddTower("Bought", UnlockType::Currency);
  StartLevels();
  TowersManager* manager = Start();
  // The scenes can be empty: the check depends on which scene is loaded, and GameScene must not
  // trigger it.
  platform::SceneManager::RegisterScene("GameScene", [](platform::Scene&) {});
  platform::SceneManager::RegisterScene("MenuScene", [](platform::Scene&) {});
  platform::SceneManager::LoadScene("GameScene");
  EXPECT_TRUE(manager->GetUnlockedTowers().empty());
  platform::SceneManager::LoadScene("MenuScene");
  EXPECT_EQ(manager->GetUnlockedTowers(), std::vector<const TowerSkillCardData*>{&first});
  EXPECT_TRUE(TowersManager::IsPassiveUnlocked(passive));
  EXPECT_FALSE(manager->IsTowerUnlocked(later));
  EXPECT_EQ(TowersManager::Instance(), manager) << "the manager survived both loads";
}

TEST_F(TowersManagerTest, CardsLeftToPurchaseAreLockedShopCardsTowersFirst) {
  TowerSkillCardData& iap = AddTower("Iap", UnlockType::IAP);
  iap.unlockIAPID = "com.example.iap";
  // A shop card without a product id or a price cannot be sold, so this one and Free below are
  // left out of the result.
  AddTower("IapNoProduct", UnlockType::IAP);
  TowerSkillCardData& priced = AddTower("Priced", UnlockType::Currency);
  priced.unlockCost = 100;
  AddTower("Free", UnlockType::Currency);
  TowerSkillCardData& owned = AddTower("Owned", UnlockType::Currency);
  owned.unlockCost = 100;
  PassiveSkillCardData& passive = AddPassive("PricedPassive", UnlockType::Currency);
  passive.unlockCost = 5;
  AddTower("Progress");
  TowersManager* manager = Start();
  // Owned has a price like Priced and drops out only because it is unlocked. Progress is locked
  // too, but its unlock type is not a shop one.
  manager->UnlockTower(owned.skillID);
  EXPECT_EQ(manager->GetCardsLeftToPurchase(), (std::vector<const SkillCardData*>{&iap, &priced, &passive}));
}

}  // namespace
