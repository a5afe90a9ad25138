/*
 * Exercises the draft of skill cards: which cards can be offered, how towers and passives are
 * mixed, when the card screen opens, and what a pick changes. The candidate lists depend on the
 * levels held and on the castle's free slots, and an offer of up to three cards is dealt from
 * them. Choices wait in a queue whose front one runs while the screen is open. A pick is reported
 * to analytics before it is applied. Held levels live in currentSkills, keyed by the card's
 * address, and tests write there directly to reach a state quickly.
 */
#include "skills/skills_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "battle/wave_manager.h"
#include "content/passive_skill_card_data.h"
#include "content/talent_effect.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "screens/ui_manager.h"
#include "services/analytics.h"
#include "skills/card_selection_ui.h"
#include "toolkit/time_manager.h"
#include "towers/tower.h"
#include "towers/tower_fixture.h"

namespace wktest {
namespace {

using Cards = SkillsManager::Cards;

// The draft over cards made in code. The quiet battle is in world 1 (past the first five battles)
// unless a test asks for the first battle of world 0. The card screen stays the built one: it opens
// and stays open, nothing here closes it unless a test does.
class SkillsManagerTest : public TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    content.AddWorld(1, 1);  // world 1, with one hunt
  }
  void TearDown() override {
    Analytics::SetSink({});
    TowerTest::TearDown();
  }

  // Cards are starting cards by default. Those are never marked as offered, so they stay out of
  // the rule that deals a never offered card.
  TowerSkillCardData& TowerCard(UnlockType unlock = UnlockType::Start) {
    TowerSkillCardData& card = AddCard(AddTowerData());
    card.unlockType = unlock;
    return card;
  }
  // A passive card with `levels` levels of +10 %, +20 %, …
  PassiveSkillCardData& PassiveCard(int levels = 5) {
    PassiveSkillCardData& p = passives.emplace_back();
    p.skillName = "passive " + std::to_string(passives.size());
    p.statAffected = Stat::Damage;
    // Both lists must have the same length, as a level is the index into each. Level 0 is the
    // first level held and already gives 10 %.
    p.levels.resize(static_cast<size_t>(levels));
    for (int i = 0; i < levels; ++i) p.levelStatIncreases.push_back(0.1f * static_cast<float>(i + 1));
    return p;
  }

  // `towerCount` tower and `passiveCount` passive cards owned, the quiet battle started (world 1
  // unless `firstBattles`), the draft given the cards.
  void Begin(int towerCount, int passiveCount, bool firstBattles = false) {
    // Appends to the lists, so cards that a test put there before calling Begin are dealt as well.
    for (int i = 0; i < towerCount; ++i) towerCards.push_back(&TowerCard());
    for (int i = 0; i < passiveCount; ++i) passiveCards.push_back(&PassiveCard());
    CreateManagers();
    // The world is chosen after the managers exist and before the battle starts in it.
    if (!firstBattles) levelManager->SetSelectedWorld(1);
    StartQuietBattle();
    // The draft gets its lists after the battle has started. A card added to towerCards later is
    // unknown to the draft until the list is assigned again.
    sm().allTowers = towerCards;
    sm().allPassives = passiveCards;
  }
  SkillsManager& sm() { return *battle.skillsManager; }
  PlayerCastle& castle() { return *battle.playerCastle; }

  // Takes the card (building its tower or setting its passive on the castle) and sets its level.
  void Take(const SkillCardData& card, int level) {
    // Goes through the real level-up first, so the castle holds the tower or passive and its slot
    // counts as taken. The line after it changes the draft's record alone: a tower's own level
    // does not follow.
    sm().LevelUpSkill(card);
    sm().currentSkills[&card] = level;
  }

  // Compares cards by address and without regard to order. A set drops duplicates, so its size
  // falls below the offer's when a card was dealt twice.
  static std::set<const SkillCardData*> AsSet(const Cards& cards) { return {cards.begin(), cards.end()}; }
  template <class T>
  static std::set<const SkillCardData*> AsSet(const std::vector<const T*>& cards) {
    // Turns pointers to a derived card type into base pointers, so candidates of either type can
    // be compared with an offer.
    return {cards.begin(), cards.end()};
  }
  static int TowersIn(const Cards& cards) {
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [](const SkillCardData* c) { return c->isTower; }));
  }

  // A deque, because adding at its end leaves references to earlier cards valid. The draft and the
  // tests keep the addresses of these cards, which a growing vector would break.
  std::deque<PassiveSkillCardData> passives;
  std::vector<const TowerSkillCardData*> towerCards;
  std::vector<const PassiveSkillCardData*> passiveCards;
};

TEST_F(SkillsManagerTest, WithNoTowerOnTheCastleOnlyTowersAreDealt) {
  Begin(5, 4);
  // The deal is random, so the rule is checked over many offers.
  for (int i = 0; i < 50; ++i) {
    Cards offer = sm().GetSkillOptions(true);
    ASSERT_EQ(offer.size(), 3u);
    EXPECT_EQ(TowersIn(offer), 3);
    EXPECT_EQ(AsSet(offer).size(), 3u) << "a card is dealt at most once per offer";
  }
}

TEST_F(SkillsManagerTest, NoCandidateMeansAnEmptyOffer) {
  Begin(1, 1);
  // Leaves no room for another tower. With five levels, level 4 is the last, so neither card can
  // rise and nothing new can be added.
  castle().towerPositions.resize(1);  // one slot, taken below
  Take(*towerCards[0], 4);            // the last level
  Take(*passiveCards[0], 4);
  EXPECT_TRUE(sm().GetPossibleTowers().empty());
  EXPECT_TRUE(sm().GetPossiblePassives().empty());
  EXPECT_TRUE(sm().GetSkillOptions(false).empty());
}

TEST_F(SkillsManagerTest, TowerLevelsOfferedDependOnTheCastlesFullness) {
  struct Case {
    const char* name;
    std::vector<int> levels;  // built towers 0..n-1 (of 5 owned, 4 slots) at these levels
    std::set<int> expected;   // indices of the tower candidates
  };
  const Case cases[] = {
      {"free slots: new towers, levels up to 1", {1, 2}, {0, 2, 3, 4}},
      {"full, one at level 0: up to 2", {0, 2, 2, 3}, {0, 1, 2}},
      {"full, all levelled: up to 3 (to reach level 4)", {1, 3, 3, 4}, {0, 1, 2}},
  };
  Begin(5, 0);
  // The cases share one battle, and towers are never taken down. They must therefore be ordered
  // from fewer towers to more.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.levels.size(); ++i) {
      // Builds the towers that an earlier case has not built yet; the levels are then overwritten
      // for all of them. In the first case tower 1, at level 2, is over the limit of 1, while
      // towers 2 to 4 are new and fit the free slots. In the later cases tower 4 drops out, as no
      // slot is left for it.
      if (i >= castle().towers.size()) sm().LevelUpSkill(*towerCards[i]);
      sm().currentSkills[towerCards[i]] = c.levels[i];
    }
    std::set<const SkillCardData*> expected;
    for (int i : c.expected) expected.insert(towerCards[static_cast<size_t>(i)]);
    EXPECT_EQ(AsSet(sm().GetPossibleTowers()), expected);
  }
}

TEST_F(SkillsManagerTest, PassivesStopAtFourDifferentAndAtTheirLastLevel) {
  struct Case {
    const char* name;
    std::vector<int> levels;  // passives 0..n-1 (of 6 owned, 3 levels each) taken at these levels
    std::set<int> expected;
  };
  const Case cases[] = {
      {"three held: new ones too, not the one at its last level", {0, 1, 2}, {0, 1, 3, 4, 5}},
      {"four held: no fifth", {0, 0, 0, 2}, {0, 1, 2}},
  };
  // Added before Begin, which would otherwise create passives with five levels. With three levels,
  // level 2 is the last.
  for (int i = 0; i < 6; ++i) passiveCards.push_back(&PassiveCard(3));
  Begin(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.levels.size(); ++i) {
      // Only passives not yet held are taken, so the second case adds one to the three of the
      // first. It then holds four: passive 3 is at its last level, and 4 and 5 would be a fifth.
      if (!sm().currentSkills.count(passiveCards[i])) sm().LevelUpSkill(*passiveCards[i]);
      sm().currentSkills[passiveCards[i]] = c.levels[i];
    }
    // Confirms that the castle holds as many passives as the case describes, since the limit of
    // four is what is being tested.
    ASSERT_EQ(castle().passives.size(), c.levels.size());
    std::set<const SkillCardData*> expected;
    for (int i : c.expected) expected.insert(passiveCards[static_cast<size_t>(i)]);
    EXPECT_EQ(AsSet(sm().GetPossiblePassives()), expected);
  }
}

TEST_F(SkillsManagerTest, ANeverOfferedCardIsAlwaysDealtOnceAndRemembered) {
  // Two starting cards, then six the player unlocked and was never offered: each offer must deal
  // the next of them (by chance alone three of eight survive).
  Begin(2, 0);
  // Unlocked by progress instead of owned from the start, which makes them subject to the rule.
  for (int i = 0; i < 6; ++i) towerCards.push_back(&TowerCard(UnlockType::Progression));
  sm().allTowers = towerCards;

  // Goes through the new cards in list order: each offer must bring the first one not offered so
  // far and mark it, leaving the one after it unmarked.
  for (size_t fresh = 2; fresh < towerCards.size(); ++fresh) {
    EXPECT_FALSE(towerCards[fresh]->HasEverBeenOffered());
    Cards offer = sm().GetSkillOptions(true);
    EXPECT_TRUE(AsSet(offer).count(towerCards[fresh])) << "card " << fresh;
    EXPECT_TRUE(towerCards[fresh]->HasEverBeenOffered());
    // The mark is also written to the stored preferences under the card's ID, not just kept in the
    // card.
    EXPECT_EQ(platform::Prefs::GetInt("TowerHasBeenOffered_" + towerCards[fresh]->skillID.ToString()), 1);
    if (fresh + 1 < towerCards.size()) {
      EXPECT_FALSE(towerCards[fresh + 1]->HasEverBeenOffered()) << "one card per offer";
    }
  }
  EXPECT_FALSE(towerCards[0]->HasEverBeenOffered()) << "starting cards are never marked";
}

TEST_F(SkillsManagerTest, TowerShareRules) {
  const float nan = std::nanf("");
  struct Case {
    // b is the filled part of the tower slots and c that of the passive slots.
    float b, c;
    bool onlyTowers, bothPools, favour;
    float expected;
  };
  // The plain share is c / (b + c): 0.25 / 0.75 = 1/3. With both pools available it is mapped to
  // 0.1 + 0.8 / 3, about 0.367. Favouring towers turns a share s into 1 - (1 - s) squared, here
  // about 0.599. With no passive held the mapped share is 0.1 and the favoured one 1 - 0.81 =
  // 0.19.
  const Case cases[] = {
      {0, 0, false, true, false, 1},                                       // nothing held yet
      {0.5f, 0.25f, false, true, false, 0.1f + 0.8f / 3},                  // mapped onto [0.1, 0.9]
      {0.5f, 0.25f, false, true, true, 1 - std::pow(0.9f - 0.8f / 3, 2)},  // square rule
      {0.5f, 0, false, true, true, 0.19f},                                 // raised, still under the floor
      {1, 0.5f, false, false, false, 1.0f / 3},                            // one pool empty: not mapped
      {0.5f, 0.5f, true, true, true, 1},                                   // towers only
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SkillsManager::TowerShare(c.b, c.c, c.onlyTowers, c.bothPools, c.favour), c.expected, 1e-5f)
        << c.b << " " << c.c << " favour " << c.favour;
  // NaN compares unequal to everything, itself included, so this case needs isnan and cannot sit
  // in the table.
  EXPECT_TRUE(std::isnan(SkillsManager::TowerShare(0.5f, nan, false, false, false))) << "0/0 stays NaN";
}

TEST_F(SkillsManagerTest, TheTowerShareShowsInTheOffersAndIsFlooredAfterTwoTowerlessOffers) {
  struct Case {
    int passivesHeld;
    int towerlessBefore;
    float share;
  };
  // Two of four slots built (b = 0.5); c = passives held / 4.
  const Case cases[] = {
      {0, 0, 0.1f},
      {0, 2, 0.33f},  // 0.19 by the square rule, floored
      {1, 0, 0.1f + 0.8f / 3},
      {1, 2, 1 - std::pow(0.9f - 0.8f / 3, 2)},
  };
  // Six of each kind keep both pools larger than an offer, so neither runs short and distorts the
  // measured share.
  Begin(6, 6);
  Take(*towerCards[0], 0);
  Take(*towerCards[1], 0);
  for (const Case& c : cases) {
    SCOPED_TRACE("passives " + std::to_string(c.passivesHeld) + ", towerless " + std::to_string(c.towerlessBefore));
    for (int i = 0; i < c.passivesHeld; ++i)
      if (!sm().currentSkills.count(passiveCards[static_cast<size_t>(i)]))
        Take(*passiveCards[static_cast<size_t>(i)], 0);
    const int offers = 600;
    int towers = 0;
    for (int i = 0; i < offers; ++i) {
      // Set again before each offer, because dealing changes the counter and the favour for towers
      // would come and go within a case.
      sm().nonTowersSelectionsInARow = c.towerlessBefore;
      Cards offer = sm().GetSkillOptions(false);
      ASSERT_EQ(offer.size(), 3u);
      const int t = TowersIn(offer);
      towers += t;
      // One tower in the offer is enough to reset the counter; an offer without any adds one.
      EXPECT_EQ(sm().nonTowersSelectionsInARow, t > 0 ? 0 : c.towerlessBefore + 1);
    }
    // 600 offers make 1800 cards. If they were drawn independently, the standard error would be at
    // most about 0.012, so 0.05 leaves ample room for chance.
    EXPECT_NEAR(static_cast<float>(towers) / (3.0f * offers), c.share, 0.05f);
  }
}

TEST_F(SkillsManagerTest, ARerollAvoidsThePreviousCardsOnlyWhileMoreThanThreeRemain) {
  Begin(5, 1);
  const auto& t = towerCards;
  struct Case {
    // The order matters: previous cards are removed from the front until three candidates are
    // left.
    Cards previous;
    std::set<const SkillCardData*> expected;
  };
  // In the first case five candidates lose t[0] and t[1]; three remain, so t[2] stays although it
  // was just shown. In the second, t[2] and t[0] go, the passive is skipped without using up a
  // removal, and t[1] stays.
  const Case cases[] = {
      {{t[0], t[1], t[2]}, {t[2], t[3], t[4]}},
      {{t[2], passiveCards[0], t[0], t[1]}, {t[1], t[3], t[4]}},  // passives are not tower candidates
  };
  for (const Case& c : cases) EXPECT_EQ(AsSet(sm().GetPossibleTowers(&c.previous)), c.expected);
  EXPECT_EQ(sm().GetPossibleTowers().size(), 5u) << "without a previous offer nothing is removed";
}

TEST_F(SkillsManagerTest, TheFirstCardsComeAfterOneSecondWithTheStartCardTalent) {
  // The talent's value of 2 comes on top of the one choice every battle starts with, hence three
  // below. The reroll talent gives its value as rerolls.
  GiveTalents({{TalentEffect::StartCard, 2}, {TalentEffect::CardReroll, 2}});
  Begin(3, 0);
  CardSelectionUI* screen = battle.uiManager->cardSelectionUI;
  world.Step(0.9);
  EXPECT_TRUE(sm().skillSelectionCommands.empty());
  EXPECT_EQ(sm().rerollsLeft, 2);
  world.Step(0.2);
  ASSERT_EQ(sm().skillSelectionCommands.size(), 3u);
  // All three are queued at once, but only the front one runs, as there is a single screen.
  EXPECT_TRUE(sm().skillSelectionCommands.front().executing);
  EXPECT_FALSE(sm().skillSelectionCommands[1].executing);
  EXPECT_TRUE(screen->gameObject()->activeSelf());
}

TEST_F(SkillsManagerTest, TheFirstCardsWaitForASecondOfPlayNotOfRealTime) {
  Begin(3, 0);
  com::Velmo::Tools::TimeManager::AddReasonForPause("Test");
  // Twice the start delay in real time, none of it in game time.
  world.Step(2);
  EXPECT_TRUE(sm().skillSelectionCommands.empty()) << "the start delay ran while the game was paused";
  com::Velmo::Tools::TimeManager::RemoveReasonForPause("Test");
  // The delay still has its full second to run after the pause, so 0.9 s are not enough.
  world.Step(0.9);
  EXPECT_TRUE(sm().skillSelectionCommands.empty());
  world.Step(0.2);
  EXPECT_EQ(sm().skillSelectionCommands.size(), 1u);
}

TEST_F(SkillsManagerTest, ALevelUpWhileTheScreenIsOpenOpensItAgainRightAfter) {
  Begin(3, 0);
  CardSelectionUI* screen = battle.uiManager->cardSelectionUI;
  world.Step(1.1);
  ASSERT_EQ(sm().skillSelectionCommands.size(), 1u);
  sm().AddSkillSelectionCommand();
  // Several frames, so that a queue that did not wait for the open choice would show it.
  world.StepFrames(3);
  ASSERT_EQ(sm().skillSelectionCommands.size(), 2u);
  EXPECT_FALSE(sm().skillSelectionCommands[1].executing) << "waits for the open choice";

  // The screen closes the way it does: object off, then its command removed.
  screen->gameObject()->SetActive(false);
  // Takes the finished choice off the front, which lets the waiting one move up and open the
  // screen on the next frame.
  sm().RemoveSkillSelectionCommand();
  world.StepFrame();
  ASSERT_EQ(sm().skillSelectionCommands.size(), 1u);
  EXPECT_TRUE(sm().skillSelectionCommands.front().executing);
  EXPECT_TRUE(screen->gameObject()->activeSelf());
}

TEST_F(SkillsManagerTest, ChoicesAfterTheOutcomeIsDecidedAreDropped) {
  Begin(3, 0);
  sm().AddSkillSelectionCommand();
  sm().AddSkillSelectionCommand();
  battle.gameManager->gameTechnicallyOver = true;
  // Refused at once, so the count stays at the two added before the outcome. Those are cleared
  // within the next frames, and the screen never opens.
  sm().AddSkillSelectionCommand();
  EXPECT_EQ(sm().skillSelectionCommands.size(), 2u);
  world.StepFrames(2);
  EXPECT_TRUE(sm().skillSelectionCommands.empty());
  EXPECT_FALSE(battle.uiManager->cardSelectionUI->gameObject()->activeSelf());
}

TEST_F(SkillsManagerTest, WithoutACardScreenChoicesAreDroppedAndReportedOnce) {
  Begin(3, 0);
  // Removed before any choice is queued, so each one finds no screen to open.
  battle.uiManager->cardSelectionUI = nullptr;
  LogCapture log;
  sm().AddSkillSelectionCommand();
  sm().AddSkillSelectionCommand();
  world.StepFrames(3);
  EXPECT_TRUE(sm().skillSelectionCommands.empty()) << "the battle is not stuck behind them";
  // Two choices were dropped but one error is logged: the report is not repeated for each of them.
  EXPECT_EQ(log.Count(platform::LogType::Error), 1u);
  EXPECT_TRUE(log.AnyErrorContains("card selection screen"));
}

// The parameters of every event logged while alive.
struct EventLog {
  struct Logged {
    std::string name;
    Analytics::Parameters params;
  };
  // The sink keeps a pointer to this object, so a log must stay where it was made and must not be
  // copied or moved while it listens.
  EventLog() {
    Analytics::SetSink([this](const Analytics::Event& ev) { events.push_back({ev.eventName, ev.paramsDictionary}); });
  }
  ~EventLog() { Analytics::SetSink({}); }
  // Gives the first event of that name, or null. The pointer leads into the vector, so it may
  // dangle once another event is logged.
  const Logged* Find(const std::string& name) const {
    for (const Logged& e : events)
      if (e.name == name) return &e;
    return nullptr;
  }
  std::vector<Logged> events;
};

template <class T>
T Param(const Analytics::Parameters& params, const std::string& key) {
  const Analytics::Value* v = params.Find(key);
  // A missing key or a different type is recorded as a failure and yields a default value, so the
  // remaining checks still run; std::get alone would throw on the wrong type.
  if (!v || !std::holds_alternative<T>(*v)) {
    ADD_FAILURE() << "no " << key << " of the expected type";
    return T{};
  }
  return std::get<T>(*v);
}

struct ModeCase {
  bool hunt;
  std::string mode;
  int world, battle;
};

class SkillsManagerPickTest : public SkillsManagerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SkillsManagerPickTest, APickIsReportedWithTheOfferThenApplied) {
  const ModeCase& c = GetParam();
  // Begin creates the managers too, but a hunt has to be selected before that, and this needs the
  // level manager.
  CreateManagers();
  if (c.hunt) {
    levelManager->SetGameMode(LevelManager::GameMode::Hunt);
    levelManager->SetSelectedHunt(content.worldRecords[1].hunts[0]);
  }
  Begin(2, 1);
  const TowerSkillCardData& tower = *towerCards[0];
  const PassiveSkillCardData& passive = *passiveCards[0];
  // The first call builds the tower at level 0, the second raises it to 1. That is the level
  // before the pick.
  Take(tower, 0);
  Take(tower, 1);
  // Waves and player levels are counted from 0 in the battle and from 1 in the event: 2 is
  // reported as 3, and 3 as 4.
  battle.waveManager->currentWave = 2;
  battle.experienceHandler->level = 3;

  EventLog log;
  // The number beside each card is the level displayed in the offer: a tower held at level 1 would
  // go to level 2, which is displayed as 3, and a card not held is displayed as 1.
  sm().SelectSkill(tower, {{&tower, 3}, {&passive, 1}, {towerCards[1], 1}}, 2);
  const EventLog::Logged* ev = log.Find("feature_battle_level_up");
  ASSERT_NE(ev, nullptr);
  const Analytics::Parameters& p = ev->params;
  EXPECT_EQ(Param<std::string>(p, "main_game_mode"), c.mode);
  EXPECT_EQ(Param<int32_t>(p, "main_world"), c.world);
  EXPECT_EQ(Param<int32_t>(p, "main_battle"), c.battle);
  EXPECT_EQ(Param<int32_t>(p, "main_wave"), 3);
  EXPECT_EQ(Param<int32_t>(p, "player_level"), 4);
  EXPECT_EQ(Param<std::string>(p, "item_name"), tower.skillName);
  EXPECT_EQ(Param<std::string>(p, "item_type"), "tower");
  EXPECT_EQ(Param<int32_t>(p, "item_level"), 2) << "the level before the pick + 1";
  Analytics::Map items, types;
  items.Add(tower.skillName, 3);
  items.Add(passive.skillName, 1);
  items.Add(towerCards[1]->skillName, 1);
  types.Add(tower.skillName, 1);
  types.Add(passive.skillName, 1);
  types.Add(towerCards[1]->skillName, 1);
  EXPECT_EQ(Param<std::string>(p, "offer_items"), items.ToText());
  EXPECT_EQ(Param<std::string>(p, "offer_types"), types.ToText());
  EXPECT_EQ(Param<int32_t>(p, "rerolls"), 2);
  EXPECT_EQ(sm().selectionsSoFar, 1);
  EXPECT_EQ(sm().GetCurrentSkillLevel(tower), 2) << "applied after the report";

  sm().SelectSkill(passive, {{&passive, 1}}, 0);
  // The second event is read through the list, because logging it may have moved the first and
  // left ev and p dangling.
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(Param<std::string>(log.events[1].params, "item_type"), "passive");
  // A card not held counts as level -1 before the pick, so the report gives -1 + 1 = 0.
  EXPECT_EQ(Param<int32_t>(log.events[1].params, "item_level"), 0) << "a new card";
}

// World 1 is the second world; hunts are counted from 0 in this event.
INSTANTIATE_TEST_SUITE_P(Modes, SkillsManagerPickTest,
                         ::testing::Values(ModeCase{false, "Normal", 2, 1}, ModeCase{true, "Hunt", 2, 0}),
                         [](const auto& info) { return info.param.mode; });

TEST_F(SkillsManagerTest, ARerollReportsTheDiscardedOffer) {
  Begin(2, 1);
  Take(*towerCards[0], 1);
  EventLog log;
  // The caller passes cards without levels, so the event has to work out the displayed ones
  // itself: 3 for the tower held at level 1, and 1 for each card not held.
  sm().SendRerollEvent("Gems", {towerCards[0], passiveCards[0], towerCards[1]});
  const EventLog::Logged* ev = log.Find("feature_battle_reroll");
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(Param<std::string>(ev->params, "reroll_type"), "Gems");
  EXPECT_EQ(Param<std::string>(ev->params, "main_game_mode"), "Normal");
  // No experience level was gained, so the battle's level 0 is reported as 1.
  EXPECT_EQ(Param<int32_t>(ev->params, "player_level"), 1);
  Analytics::Map items;
  items.Add(towerCards[0]->skillName, 3);
  items.Add(passiveCards[0]->skillName, 1);
  items.Add(towerCards[1]->skillName, 1);
  EXPECT_EQ(Param<std::string>(ev->params, "offer_items"), items.ToText());
}

TEST_F(SkillsManagerTest, LevelUpSkillAppliesTheCardThroughTheCastleAndRedrawsTheHud) {
  Begin(1, 1);
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
  auto badge = [&](const char* name) {
    // The sprite is made from raw bytes, so the text is viewed as bytes and copied into a vector.
    // The two badges share the same picture and are told apart by their addresses.
    const auto* b = reinterpret_cast<const std::byte*>(svg.data());
    return platform::Sprite::FromBytes(name, std::vector<std::byte>(b, b + svg.size()), true);
  };
  sm().towerBadge = badge("tower badge");
  sm().passiveBadge = badge("passive badge");
  sm().hudSkillIcons.clear();  // slots of the test's own, to read their badges
  std::vector<platform::Image*> slots;
  for (int i = 0; i < 3; ++i) {
    platform::GameObject* go = platform::GameObject::Create("HudSkill" + std::to_string(i));
    slots.push_back(go->AddComponent<platform::Image>());
    platform::GameObject* icon = platform::GameObject::Create("Icon", go->transform());
    // The badge is drawn by the image on the slot object itself, and the skill's icon by the image
    // on its child.
    sm().hudSkillIcons.push_back({go, icon->AddComponent<platform::Image>()});
  }
  world.StepFrame();  // the draft's start hides the slots
  for (const SkillIcon& icon : sm().hudSkillIcons) EXPECT_FALSE(icon.iconObject->activeSelf());

  const PassiveSkillCardData& passive = *passiveCards[0];
  sm().LevelUpSkill(passive);
  EXPECT_EQ(sm().GetCurrentSkillLevel(passive), 0);
  EXPECT_FLOAT_EQ(castle().GetPassiveStatMultiplier(Stat::Damage), 0.1f);
  sm().LevelUpSkill(passive);
  // The second level replaces the first one's value: 0.2, not 0.1 + 0.2.
  EXPECT_FLOAT_EQ(castle().GetPassiveStatMultiplier(Stat::Damage), 0.2f);

  const TowerSkillCardData& card = *towerCards[0];
  // Picked after the passive on purpose, so that the order of the HUD slots below cannot simply be
  // the order of the picks.
  sm().LevelUpSkill(card);
  ASSERT_EQ(castle().towers.size(), 1u);
  Tower* tower = castle().towers[0];
  EXPECT_EQ(tower->skillData, &card);
  world.StepFrame();  // the tower starts at level 0
  sm().LevelUpSkill(card);
  EXPECT_EQ(tower->currentLevel, 1);
  EXPECT_EQ(sm().GetCurrentSkillLevel(card), 1);
  EXPECT_EQ(castle().towers.size(), 1u) << "a level, not a second tower";

  // Towers first, whatever the order of the picks.
  EXPECT_TRUE(sm().hudSkillIcons[0].iconObject->activeSelf());
  EXPECT_TRUE(sm().hudSkillIcons[1].iconObject->activeSelf());
  EXPECT_FALSE(sm().hudSkillIcons[2].iconObject->activeSelf());
  EXPECT_EQ(slots[0]->sprite, sm().towerBadge);
  EXPECT_EQ(slots[1]->sprite, sm().passiveBadge);
}

TEST_F(SkillsManagerTest, LevelsTwoAndThreeOfferTheVideoTowerLevelSevenTimesInTen) {
  struct Case {
    bool firstBattles;
    int fromLevel;
    int low, high;  // offers scheduled in 300 level-ups
  };
  // 70 % of 300 is 210, with a standard deviation of about 8, so the bounds of 180 and 240 leave
  // nearly four deviations on either side.
  const Case cases[] = {
      {false, 1, 180, 240},  // to level 2: 70 %
      {false, 2, 180, 240},  // to level 3
      {false, 0, 0, 0},      // to level 1: never
      {false, 3, 0, 0},      // to level 4: never
      {true, 1, 0, 0},       // the first five battles: never
  };
  Begin(1, 0);
  const TowerSkillCardData& card = *towerCards[0];
  // Builds the tower first, so the level-ups in the loop raise an existing one.
  sm().LevelUpSkill(card);
  int total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.fromLevel) + (c.firstBattles ? " in the first battles" : ""));
    // Changed while the battle runs: the check for the first battles has to follow the selected
    // world at each level-up.
    levelManager->SetSelectedWorld(c.firstBattles ? 0 : 1);
    int scheduled = 0;
    for (int i = 0; i < 300; ++i) {
      // Put back each time, since the level-up raises it and the next round would start from
      // another level.
      sm().currentSkills[&card] = c.fromLevel;
      const int before = sm().RoutineCount();
      sm().LevelUpSkill(card);
      // No time passes inside the loop, so no waiting routine can end, and the rise in their
      // number is exactly what this level-up scheduled.
      scheduled += sm().RoutineCount() - before;
    }
    EXPECT_GE(scheduled, c.low);
    EXPECT_LE(scheduled, c.high);
    total += scheduled;
  }
  // Shown after 5 s of game time. No card choice opens meanwhile (an open one pauses the game).
  battle.gameManager->gameTechnicallyOver = true;
  // All the scheduled offers are still waiting at 4.9 s and have run by 5.1 s, which brackets the
  // delay of five seconds.
  world.Step(4.9);
  EXPECT_EQ(sm().RoutineCount(), total);
  world.Step(0.2);
  EXPECT_EQ(sm().RoutineCount(), 0);
}

}  // namespace
}  // namespace wktest
