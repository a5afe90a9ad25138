// The small records: cards, powers, talents and items.
#include <gtest/gtest.h>

#include "battle/player_castle.h"
#include "content/active_power_data.h"
#include "content/daily_offer_option_scriptable.h"
#include "content/item_data.h"
#include "content/passive_skill_card_data.h"
#include "content/talent_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "progression/talents_manager.h"
#include "support/test_world.h"

namespace {

// The level count comes from the size of levels, not from levelStatIncreases. A tower card built
// with no levels reports 0, so MaxLevel must cope with an empty list.
TEST(SkillCardData, MaxLevelCountsLevelsAndUnlockDefaultsToProgression) {
  PassiveSkillCardData card;
  card.levels.resize(3);
  card.levelStatIncreases = {0.1f, 0.2f, 0.3f};
  EXPECT_EQ(card.MaxLevel(), 3);
  EXPECT_FALSE(card.isTower);
  EXPECT_EQ(card.GetUnlockType(), UnlockType::Progression);
  EXPECT_FALSE(card.UnlockedFromStart());
  card.unlockType = UnlockType::Start;
  EXPECT_TRUE(card.UnlockedFromStart());
  EXPECT_FLOAT_EQ(card.GetStatIncrease(2), 0.3f);
  // The index is zero-based and clamps at the top: with three increases, index 2 reads the third
  // value, 0.3, and index 7 falls back to that same last entry instead of reading past the end.
  EXPECT_FLOAT_EQ(card.GetStatIncrease(7), 0.3f);
  TowerSkillCardData tower;
  EXPECT_TRUE(tower.isTower);
  EXPECT_EQ(tower.MaxLevel(), 0);
}

// These cases write preferences or create game objects, so they run on the WorldTest base; the
// plain TEST cases in between need neither.
class RecordsTest : public wktest::WorldTest {};

// The preference key is a fixed prefix plus the card's skillID text, so changing either one would
// lose the flags already stored for players.
TEST_F(RecordsTest, HasEverBeenOfferedIsStoredAsOneOrZero) {
  TowerSkillCardData card;
  const std::string key = "TowerHasBeenOffered_" + card.skillID.ToString();
  EXPECT_FALSE(card.HasEverBeenOffered());
  card.SetHasEverBeenOffered(true);
  EXPECT_EQ(platform::Prefs::GetInt(key), 1);
  EXPECT_TRUE(card.HasEverBeenOffered());
  // Only an exact 1 counts as offered. A stored 2 reads as false, so the getter compares with 1
  // and does not test for non-zero.
  platform::Prefs::SetInt(key, 2);
  EXPECT_FALSE(card.HasEverBeenOffered());
  card.SetHasEverBeenOffered(false);
  EXPECT_EQ(platform::Prefs::GetInt(key), 0);
}

// The bonus is a fraction taken off the base: 40 * (1 - 0.25) = 30. Setting the stat again
// replaces the old value, since 40 * (1 - 0.5) = 20, while adding the two would have given 10. A
// stat that was never set reads 0.
TEST_F(RecordsTest, CooldownTakesTheCastlesBonusAtTheMomentOfAsking) {
  ActivePowerData power;
  power.cooldown = 40;
  EXPECT_FLOAT_EQ(power.Cooldown(), 40);  // no castle in the scene
  PlayerCastle* castle = platform::GameObject::Create("Castle")->AddComponent<PlayerCastle>();
  ASSERT_EQ(PlayerCastle::Instance(), castle);
  castle->SetPassiveStatMultiplier(Stat::Cooldown, 0.25f);
  EXPECT_FLOAT_EQ(power.Cooldown(), 30);
  castle->SetPassiveStatMultiplier(Stat::Damage, 0.5f);  // other stats leave it alone
  castle->SetPassiveStatMultiplier(Stat::Cooldown, 0.5f);
  EXPECT_FLOAT_EQ(power.Cooldown(), 20);
  EXPECT_FLOAT_EQ(castle->GetPassiveStatMultiplier(Stat::Health), 0);
}

TEST_F(RecordsTest, PowerUnlocksByFlagOrTalentTotal) {
  platform::GameObject* go = platform::GameObject::Create("Talents");
  // The component is attached while the object is inactive, so TalentsManager is already in place
  // when the object is switched on.
  go->SetActive(false);
  go->AddComponent<TalentsManager>();
  go->SetActive(true);
  ActivePowerData power;
  power.talent = TalentEffect::Meteorites;
  EXPECT_FALSE(power.Unlocked());  // nothing bought
  EXPECT_FALSE(power.Talent().has_value());
  // The talent field alone is not enough: Talent() stays empty until assignTalent is set, even
  // though Meteorites was stored earlier.
  power.assignTalent = true;
  EXPECT_EQ(power.Talent(), TalentEffect::Meteorites);
  power.alwaysUnlocked = true;
  EXPECT_TRUE(power.Unlocked());
  power.parameters["damage"] = 60;
  EXPECT_FLOAT_EQ(power.GetParameter("damage"), 60);
  // A parameter missing from the map yields the caller's fallback, here 1.5.
  EXPECT_FLOAT_EQ(power.GetParameter("radius", 1.5f), 1.5f);
}

TEST(TalentData, FirstLevelDescriptionFallsBack) {
  TalentData talent;
  talent.talentDescription = "+5% damage.";
  EXPECT_EQ(talent.TalentDescriptionOnFirstLevel(), "+5% damage.");
  talent.talentDescriptionOnFirstLevel = "Every weapon deals 5% more damage.";
  EXPECT_EQ(talent.TalentDescriptionOnFirstLevel(), "Every weapon deals 5% more damage.");
}

TEST(ItemData, CloneSharesNothing) {
  Item original;
  // This initialiser is positional: the 5 lands in damage and the last false in equipped, as the
  // checks below rely on. Reordering the fields of the item data would silently shift these
  // values.
  original.data = {
      "RustySword",           "Rusty Sword", "KnightSword", ItemType::Weapon, {"items/rustysword"}, 0, 5, 0,
      "Better than nothing.", false};
  Item owned{original.data.Clone()};
  owned.data.equipped = true;
  owned.data.itemName = "Renamed";
  owned.data.icon.name = "items/other";
  owned.data.damage = 99;
  EXPECT_FALSE(original.data.equipped);
  EXPECT_EQ(original.data.itemName, "Rusty Sword");
  EXPECT_EQ(original.data.icon.name, "items/rustysword");
  EXPECT_EQ(original.data.damage, 5);
  Item copy{original.data.Clone()};
  EXPECT_EQ(copy.data.resourcesName, "RustySword");
  EXPECT_EQ(copy.data.resourceUpgradeName, "KnightSword");
  EXPECT_EQ(copy.data.description, "Better than nothing.");
}

// Steps past the end keep the last price, so step 5 of two options costs 40. With no options the
// result is null, which callers must check. The daily purchase limit equals the number of options.
TEST(DailyOffer, PriceStepClampsToTheLast) {
  DailyOfferOptionScriptable offer;
  EXPECT_EQ(offer.GetBuyOption(0), nullptr);
  offer.buyOptions.resize(2);
  offer.buyOptions[0].amount = 20;
  offer.buyOptions[1].amount = 40;
  EXPECT_EQ(offer.GetBuyOption(0)->amount, 20);
  EXPECT_EQ(offer.GetBuyOption(1)->amount, 40);
  EXPECT_EQ(offer.GetBuyOption(5)->amount, 40);
  EXPECT_EQ(offer.MaxPurchasesPerDay(), 2);
}

}  // namespace
