// The collection the player builds over the weeks, as shipped: the status towers, the unlock points
// of cards, the passives, the talent lines, the gear and the shop prices. These catch mistakes the
// loader cannot see, because each record is valid on its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/active_power_data.h"
#include "content/chest_data.h"
#include "content/content_database.h"
#include "content/content_fixture.h"
#include "content/daily_offer_option_scriptable.h"
#include "content/item_data.h"
#include "content/passive_skill_card_data.h"
#include "content/talent_data.h"
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "progression/talents_manager.h"
#include "screens/chest/gear_item_element.h"

namespace {

// The fixture hands each test the shipped content through result and db(). The tests only read it,
// so they do not depend on one another or on their order.
class ShippedCollection : public wktest::ShippedContentTest {};

// The projectile kinds whose hits put their status effect on an enemy; the others ignore it.
bool AppliesStatus(const TowerData& t) {
  // The projectile kind alone does not decide it: the tower must also be of the type that goes
  // with that kind. A Seeking projectile on a Grenade tower therefore counts as applying nothing.
  switch (t.projectile.kind) {
    case ProjectileKind::Straight:
    case ProjectileKind::Seeking:
    case ProjectileKind::DarkEnergy:
      return t.towerType == TowerKind::Shooting;
    case ProjectileKind::Grenade:
      return t.towerType == TowerKind::Grenade;
    default:
      return false;
  }
}

TEST_F(ShippedCollection, EveryStatusThatActsInPlayHasATowerThatReallyAppliesIt) {
  // Checked first and fatally, so content that failed to load is reported with its own messages
  // rather than as a run of missing towers below.
  ASSERT_TRUE(result->ok()) << ::testing::PrintToString(result->ErrorMessages());
  std::set<StatusEffectType> applied;
  for (const TowerData* t : db().towers) {
    if (!t->projectile.addStatusEffect) continue;
    EXPECT_TRUE(AppliesStatus(*t)) << t->towerName << " carries a status its weapon never applies";
    for (size_t i = 0; i < t->levels.size(); ++i) {
      EXPECT_GT(t->levels[i].projectileData.statusTime, 0)
          << t->towerName << " level " << i << " applies it for no time";
    }
    // Only a status that really lands is collected. A tower that fails the check above therefore
    // cannot also satisfy the list of required statuses below.
    if (AppliesStatus(*t)) applied.insert(t->projectile.statusEffectType);
  }
  // Slow only shows its look (it changes no speed), so no tower should promise it.
  for (StatusEffectType type : {StatusEffectType::Freeze, StatusEffectType::Stun, StatusEffectType::Root,
                                StatusEffectType::Poison, StatusEffectType::Burn}) {
    EXPECT_TRUE(applied.count(type)) << "no tower applies " << StatusEffectTypeName(type);
  }
  EXPECT_FALSE(applied.count(StatusEffectType::Slow)) << "a tower applies Slow, which does nothing in play";
}

TEST_F(ShippedCollection, EveryCardCanBeObtainedAtABattleThatExistsOrForAPrice) {
  // Both kinds of card are viewed through their common base, because the unlock rules read only
  // base fields.
  std::vector<const SkillCardData*> cards(db().towerCards.begin(), db().towerCards.end());
  cards.insert(cards.end(), db().passiveCards.begin(), db().passiveCards.end());
  for (const SkillCardData* card : cards) {
    switch (card->unlockType) {
      case UnlockType::Start:
        break;
      case UnlockType::Progression: {
        // These two are fatal because the value indexes db().worlds just below; going on with a
        // bad one would read outside the vector.
        ASSERT_GE(card->unlockOnWorld, 0) << card->skillName;
        ASSERT_LT(card->unlockOnWorld, static_cast<int>(db().worlds.size())) << card->skillName << ": no such world";
        const int battles = static_cast<int>(db().worlds[static_cast<size_t>(card->unlockOnWorld)]->levels.size());
        // Battles are counted from 0 here, so a world of 25 battles accepts 0 to 24. The failure
        // message adds 1 to the world alone.
        EXPECT_GE(card->unlockOnBattle, 0) << card->skillName;
        EXPECT_LT(card->unlockOnBattle, battles)
            << card->skillName << ": world " << card->unlockOnWorld + 1 << " has only " << battles << " battles";
        break;
      }
      case UnlockType::Currency:
        EXPECT_GT(card->unlockCost, 0) << card->skillName << " is for sale at no price";
        break;
      default:
        ADD_FAILURE() << card->skillName << " has an unlock type nothing in the game unlocks";
    }
  }
}

TEST_F(ShippedCollection, EveryStatHasAPassiveWhoseLevelsOnlyGrow) {
  std::set<Stat> covered;
  for (const PassiveSkillCardData* card : db().passiveCards) {
    covered.insert(card->statAffected);
    // Each level needs its own increase. A mismatch stops the test here, since the growth check
    // below walks only the increases and would not notice a level without one.
    ASSERT_EQ(card->levelStatIncreases.size(), card->levels.size()) << card->skillName;
    for (size_t i = 0; i < card->levelStatIncreases.size(); ++i) {
      // The first level is compared with 0 and each later one with its predecessor, strictly: 5,
      // 10, 15 passes, while 5, 5, 10 fails at level 1.
      EXPECT_GT(card->levelStatIncreases[i], i == 0 ? 0.0f : card->levelStatIncreases[i - 1])
          << card->skillName << " level " << i << " is no better than the one before";
    }
  }
  // The cast relies on the stats being numbered from 0 without gaps up to kStatCount - 1.
  for (int s = 0; s < kStatCount; ++s) EXPECT_TRUE(covered.count(static_cast<Stat>(s))) << "no passive for stat " << s;
}

// Buys the lines in the order the tab allows until nothing more can be bought; returns the counts.
std::pair<int, int> BuyEverythingReachable(int smallCount, int bigCount) {
  // Each count doubles as the index of the next talent in its line, which is why s and b are
  // passed twice below. Every pass either raises one count or returns, so the loop ends after at
  // most smallCount + bigCount + 1 passes.
  int s = 0, b = 0;
  for (;;) {
    // The bound is tested first, so the manager is never asked about a talent past the end of the
    // line. A hidden or finished small line lets the big line have its turn.
    if (s < smallCount && !TalentsManager::SmallTalentHidden(s, s, b)) {
      ++s;
    } else if (b < bigCount && !TalentsManager::BigTalentHidden(b, s, b)) {
      ++b;
    } else {
      return {s, b};
    }
  }
}

TEST_F(ShippedCollection, BothTalentLinesCanBeBoughtToTheEndAndEveryRecordIsUsedAndPictured) {
  const int smallCount = static_cast<int>(db().smallTalents.size());
  const int bigCount = static_cast<int>(db().bigTalents.size());
  // With lines of 10 and 4, a deadlock after six small and two big talents would return {6, 2} and
  // fail against {10, 4}.
  EXPECT_EQ(BuyEverythingReachable(smallCount, bigCount), std::make_pair(smallCount, bigCount))
      << "the lines gate each other so that their ends can never be reached";
  std::set<const TalentData*> used;
  std::set<TalentEffect> given;
  for (const auto* line : {&db().smallTalents, &db().bigTalents}) {
    for (const TalentData* t : *line) {
      ASSERT_NE(t, nullptr);
      used.insert(t);
      // A talent worth nothing per level does not count as giving its effect, so a power waiting
      // on that effect still fails below.
      if (t->valuePerLevel > 0) given.insert(t->talentEffect);
    }
  }
  for (const TalentData* t : db().talents) {
    EXPECT_TRUE(used.count(t)) << t->talentName << " is in neither line";
    EXPECT_FALSE(t->talentImageUnlocked.name.empty()) << t->talentName;
    EXPECT_FALSE(t->talentImageLocked.name.empty()) << t->talentName;
    EXPECT_NE(t->talentImageUnlocked.name, t->talentImageLocked.name) << t->talentName;
  }
  // Powers that are always unlocked need no talent; each of the others must name an effect
  // collected from the two lines.
  for (const ActivePowerData* power : db().powers) {
    if (power->alwaysUnlocked) continue;
    EXPECT_TRUE(given.count(power->talent)) << power->boosterName << " waits for a talent no line gives";
  }
}

TEST_F(ShippedCollection, GearHasEverySlotInEveryRarityInChainsThatClimbAndAllOfItCanBeHad) {
  const int rarities = static_cast<int>(GearItemElement::DefaultRarities().size());
  std::set<std::pair<int, int>> slots;
  for (const Item* item : db().items) {
    const ItemData& d = item->data;
    EXPECT_TRUE(d.rarity >= 0 && d.rarity < rarities) << d.resourcesName << " rarity " << d.rarity;
    EXPECT_FALSE(d.icon.name.empty()) << d.resourcesName;
    slots.insert({static_cast<int>(d.itemType), d.rarity});
    // An empty upgrade name marks the end of a chain, so there is nothing further to check for
    // this item.
    if (d.resourceUpgradeName.empty()) continue;
    const Item* next = db().FindItem("Items/" + d.resourceUpgradeName);
    ASSERT_NE(next, nullptr) << d.resourcesName << " upgrades to a missing " << d.resourceUpgradeName;
    EXPECT_EQ(next->data.itemType, d.itemType) << d.resourcesName << " upgrades into another slot";
    // Rarity must rise strictly at each step, so a chain can neither loop back nor run longer than
    // the number of rarities.
    EXPECT_GT(next->data.rarity, d.rarity) << d.resourcesName << " upgrades to no rarer item";
  }
  // Boots is taken as the last slot: a slot numbered after it would not be asked for here.
  for (int type = 0; type <= static_cast<int>(ItemType::Boots); ++type) {
    for (int rarity = 0; rarity < rarities; ++rarity) {
      EXPECT_TRUE(slots.count({type, rarity})) << "no item of slot " << type << " and rarity " << rarity;
    }
  }
  // Items are compared by address, so a reward counts only if it points at the very record held in
  // db().items.
  std::set<const Item*> obtainable;
  for (const ChestData* chest : db().chests)
    obtainable.insert(chest->possibleRewards.begin(), chest->possibleRewards.end());
  for (const DailyOfferOptionScriptable* offer : db().offers)
    if (offer->offerType == OfferType::item) obtainable.insert(offer->item);
  for (const Item* item : db().items) {
    EXPECT_TRUE(obtainable.count(item)) << item->data.resourcesName << " is in no chest and no offer";
  }
}

TEST_F(ShippedCollection, ShopPricesNeverDropAndTheFixedFreeOffersCostNothingAtFirst) {
  for (const DailyOfferOptionScriptable* offer : db().offers) {
    // Starting at 1 gives each step a predecessor, and an offer with no steps or a single one has
    // nothing to compare.
    for (size_t i = 1; i < offer->buyOptions.size(); ++i) {
      const BuyOption& before = offer->buyOptions[i - 1];
      const BuyOption& now = offer->buyOptions[i];
      // Amounts in different currencies cannot be ranked, so 100 of one followed by 5 of another
      // is accepted. Within one currency an equal price passes too.
      if (before.currencyType != now.currencyType) continue;
      EXPECT_GE(now.amount, before.amount) << offer->offerName << " step " << i << " is cheaper than the one before";
    }
  }
  for (const DailyOfferOptionScriptable* offer :
       {db().shop.freeGemsDailyOffer, db().shop.freeGoldDailyOffer, db().shop.freeChestDailyOffer}) {
    // Both checks are fatal because the offer is dereferenced and its first option read right
    // after.
    ASSERT_NE(offer, nullptr);
    ASSERT_FALSE(offer->buyOptions.empty()) << offer->offerName;
    const BuyOption& first = offer->buyOptions.front();
    // This build shows no videos, so a video price would leave the free slot closed for good.
    EXPECT_NE(first.currencyType, CurrencyType::RewardedVideo) << offer->offerName;
    EXPECT_EQ(first.amount, 0) << offer->offerName;
  }
}

}  // namespace
