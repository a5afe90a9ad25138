/*
 * Checks the two talent lines: what each position costs, how progress in one line opens the other,
 * how bought entries add up to a value, and how buying moves gold and the stored counts. Tests put
 * counts in the preferences or talents in the fixture first, then call Start, which builds the
 * manager over them. Buying goes in order, so one count per line tells which entries are owned.
 */
#include "progression/talents_manager.h"

#include <gtest/gtest.h>

#include "platform/storage/prefs.h"
#include "progression/player_data.h"
#include "progression/progression_fixture.h"
#include "screens/menu/insta_shop.h"

using platform::Prefs;

namespace {

class TalentsManagerTest : public wktest::ProgressionTest {
 protected:
  // The returned reference stays valid while more talents are added, because a deque does not move
  // its elements when it grows at the end; the lines keep plain pointers to them.
  TalentData& AddTalent(TalentEffect effect, float value) {
    TalentData& t = talents.emplace_back();
    t.talentName = "talent " + std::to_string(talents.size());
    t.talentEffect = effect;
    t.valuePerLevel = value;
    return t;
  }
  // Lines of `small` and `big` entries of a filler talent unless a test sets its own.
  TalentsManager* Start(int small = 12, int big = 4) {
    // A filler is added on each call but enters a line only where the test left that line empty.
    // One object then fills all the positions of that line.
    TalentData& filler = AddTalent(TalentEffect::Health, 1);
    return wktest::MakeManager<TalentsManager>("TalentsManager", [&](TalentsManager& m) {
      m.smallTalents = smallLine;
      m.bigTalents = bigLine;
      if (m.smallTalents.empty()) m.smallTalents.assign(small, &filler);
      if (m.bigTalents.empty()) m.bigTalents.assign(big, &filler);
    });
  }
  std::deque<TalentData> talents;
  std::vector<const TalentData*> smallLine, bigLine;
};

// Position 0 has its own price in both lines; the later ones tested rise evenly, by 30 for small
// talents and by 130 for big ones.
TEST_F(TalentsManagerTest, PricesByPositionInTheLine) {
  const std::pair<int, int> small[] = {{0, 0}, {1, 50}, {2, 80}, {3, 110}};
  for (auto [n, price] : small) EXPECT_EQ(TalentsManager::SmallTalentPrice(n), price) << "small " << n;
  const std::pair<int, int> big[] = {{0, 50}, {1, 230}, {2, 360}, {3, 490}};
  for (auto [n, price] : big) EXPECT_EQ(TalentsManager::BigTalentPrice(n), price) << "big " << n;
}

TEST_F(TalentsManagerTest, TheTwoLinesGateEachOther) {
  struct Case {
    int s, b;
    bool bigLine;
    int position;
    bool hidden;
  };
  // The cases fit two rules, with positions counted from 0. Big position n needs 4n small talents:
  // position 2 is hidden at S=7 and shown at S=8. Small positions open in fours after the first:
  // position 4 still needs one big talent, 5 needs two and 9 needs three.
  const Case cases[] = {
      {0, 0, false, 0, false}, {0, 0, false, 1, true}, {0, 0, true, 0, false},  {1, 1, false, 1, false},
      {1, 1, true, 1, true},   {3, 1, true, 1, true},  {4, 1, true, 1, false},  {4, 1, false, 4, false},
      {4, 1, false, 5, true},  {5, 1, false, 5, true}, {5, 2, false, 5, false}, {8, 2, false, 9, true},
      {9, 3, false, 9, false}, {9, 2, false, 9, true}, {8, 2, true, 2, false},  {7, 2, true, 2, true},
      {2, 0, false, 3, true},
  };
  for (const Case& c : cases) {
    bool hidden = c.bigLine ? TalentsManager::BigTalentHidden(c.position, c.s, c.b)
                            : TalentsManager::SmallTalentHidden(c.position, c.s, c.b);
    EXPECT_EQ(hidden, c.hidden) << "S=" << c.s << " B=" << c.b << (c.bigLine ? " big " : " small ") << c.position;
  }
}

TEST_F(TalentsManagerTest, TalentValueSumsTheBoughtEntriesOfBothLines) {
  TalentData& damage = AddTalent(TalentEffect::DamagePercent, 0.05f);
  TalentData& bigDamage = AddTalent(TalentEffect::DamagePercent, 0.1f);
  TalentData& health = AddTalent(TalentEffect::Health, 100);
  TalentData& reroll = AddTalent(TalentEffect::CardReroll, 1);
  smallLine = {&damage, &health, &damage, &damage};
  bigLine = {&bigDamage, &reroll, &bigDamage};
  Prefs::SetInt("SmallTalentsUnlocked", 3);
  Prefs::SetInt("BigTalentsUnlocked", 1);
  TalentsManager* manager = Start();
  // Three small entries and one big one are owned: 0.05 + 0.05 + 0.1 = 0.2. The fourth small entry
  // and the third big one have the same effect but are not bought.
  EXPECT_FLOAT_EQ(manager->GetTalentValue(TalentEffect::DamagePercent), 0.2f);
  EXPECT_FLOAT_EQ(manager->GetTalentValue(TalentEffect::Health), 100.0f);
  EXPECT_FLOAT_EQ(manager->GetTalentValue(TalentEffect::CardReroll), 0.0f) << "second big entry not bought";
  EXPECT_FLOAT_EQ(manager->GetTalentValue(TalentEffect::Meteorites), 0.0f);
  manager->SetBigTalentsUnlocked(9);  // more than the line holds: only the entries that exist count
  EXPECT_FLOAT_EQ(manager->GetTalentValue(TalentEffect::CardReroll), 1.0f);
  EXPECT_EQ(Prefs::GetInt("BigTalentsUnlocked"), 9);
}

TEST_F(TalentsManagerTest, BuyingPaysGoldInOrderAndTooLittleGoldChangesNothing) {
  PlayerData* wallet = wktest::MakeManager<PlayerData>("PlayerData", [](PlayerData&) {});
  InstaShop* goldShop =
      wktest::MakeManager<InstaShop>("GoldShop", [](InstaShop& s) { s.currencyType = CurrencyType::Gold; });
  TalentsManager* manager = Start();
  EXPECT_TRUE(manager->BuyNextTalent(false)) << "the first small talent is free";
  EXPECT_EQ(manager->SmallTalentsUnlocked(), 1);
  EXPECT_FALSE(manager->CanBuySmallTalent()) << "small 1 needs a big talent";

  int bought = 0;
  EXPECT_FALSE(manager->BuyNextTalent(true, [&] { ++bought; }));
  EXPECT_EQ(manager->BigTalentsUnlocked(), 0);
  EXPECT_EQ(goldShop->openCount, 1) << "the quick shop for gold opens";
  EXPECT_EQ(bought, 0);

  wallet->AddCurrency(CurrencyType::Gold, 60);
  EXPECT_TRUE(manager->BuyNextTalent(true, [&] { ++bought; }));
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(manager->BigTalentsUnlocked(), 1);
  EXPECT_EQ(wallet->Gold(), 10);
  EXPECT_EQ(Prefs::GetInt("BigTalentsUnlocked"), 1);
  EXPECT_FALSE(manager->CanBuyBigTalent()) << "big 1 needs four small talents";
  // True with 10 gold although small 1 costs 50: the question covers the gate and the end of the
  // line, not the wallet.
  EXPECT_TRUE(manager->CanBuySmallTalent());

  wktest::LogCapture log;
  EXPECT_FALSE(manager->BuyNextTalent(true));
  EXPECT_TRUE(log.AnyErrorContains("big talent"));
  EXPECT_EQ(wallet->Gold(), 10);
}

TEST_F(TalentsManagerTest, CountsSurviveARestartAndTheEndOfALineCannotBeBought) {
  Prefs::SetInt("SmallTalentsUnlocked", 2);
  Prefs::SetInt("BigTalentsUnlocked", 1);
  // Both lines are bought out. Small position 2 would pass the gate with one big talent, so only
  // the end of the line refuses it.
  TalentsManager* manager = Start(2, 1);
  EXPECT_EQ(manager->SmallTalentsUnlocked(), 2);
  EXPECT_EQ(manager->BigTalentsUnlocked(), 1);
  EXPECT_FALSE(manager->CanBuySmallTalent());
  EXPECT_FALSE(manager->CanBuyBigTalent());
}

}  // namespace
