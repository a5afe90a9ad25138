// The simulator's player profile: the file and the flags, resolving a battle's strength, the
// progress unlocks, and the profile of a player who plays every battle once.
#include "app/simulate_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "app/battle_runner.h"
#include "content/content_database.h"
#include "content/passive_skill_card_data.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/game_object.h"
#include "progression/level_manager.h"
#include "support/test_world.h"

namespace {

using namespace wardkeep;

// Checks how a player's strength for one battle is worked out from a JSON profile, from
// command-line flags, and from the once derivation. Most tests build profile text around names
// from the shipped content, parse it, and ask the profile for the strength at a chosen battle. The
// once tests go the other way: they feed collected gold, gems and experience to DeriveOnceStages
// and examine the stages it returns. The last test joins both paths by writing derived stages as
// JSON and parsing them back. Cards are compared by address, so parsing and checking must use the
// same content database.
const ContentDatabase& Shipped() { return ContentDatabase::Instance(); }

// World and index count from zero while the name counts from one, so Battle(0, 2) is called "1-3".
// A hunt gets the same form of name and differs by its flag.
BattleChoice Battle(int world, int index, bool hunt = false) {
  return {hunt, world, index, std::to_string(world + 1) + "-" + std::to_string(index + 1)};
}

// Gives 0 both for a tower listed at level 0 and for one not listed, so an expectation of 0
// accepts either form.
int LevelOf(const ResolvedProfile& p, const TowerSkillCardData* tower) {
  for (const auto& [card, level] : p.towerLevels)
    if (card == tower) return level;
  return 0;
}

// Names count from one, so the number of levels is also the number in the last battle's name.
std::string LastBattleOfWorld1() { return "1-" + std::to_string(Shipped().worlds[0]->levels.size()); }

// The top-level fields hold from the first battle, and a stage's fields are laid over them from
// its own battle on. Tower a goes 1, 1, 2 and tower b 0, 3, 3 over battles 1-1 to 1-3.
TEST(SimulateProfileTest, StagesApplyFromTheirBattleAndChangeOnlyWhatTheyName) {
  // Two towers and three battles are the least the profile below refers to; the checks stop the
  // test before it indexes past the content.
  ASSERT_GE(Shipped().towerCards.size(), 2u);
  ASSERT_GE(Shipped().worlds[0]->levels.size(), 3u);
  const TowerSkillCardData* a = Shipped().towerCards[0];
  const TowerSkillCardData* b = Shipped().towerCards[1];
  const std::string text = R"({"towerLevels": {")" + a->skillName + R"(": 1},
    "stages": [
      {"from": "1-2", "towerLevels": {")" +
                           b->skillName + R"(": 3}, "smallTalents": 1},
      {"from": "1-3", "towerLevels": {")" +
                           a->skillName + R"(": 2}, "bigTalents": 1, "smallTalents": 3}
    ]})";
  std::string error;
  const std::optional<PlayerProfile> profile = ParseProfile(text, "p.json", Shipped(), error);
  ASSERT_TRUE(profile) << error;

  // Battle 1-1 lies before both stages, so only the top-level tower level shows and talents named
  // nowhere yet resolve to 0.
  const ResolvedProfile first = profile->For(Battle(0, 0), Shipped());
  EXPECT_EQ(LevelOf(first, a), 1);
  EXPECT_EQ(LevelOf(first, b), 0);
  EXPECT_EQ(first.smallTalents, 0);

  const ResolvedProfile second = profile->For(Battle(0, 1), Shipped());
  EXPECT_EQ(LevelOf(second, a), 1) << "a stage keeps the towers it does not name";
  EXPECT_EQ(LevelOf(second, b), 3);
  EXPECT_EQ(second.smallTalents, 1);
  EXPECT_EQ(second.bigTalents, 0);

  // Battle 1-3 has both stages behind it: its own raises a to 2, while b keeps the 3 given at 1-2.
  const ResolvedProfile third = profile->For(Battle(0, 2), Shipped());
  EXPECT_EQ(LevelOf(third, a), 2);
  EXPECT_EQ(LevelOf(third, b), 3);
  EXPECT_EQ(third.smallTalents, 3);
  EXPECT_EQ(third.bigTalents, 1);
}

TEST(SimulateProfileTest, AHuntIsPlayedWithTheStrengthOfItsWorldsLastBattle) {
  ASSERT_FALSE(Shipped().worlds[0]->hunts.empty());
  // The only stage starts at the world's last battle, so one small talent can show up only where
  // the strength is taken from that battle.
  const std::string text = R"({"stages": [{"from": ")" + LastBattleOfWorld1() + R"(", "smallTalents": 1}]})";
  std::string error;
  const std::optional<PlayerProfile> profile = ParseProfile(text, "p.json", Shipped(), error);
  ASSERT_TRUE(profile) << error;
  EXPECT_EQ(profile->For(Battle(0, 0, true), Shipped()).smallTalents, 1);
  // The ordinary battle with the same world and index is the control: it comes before the stage
  // and has no talent, so the hunt flag alone makes the difference.
  EXPECT_EQ(profile->For(Battle(0, 0), Shipped()).smallTalents, 0);
  // And with the cards that battle's progress unlocks.
  const int last = static_cast<int>(Shipped().worlds[0]->levels.size()) - 1;
  EXPECT_EQ(profile->For(Battle(0, 0, true), Shipped()).cards, profile->For(Battle(0, last), Shipped()).cards);
}

// Each text must be refused with an error that leads from the file to the stage to the field.
// Stages count from one, and the battle in brackets appears once the stage has a "from" to quote.
TEST(SimulateProfileTest, EachKindOfMistakeNamesTheFileTheStageAndTheField) {
  const std::string tower = Shipped().towerCards[0]->skillName;
  struct Case {
    std::string text;
    std::string message;
  };
  // Several expected messages stop early, before details such as the list of known towers, so that
  // these can change with the content without breaking the test.
  const std::vector<Case> cases = {
      {"{ not json", "p.json: not valid JSON"},
      {"[]", "p.json: expected an object"},
      {R"({"stagez": []})", "p.json: unknown field \"stagez\""},
      {R"({"stages": {}})", "p.json: stages: expected a list"},
      {R"({"stages": [{"towerLevels": {}}]})", "p.json: stage 1: from: missing"},
      {R"({"stages": [{"from": "99-1"}]})", "p.json: stage 1 (from 99-1): from: 99-1: no such battle (world 1 has"},
      {R"({"stages": [{"from": "1-1", "speed": 2}]})", "p.json: stage 1 (from 1-1): unknown field \"speed\""},
      {R"({"stages": [{"from": "1-1"}, {"from": "1-2", "towerLevels": {"Nope Tower": 1}}]})",
       "p.json: stage 2 (from 1-2): towerLevels: no tower 'Nope Tower' (known: "},
      {R"({"stages": [{"from": "1-1", "towerLevels": {")" + tower + R"(": -1}}]})",
       "p.json: stage 1 (from 1-1): towerLevels: " + tower + ": expected a level from 0 to 64, not -1"},
      {R"({"stages": [{"from": "1-1", "smallTalents": "3"}]})",
       "p.json: stage 1 (from 1-1): smallTalents: expected a whole number of 0 or more, not \"3\""},
      {R"({"stages": [{"from": "1-1", "bigTalents": -2}]})", "p.json: stage 1 (from 1-1): bigTalents: expected"},
      {R"({"stages": [{"from": "1-1", "cards": ["Zzz"]}]})", "p.json: stage 1 (from 1-1): cards: no card 'Zzz'"},
      {R"({"stages": [{"from": "1-1", "cards": "Zzz"}]})", "p.json: stage 1 (from 1-1): cards: expected a list"},
      {R"({"stages": [{"from": "1-2"}, {"from": "1-1"}]})", "p.json: stage 2 (from 1-1): from: stages must be in"},
      {R"({"stages": [{"from": "1-1", "smallTalents": 9999}]})",
       "p.json: stage 1 (from 1-1): smallTalents: 9999 is more than the small line's"},
      {R"({"stages": [{"from": "1-1", "smallTalents": 3, "bigTalents": 0}]})",
       "p.json: stage 1 (from 1-1): smallTalents: 3 small talents need at least 1 big talents bought"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseProfile(c.text, "p.json", Shipped(), error)) << c.text;
    // A search for a part of the error, since the expected text may be only its beginning.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n gave: " << error;
  }
}

// The temporary folder exists but the file in it was never written, so reading is what fails, and
// the error must carry the full path that was asked for.
TEST(SimulateProfileTest, AMissingFileIsNamed) {
  wktest::TempDir dir;
  std::string error;
  EXPECT_FALSE(LoadProfile(dir.File("absent.json"), Shipped(), error));
  EXPECT_NE(error.find(dir.File("absent.json") + ": cannot read"), std::string::npos) << error;
}

// The file gives tower a level 2 and one small talent; the flags set both to 0. Zero therefore has
// to count as a given value, distinct from a flag that was left out.
TEST(SimulateProfileTest, FlagsOverrideTheFileAndTheirMistakesNameTheFlag) {
  const TowerSkillCardData* a = Shipped().towerCards[0];
  std::string error;
  std::optional<PlayerProfile> profile =
      ParseProfile(R"({"towerLevels": {")" + a->skillName + R"(": 2}, "smallTalents": 1})", "p.json", Shipped(), error);
  ASSERT_TRUE(profile) << error;
  ProfileStage flags;
  // A name as --towers reads it: case, spaces and hyphens do not count.
  std::string lowered = a->skillName;
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  ASSERT_TRUE(ParseProfileFlags({lowered + "=0"}, 0, std::nullopt, "", Shipped(), flags, error)) << error;
  // The flags are kept beside the file's stages and take effect when For resolves a battle, so
  // they must be set before that call.
  profile->flags = flags;
  const ResolvedProfile resolved = profile->For(Battle(0, 0), Shipped());
  EXPECT_EQ(LevelOf(resolved, a), 0);
  EXPECT_EQ(resolved.smallTalents, 0);

  struct Case {
    std::vector<std::string> levels;
    std::optional<int> talents;
    std::string cards;
    std::string message;
  };
  // Covers a missing equals sign, an empty name, a level one above the limit of 64, an unknown
  // tower, a negative talent count, a trailing comma that leaves an empty card name, and an
  // unknown card.
  const std::vector<Case> cases = {
      {{"archer"}, std::nullopt, "", "--tower-level archer: expected NAME=LEVEL"},
      {{"=2"}, std::nullopt, "", "--tower-level =2: expected NAME=LEVEL"},
      {{a->skillName + "=65"}, std::nullopt, "", "expected a level from 0 to 64"},
      {{"Nope=1"}, std::nullopt, "", "--tower-level Nope=1: no tower 'Nope'"},
      {{}, -1, "", "--talents -1: expected 0 or more"},
      {{}, std::nullopt, a->skillName + ",", "--cards " + a->skillName + ",: an empty card name"},
      {{}, std::nullopt, "Zzz", "--cards: no card 'Zzz'"},
  };
  for (const Case& c : cases) {
    ProfileStage into;
    // The string is shared by the cases; clearing it keeps an earlier message from satisfying a
    // later check.
    error.clear();
    EXPECT_FALSE(ParseProfileFlags(c.levels, c.talents, std::nullopt, c.cards, Shipped(), into, error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// World and index name the battle about to be played, so a card that needs battle index 2 won is
// still locked at index 2 and unlocked from index 3.
TEST(SimulateProfileTest, ProgressUnlocksACardOnceTheBattleItNamesIsWon) {
  TowerSkillCardData card;
  card.unlockType = UnlockType::Progression;
  card.unlockOnWorld = 0;
  card.unlockOnBattle = 2;  // won the third battle of world 1
  TowerSkillCardData later = card;
  later.unlockOnWorld = 1;
  later.unlockOnBattle = 0;
  TowerSkillCardData start = card;
  start.unlockType = UnlockType::Start;
  struct Case {
    const SkillCardData* card;
    int world, index;
    bool unlocked;
  };
  // A later world counts as past every battle of an earlier one, whatever the index: the first
  // card is unlocked at world 1 index 0, while the later card stays locked at world 0 index 24.
  const Case cases[] =
      {
          {&card, 0, 0, false},   {&card, 0, 2, false},  {&card, 0, 3, true},  {&card, 1, 0, true},
          {&later, 0, 24, false}, {&later, 1, 0, false}, {&later, 1, 1, true}, {&later, 2, 0, true},
          {&start, 3, 3, false},  // Start cards are owned anyway, not unlocked
      };
  for (const Case& c : cases)
    EXPECT_EQ(UnlockedByProgress(*c.card, c.world, c.index), c.unlocked) << c.world << "-" << c.index;
}

// ---- the once profile ----

class OnceProfileTest : public ::testing::Test {
 protected:
  // Sets up a small economy covering the ways to own a card: two towers from the start, one by
  // progress, one for 50 gems, and a passive priced in gold. The inputs hold pointers to the
  // fixture's own cards, so they are valid only as long as the fixture.
  OnceProfileTest() {
    archer.skillName = "Archer";
    archer.unlockType = UnlockType::Start;
    bolt.skillName = "Bolt";
    bolt.unlockType = UnlockType::Start;
    cannon.skillName = "Cannon";
    cannon.unlockType = UnlockType::Progression;
    cannon.unlockOnBattle = 1;  // owned from the third battle
    spire.skillName = "Spire";
    spire.unlockType = UnlockType::Currency;
    spire.unlockCurrencyType = CurrencyType::Gems;
    spire.unlockCost = 50;
    blasts.skillName = "Blasts";
    blasts.unlockType = UnlockType::Currency;
    blasts.unlockCurrencyType = CurrencyType::Gold;  // left to the shop
    blasts.unlockCost = 10;
    inputs.towers = {&archer, &bolt, &cannon, &spire};
    inputs.passives = {&blasts};
    inputs.smallTalents = 8;
    inputs.bigTalents = 2;
  }
  // Battles 1-1 … 1-n with what they have collected before them.
  void Battles(const std::vector<std::array<int, 3>>& goldGemsExp) {
    // Cleared first so that one test can derive stages from several economies in turn. The figures
    // are running totals, not the gain of a single battle.
    inputs.battles.clear();
    for (size_t i = 0; i < goldGemsExp.size(); ++i)
      inputs.battles.push_back({"1-" + std::to_string(i + 1), 0, static_cast<int>(i), goldGemsExp[i][0],
                                goldGemsExp[i][1], goldGemsExp[i][2]});
  }
  // A tower the stage does not list counts as level 0, which lets stages with different towers be
  // compared.
  static int Level(const ProfileStage& s, const TowerSkillCardData* t) {
    for (const auto& [card, level] : s.towerLevels)
      if (card == t) return level;
    return 0;
  }
  // `strong` has everything `weak` has.
  void ExpectAtLeast(const ProfileStage& strong, const ProfileStage& weak, const std::string& what) {
    // Talents left unset count as 0, and cards are searched for by address, so their order does
    // not matter. The stronger stage may hold more cards than the weaker one.
    for (const TowerSkillCardData* t : inputs.towers)
      EXPECT_GE(Level(strong, t), Level(weak, t)) << what << ": " << t->skillName;
    EXPECT_GE(strong.smallTalents.value_or(0), weak.smallTalents.value_or(0)) << what;
    EXPECT_GE(strong.bigTalents.value_or(0), weak.bigTalents.value_or(0)) << what;
    for (const SkillCardData* c : weak.cards)
      EXPECT_NE(std::find(strong.cards.begin(), strong.cards.end(), c), strong.cards.end()) << what;
  }

  TowerSkillCardData archer, bolt, cannon, spire;
  PassiveSkillCardData blasts;
  OnceInputs inputs;
};

TEST_F(OnceProfileTest, ExperienceRaisesTheTowersEvenlyAndGoldPaysUpgradesBeforeTalents) {
  // Battle 1: nothing yet. Battle 2: 15 experience (archer and bolt to 1; the next costs 10) and
  // 80 gold: the free talent, two upgrades of 0 gold, then 50 for the next talent. Battle 3: the
  // cannon joins at 0 and takes the next upgrade; 49 gems buy no card, 50 gold no more talents.
  Battles({{0, 0, 0}, {80, 0, 15}, {80, 49, 20}, {130, 50, 40}});
  const std::vector<ProfileStage> stages = DeriveOnceStages(inputs);
  ASSERT_EQ(stages.size(), 4u);
  EXPECT_EQ(stages[0].from, "1-1");
  // Owned towers that are still at level 0 are left out of the stage rather than listed with 0.
  EXPECT_TRUE(stages[0].towerLevels.empty());
  EXPECT_EQ(stages[0].smallTalents, 1) << "the free talent";
  EXPECT_EQ(stages[0].bigTalents, 0);

  EXPECT_EQ(Level(stages[1], &archer), 1);
  EXPECT_EQ(Level(stages[1], &bolt), 1);
  // Only the sum is checked, which leaves open whether the second talent comes from the small or
  // the big line.
  EXPECT_EQ(stages[1].smallTalents.value_or(0) + stages[1].bigTalents.value_or(0), 2) << "80 gold: one more talent";

  EXPECT_EQ(Level(stages[2], &cannon), 1) << "a tower that joins later is raised first";
  EXPECT_EQ(Level(stages[2], &archer), 1);
  EXPECT_TRUE(stages[2].cards.empty()) << "49 gems buy no 50-gem card";

  // Exactly one card also shows that the gold-priced passive was not bought, although the 130 gold
  // collected exceeds its price of 10. The assertion guards the index that follows.
  ASSERT_EQ(stages[3].cards.size(), 1u);
  EXPECT_EQ(stages[3].cards[0], &spire) << "gems buy the gem-priced card; the gold-priced one is left to the shop";
  EXPECT_EQ(Level(stages[3], &spire), 1) << "a bought tower joins the raising";
}

TEST_F(OnceProfileTest, MoreGoldNeverMakesAStageWeakerAndNoStageIsWeakerThanTheOneBefore) {
  const std::vector<std::array<int, 3>> base = {{0, 0, 0},     {40, 0, 10},   {70, 20, 20},    {150, 60, 30},
                                                {220, 60, 55}, {400, 90, 80}, {900, 120, 120}, {2000, 400, 400}};
  std::vector<std::vector<ProfileStage>> byGold;
  // The extras are in rising order, which the comparison of neighbours at the end relies on. The
  // pair 49 and 50 sits on either side of a 50-gold talent price.
  for (int extra : {0, 10, 25, 49, 50, 120, 400, 3000}) {
    std::vector<std::array<int, 3>> battles = base;
    // The extra grows with the battle's index, so totals still rise along the run: with 25 extra,
    // the battle at index 3 has 150 + 75 = 225 gold, and the first battle stays at nothing.
    for (size_t i = 1; i < battles.size(); ++i) battles[i][0] += extra * static_cast<int>(i);
    Battles(battles);
    byGold.push_back(DeriveOnceStages(inputs));
    // The reference is used only within this pass, because the next push_back may move the stored
    // lists.
    const std::vector<ProfileStage>& stages = byGold.back();
    for (size_t i = 1; i < stages.size(); ++i) {
      for (const TowerSkillCardData* t : inputs.towers)
        EXPECT_GE(Level(stages[i], t), Level(stages[i - 1], t)) << "extra " << extra << " battle " << i;
      // A talent once bought stays bought, even when new upgrades now take the gold.
      EXPECT_GE(stages[i].smallTalents.value_or(0), stages[i - 1].smallTalents.value_or(0))
          << "extra " << extra << " battle " << i;
      EXPECT_GE(stages[i].bigTalents.value_or(0), stages[i - 1].bigTalents.value_or(0))
          << "extra " << extra << " battle " << i;
    }
  }
  // Comparing neighbours is enough, since "at least as strong" carries over from step to step.
  // Step 5, for example, sets 120 extra gold against 50.
  for (size_t g = 1; g < byGold.size(); ++g)
    for (size_t i = 0; i < byGold[g].size(); ++i)
      ExpectAtLeast(byGold[g][i], byGold[g - 1][i], "gold step " + std::to_string(g) + " battle " + std::to_string(i));
}

// Derives the stages from the shipped content, writes them as JSON and parses that, so the writer
// has to obey the parser's rules on stage order, level range and talent counts.
TEST(OnceProfileShippedTest, TheShippedOnceProfileLoadsBackAsAProfile) {
  wktest::TestWorld world;
  platform::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  const std::vector<ProfileStage> stages = DeriveOnceStages(CollectOnceInputs(Shipped()));
  size_t battles = 0;
  // Only the worlds' ordinary levels are counted; hunts get no stage of their own.
  for (const WorldDataScriptable* w : Shipped().worlds) battles += w->levels.size();
  EXPECT_EQ(stages.size(), battles) << "one stage per world battle";
  std::string error;
  const std::optional<PlayerProfile> profile = ParseProfile(ProfileJson(stages), "once.json", Shipped(), error);
  ASSERT_TRUE(profile) << error;
  // Sizes must agree before the loop indexes both lists together.
  ASSERT_EQ(profile->stages.size(), stages.size());
  for (size_t i = 0; i < stages.size(); ++i) {
    // These are optional values, so a count that was set must come back set: an unset one would
    // not equal 0.
    EXPECT_EQ(profile->stages[i].smallTalents, stages[i].smallTalents);
    EXPECT_EQ(profile->stages[i].cards, stages[i].cards);
    if (i == 0) continue;
    // The shipped economy has battles where new upgrades take the new gold: talents bought stay.
    EXPECT_GE(stages[i].smallTalents.value_or(0), stages[i - 1].smallTalents.value_or(0)) << stages[i].from;
    EXPECT_GE(stages[i].bigTalents.value_or(0), stages[i - 1].bigTalents.value_or(0)) << stages[i].from;
  }
}

}  // namespace
