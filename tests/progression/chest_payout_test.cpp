/*
 * Pays chests into a player and a tower manager and checks both the returned payout and what those
 * two objects then hold. The fixture creates the player before each test, while a test that needs
 * towers calls MakeTowers before paying. Tower chests split points between unlocked towers, gear
 * chests draw item templates, and a chest with nothing to draw from logs an error and returns an
 * empty payout.
 */
#include "progression/chest_payout.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>

#include "content/chest_data.h"
#include "content/item_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "progression/progression_fixture.h"
#include "progression/towers_manager.h"

namespace {

class ChestPayoutTest : public wktest::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    player = platform::GameObject::Create("PlayerData")->AddComponent<PlayerData>();
  }
  // `unlocked` towers unlocked from the start and one that is not.
  void MakeTowers(int unlocked) {
    // The bound is inclusive: MakeTowers(5) makes Tower 0 to Tower 4 unlocked and Tower 5 locked,
    // and MakeTowers(0) makes a single locked one.
    for (int i = 0; i <= unlocked; ++i) {
      TowerSkillCardData& t = towers.emplace_back();
      t.skillName = "Tower " + std::to_string(i);
      t.unlockType = i < unlocked ? UnlockType::Start : UnlockType::Progression;
    }
    towersManager = wktest::MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const auto& t : towers) m.allTowers.push_back(&t);
    });
  }
  static ChestData TowerChest(int points, int maxDifferent) {
    ChestData c;
    c.chestName = "Tower Chest";
    c.towersExp = true;
    c.rewardAmount = points;
    c.maxDifferentTowers = maxDifferent;
    return c;
  }

  PlayerData* player = nullptr;
  TowersManager* towersManager = nullptr;
  // The manager and the tests keep pointers to these elements. A deque leaves them valid when
  // emplace_back adds more, where a vector could move them.
  std::deque<TowerSkillCardData> towers;
};

TEST_F(ChestPayoutTest, TowerPointsGoToAtMostTheAllowedNumberOfUnlockedTowers) {
  MakeTowers(5);
  const ChestData chest = TowerChest(10, 2);
  std::set<const TowerSkillCardData*> everPaid;
  bool sawTwo = false;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    platform::Random::InitState(seed);
    std::vector<int> before;
    // Experience adds up over the twenty seeds, since towers and manager are made once, so each
    // run is measured against its own starting values.
    for (const auto& t : towers) before.push_back(towersManager->GetExp(t.skillID));

    const ChestPayout paid = ChestPayout::Pay(chest);
    ASSERT_GE(paid.towers.size(), 1u);
    ASSERT_LE(paid.towers.size(), 2u);
    EXPECT_TRUE(paid.items.empty());
    int sum = 0;
    for (const ChestPayout::TowerPoints& e : paid.towers) {
      EXPECT_TRUE(towersManager->IsTowerUnlocked(*e.tower)) << e.tower->skillName;
      EXPECT_GE(e.points, 1);
      sum += e.points;
      everPaid.insert(e.tower);
    }
    EXPECT_EQ(sum, 10);
    if (paid.towers.size() == 2) {
      sawTwo = true;
      EXPECT_NE(paid.towers[0].tower, paid.towers[1].tower);
    }
    // Each tower got exactly its points.
    for (size_t i = 0; i < towers.size(); ++i) {
      int expected = before[i];
      for (const auto& e : paid.towers)
        if (e.tower == &towers[i]) expected += e.points;
      EXPECT_EQ(towersManager->GetExp(towers[i].skillID), expected) << towers[i].skillName;
    }
  }
  // Guards against a draw that picks one tower every time, which would still pass the upper limit
  // of two.
  EXPECT_TRUE(sawTwo);
  // The draws reach every unlocked tower over the runs.
  EXPECT_EQ(everPaid.size(), 5u);
}

TEST_F(ChestPayoutTest, OneAllowedTowerTakesEveryPoint) {
  MakeTowers(3);
  const ChestPayout paid = ChestPayout::Pay(TowerChest(7, 1));
  ASSERT_EQ(paid.towers.size(), 1u);
  EXPECT_EQ(paid.towers[0].points, 7);
  EXPECT_EQ(towersManager->GetExp(paid.towers[0].tower->skillID), 7);
}

TEST_F(ChestPayoutTest, AGearChestAddsCopiesOfItsDrawsToTheSavedInventory) {
  Item& sword = itemTemplates.emplace_back();
  sword.data.resourcesName = "RustySword";
  sword.data.itemName = "Rusty Sword";
  sword.data.damage = 4;
  ChestData chest;
  chest.chestName = "Gear Chest";
  chest.rewardAmount = 3;
  chest.possibleRewards = {&sword};

  const ChestPayout paid = ChestPayout::Pay(chest);
  ASSERT_EQ(paid.items.size(), 3u);
  for (const Item* item : paid.items) EXPECT_EQ(item, &sword);
  ASSERT_EQ(player->inventory().size(), 3u);
  for (const auto& owned : player->inventory()) {
    // The owned item is a separate object, so a change to it would not reach the shared template.
    EXPECT_NE(owned.get(), &sword);
    EXPECT_EQ(owned->data.resourcesName, "RustySword");
    EXPECT_EQ(owned->data.damage, 4);
  }
  // What was saved reads back.
  player->LoadInventory();
  // Still 3, not 6: loading replaces the list in memory and does not append to it.
  EXPECT_EQ(player->inventory().size(), 3u);
}

TEST_F(ChestPayoutTest, NothingToDrawFromIsAnErrorAndPaysNothing) {
  // One tower exists but is locked, so the points have no place to go.
  MakeTowers(0);
  wktest::LogCapture log;
  EXPECT_TRUE(ChestPayout::Pay(TowerChest(10, 2)).empty());
  EXPECT_TRUE(log.AnyErrorContains("Tower Chest", "no unlocked tower"));
  EXPECT_EQ(towersManager->GetExp(towers[0].skillID), 0);

  ChestData gear;
  gear.chestName = "Empty Chest";
  gear.rewardAmount = 3;
  EXPECT_TRUE(ChestPayout::Pay(gear).empty());
  EXPECT_TRUE(log.AnyErrorContains("Empty Chest", "without possible rewards"));
  EXPECT_TRUE(player->inventory().empty());
}

}  // namespace
