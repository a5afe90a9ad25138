/*
 * Builds small sets of JSON files in a temporary folder, loads them through ContentDatabase and
 * checks both the resulting objects and the reported errors. Minimal() supplies a set that loads
 * cleanly; a test replaces or removes some of its files, and LoadFiles writes the set out and
 * loads it. The mistake tables run through RunMistakeCase, which looks for one expected error by
 * file, JSON path and message text. A further test goes through the shared Content() instance and
 * has to put the global asset root back afterwards. The last group checks the real game content
 * against the counts, references and placement limits that the game relies on.
 */
#include "content/content_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "content/active_power_data.h"
#include "content/chest_data.h"
#include "content/content_fixture.h"
#include "content/enemy_data.h"
#include "content/item_data.h"
#include "content/level_data_scriptable.h"
#include "content/passive_skill_card_data.h"
#include "content/talent_data.h"
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/assets.h"
#include "progression/level_manager.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// The helpers below splice these ids into several files, so a reference resolves only while both
// sides use the same constant. kMissing is defined by no enemy or tower, which makes it the
// dangling reference; WorldWithHuntJson also uses it as the id of its hunt level, where it is
// simply a definition.
const std::string kEnemy = "6f1c2a9e-3b4d-4e5f-8a7b-1c2d3e4f5a6b";
const std::string kWorld = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
const std::string kLevel = "11111111-2222-4333-8444-555555555555";
const std::string kTower = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";
const std::string kMissing = "deadbeef-dead-4bee-8fee-deadbeefdead";

// The extra text is pasted straight after the duration value, so it must be empty or start with a
// comma, as in `, "durattion": 20`. Without the comma the file would fail as invalid JSON before
// the field itself was looked at.
std::string WaveJson(const std::string& fields) {
  return R"({"count": 3, "groupSize": [1, 2], "enemies": [")" + kEnemy + R"("], "duration": 20)" + fields + "}";
}
// A world battle needs at least two waves, so the second wave defaults to a valid one and a test
// can break either wave alone. The first argument becomes /levels/0/waves/0 in error paths and the
// second /levels/0/waves/1.
std::string WorldJson(const std::string& wave0, const std::string& wave1 = WaveJson("")) {
  return R"({"id": ")" + kWorld + R"(", "worldName": "Vale", "levels": [{"id": ")" + kLevel + R"(", "waves": [)" +
         wave0 + ", " + wave1 + "]}]}";
}
// The card has five levels because the loader wants its tower to have the same number;
// TowersJson(5) matches it and TowersJson(4) provokes the mismatch error. The extra fields follow
// the levels array, so they too must start with a comma.
std::string TowerCardJson(const std::string& towerId, const std::string& fields = "") {
  std::string levels;
  for (int i = 0; i < 5; ++i) levels += std::string(i ? "," : "") + R"({"description": "level"})";
  return R"({"towerCards": [{"id": "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb", "skillName": "Archer", "tower": ")" +
         towerId + R"(", "levels": [)" + levels + "]" + fields + "}]}";
}
// The archer tower with `levelCount` levels; level 0 deals 12 damage, the others 14.
std::string TowersJson(int levelCount) {
  // Level 0 is written apart from the others because the tests read its damage and sprite. The
  // loop starts at 1, so levelCount is the total: 5 gives this level plus four of 14 damage. An
  // argument below 1 would still produce one level.
  std::string levels = R"({"projectileData": {"damage": 12}, "sprite": "towers/archer_1"})";
  for (int i = 1; i < levelCount; ++i) levels += R"(, {"projectileData": {"damage": 14}})";
  return R"({"towers": [{"id": ")" + kTower +
         R"(", "towerName": "Archer", "towerType": "Shooting", "projectile": {"kind": "Straight"}, "levels": [)" +
         levels + "]}]}";
}
// A world whose only battle has the two waves of WorldJson and one hunt whose level has `huntWave`.
std::string WorldWithHuntJson(const std::string& huntWave) {
  std::string world = WorldJson(WaveJson(""));
  // WorldJson returns a closed object. Dropping its last brace reopens it so that the hunts can be
  // added as another field, and the text appended below closes it again. This works only while
  // WorldJson ends in exactly that brace.
  world.pop_back();
  return world + R"(, "hunts": [{"bossName": "Troll", "huntLevelData": {"id": ")" + kMissing + R"(", "waves": [)" +
         huntWave + "]}}]}";
}

// A battlefield with two castle sizes; `spawnSets` is the JSON array of spawn sets.
std::string BattlefieldJson(const std::string& spawnSets = R"([{"points": [[-2, 14]]}, {"points": [[0, 14]]},
                                                              {"points": [[1, 14], [3, 14.5]]}])",
                            const std::string& castleFields = "") {
  // The castle fields go inside the castle object right after attackRange, so they need a leading
  // comma. The second castle size names a sprite and a size while the first leaves them out, which
  // covers both forms.
  return R"({"cameraPosition": [0, 6.5], "cameraSize": 8, "castle": {"health": 800, "attackRange": 9)" + castleFields +
         R"(, "sizeLevels": [{"towerPositions": [[0, 1]]},
                         {"towerPositions": [[-1, 1], [1, 1]], "sprite": "castle/size_1", "spriteSize": [5, 2.5]}]},
            "spawnSets": )" +
         spawnSets + "}";
}

// The smallest content that loads without a mistake.
Files Minimal() {
  // The ids tie these files together: the world's waves name kEnemy from enemies.json, and the
  // tower card names kTower from towers.json. Replacing one file can therefore raise errors in
  // another. For example, an unreadable enemies.json also leaves the waves pointing at an enemy
  // that no longer exists.
  return {
      {"settings.json", "{}"},
      {"battlefield.json", BattlefieldJson()},
      {"enemies.json", R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "Goblin", "health": 30}]})"},
      {"towers.json", TowersJson(5)},
      {"cards/towers.json", TowerCardJson(kTower)},
      {"worlds/world1.json", WorldJson(WaveJson(""))},
  };
}

// Names such as cards/towers.json contain folders, which must exist before the file can be opened.
// The stream is a temporary that closes at the end of its statement, so the text is flushed to
// disk before a load reads it.
void Write(const fs::path& dir, const Files& files) {
  for (const auto& [name, text] : files) {
    fs::path path = dir / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
}

// The temporary folder goes out of scope when this returns, so what the tests look at afterwards
// has to be held by the result and not read from disk later.
ContentDatabase::LoadResult LoadFiles(const Files& files) {
  wktest::TempDir dir;
  Write(dir.path(), files);
  return ContentDatabase::Load(dir.path());
}

// This text goes into failure messages: one indented line per error, or " (none)" when the load
// reported nothing, so that an unexpected success is visible too.
std::string AllErrors(const ContentDatabase::LoadResult& result) {
  std::string out;
  for (const std::string& m : result.ErrorMessages()) out += "\n  " + m;
  return out.empty() ? " (none)" : out;
}

TEST(ContentDatabase, MinimalContentLoadsAndResolvesReferences) {
  auto result = LoadFiles(Minimal());
  // Stops the test on a failed load, since everything below follows references and indexes that
  // only a complete load provides.
  ASSERT_TRUE(result.ok()) << AllErrors(result);
  const ContentDatabase& db = *result.content;
  ASSERT_EQ(db.worlds.size(), 1u);
  ASSERT_EQ(db.worlds[0]->levels.size(), 1u);
  const LevelDataScriptable* level = db.worlds[0]->levels[0];
  // Comparing pointers shows that the world's list and the id lookup lead to the same level
  // object, not to two equal copies. The next check finds it again with the id in braces, so the
  // lookup accepts both ways of writing a GUID.
  EXPECT_EQ(level, db.FindLevel(kLevel));
  EXPECT_EQ(level, db.FindLevel("{11111111-2222-4333-8444-555555555555}"));
  // The JSON gives the level no name, so the loader builds one from the world's name and the
  // battle's position counted from one: index 0 in Vale becomes "Vale - 1".
  EXPECT_EQ(level->levelName, "Vale - 1");
  ASSERT_EQ(level->waves.size(), 2u);
  EXPECT_EQ(level->waves[0].enemies, (std::vector<const EnemyData*>{db.FindEnemy(kEnemy)}));
  EXPECT_EQ(level->waves[0].groupSize, (Wave::GroupSize{1, 2}));
  const TowerSkillCardData* card = db.towerCards.at(0);
  EXPECT_EQ(card->towerPrefab, db.FindTower(kTower));
  // The address is a slash-separated path through the level's JSON, so this reads the damage
  // inside projectileData. Card display stats use the same kind of address.
  EXPECT_EQ(card->towerPrefab->levels[0].GetValue("projectileData/damage"), 12.0f);
  EXPECT_EQ(card->towerPrefab->levels[0].sprite.name, "towers/archer_1");
  EXPECT_EQ(db.FindCard(card->skillID.ToString()), card);
  const BattlefieldData& field = db.battlefield;
  EXPECT_EQ(field.castle.health, 800);
  EXPECT_EQ(field.castle.attackRange, 9);
  ASSERT_EQ(field.castle.sizeLevels.size(), 2u);
  EXPECT_EQ(field.castle.sizeLevels[1].towerPositions, (std::vector<platform::Vector2>{{-1, 1}, {1, 1}}));
  EXPECT_EQ(field.castle.sizeLevels[1].spriteSize, (platform::Vector2{5, 2.5f}));
  EXPECT_EQ(field.spawnSets[2].points, (std::vector<platform::Vector2>{{1, 14}, {3, 14.5f}}));
  // An enemy that names none of its looks keeps the defaults.
  const EnemyData& goblin = *db.FindEnemy(kEnemy);
  EXPECT_EQ(goblin.bodySize, (platform::Vector2{0.9f, 0.9f}));
  EXPECT_EQ(goblin.midPointOffset, (platform::Vector2{0, 0.4f}));
  EXPECT_FLOAT_EQ(goblin.colliderRadius, 0.35f);
  EXPECT_EQ(goblin.healthBarOffset, (platform::Vector2{0, 0.95f}));
  EXPECT_TRUE(goblin.statusVisuals.empty());
}

// Covers colours with and without alpha. Six hex digits give an alpha of 1 and may mix upper and
// lower case, while eight digits take alpha from the last pair: #00FF0080 gives 0x80 / 255, about
// 0.5. Fields left out keep their defaults, so the Freeze look still changes colour although it
// never says so, and a type with no look is found as null.
TEST(ContentDatabase, EnemyLooksAndStatusVisualsLoad) {
  Files files = Minimal();
  files["enemies.json"] = R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "Goblin", "health": 30,
      "bodySize": [1.2, 1.2], "midPointOffset": [0.1, 0.5], "colliderRadius": 0.5, "healthBarOffset": [0, 1.3],
      "deathEffectSprite": "battle/boss_explosion",
      "statusVisuals": [
        {"type": "Freeze", "color": "#7fd4FF", "solidColor": true, "colorPriority": 4, "effectSprite": "status/freeze"},
        {"type": "Poison", "color": "#00FF0080", "changesColor": false}]}]})";
  auto result = LoadFiles(files);
  ASSERT_TRUE(result.ok()) << AllErrors(result);
  const EnemyData& e = *result.content->FindEnemy(kEnemy);
  EXPECT_EQ(e.bodySize, (platform::Vector2{1.2f, 1.2f}));
  EXPECT_EQ(e.midPointOffset, (platform::Vector2{0.1f, 0.5f}));
  EXPECT_FLOAT_EQ(e.colliderRadius, 0.5f);
  EXPECT_EQ(e.healthBarOffset, (platform::Vector2{0, 1.3f}));
  EXPECT_EQ(e.deathEffectSprite.name, "battle/boss_explosion");
  ASSERT_EQ(e.statusVisuals.size(), 2u);
  const EnemyStatusVisualData* freeze = e.FindStatusVisual(StatusEffectType::Freeze);
  ASSERT_NE(freeze, nullptr);
  EXPECT_EQ(freeze->color, (platform::Color{0x7f / 255.0f, 0xd4 / 255.0f, 1, 1}));
  EXPECT_TRUE(freeze->solidColor);
  EXPECT_EQ(freeze->colorPriority, 4);
  EXPECT_EQ(freeze->effectSprite.name, "status/freeze");
  EXPECT_TRUE(freeze->changesColor);
  const EnemyStatusVisualData* poison = e.FindStatusVisual(StatusEffectType::Poison);
  ASSERT_NE(poison, nullptr);
  EXPECT_EQ(poison->color, (platform::Color{0, 1, 0, 0x80 / 255.0f}));
  EXPECT_FALSE(poison->solidColor);
  EXPECT_FALSE(poison->changesColor);
  EXPECT_EQ(e.FindStatusVisual(StatusEffectType::Burn), nullptr);
  // The sprites it names are listed for the content check, at their paths.
  bool listed = false;
  // The flag is or-ed over the whole list because other files add asset uses too and their order
  // does not matter here. All four properties must match on a single entry, so a right path with a
  // wrong kind would not count.
  for (const ContentAssetUse& use : result.assets) {
    listed |= use.file == "enemies.json" && use.path == "/enemies/0/statusVisuals/0/effectSprite" &&
              use.name == "status/freeze" && use.kind == ContentAssetUse::Kind::Sprite;
  }
  EXPECT_TRUE(listed);
}

// The file and path must match exactly, whereas the message needs to occur only somewhere in the
// reported text. A case can thus give just the start of a long message or of one that ends in the
// parser's own words. An empty path stands for an error about the file as a whole.
struct MistakeCase {
  const char* what;
  Files changes;
  std::string file;
  std::string path;
  std::string message;
};

// Minimal() with the case's files replaced (an empty text removes the file); the case's error must
// be among those reported.
void RunMistakeCase(const MistakeCase& c) {
  Files files = Minimal();
  for (const auto& [name, text] : c.changes) {
    // Empty text is the signal to leave the file out, so a case cannot use it to test a file that
    // exists but has no content.
    if (text.empty())
      files.erase(name);
    else
      files[name] = text;
  }
  auto result = LoadFiles(files);
  // Other errors are allowed beside the expected one, because a single mistake often has follow-on
  // errors: an enemy whose id is not a GUID, for instance, also leaves the waves without their
  // enemy. The check for an exact set of errors is made in a separate test.
  bool found = false;
  for (const ContentError& e : result.errors) {
    if (e.file == c.file && e.path == c.path && e.message.find(c.message) != std::string::npos) found = true;
  }
  // A non-fatal check lets the remaining cases of the table run after one fails, and the message
  // names the case because they share this line.
  EXPECT_TRUE(found) << c.what << ": expected " << c.file << ": " << c.path << ": " << c.message
                     << "\ngot:" << AllErrors(result);
}

TEST(ContentDatabase, EachMistakeNamesFilePathAndExpectation) {
  // The path is where the author has to make the edit, which need not be the file that was changed
  // here: with TowersJson(4) the mismatch is reported at the card's tower reference, with both
  // counts, 5 and 4. Indexes in paths start at zero, so waves/1 is the second wave. The count of
  // 4000000000 is a valid JSON number but lies above the 32-bit limit of 2147483647, so it must be
  // refused and not wrapped round.
  const MistakeCase cases[] = {
      {"not JSON", {{"enemies.json", R"({"enemies": [)"}}, "enemies.json", "", "not valid JSON: "},
      {"wrong type",
       {{"worlds/world1.json",
         WorldJson(WaveJson(""), R"({"count": "ten", "enemies": [")" + kEnemy + R"("], "duration": 20})")}},
       "worlds/world1.json",
       "/levels/0/waves/1/count",
       "expected an integer, found \"ten\""},
      {"missing field",
       {{"worlds/world1.json", WorldJson(R"({"count": 3, "enemies": [")" + kEnemy + R"("]})")}},
       "worlds/world1.json",
       "/levels/0/waves/0/duration",
       "missing; expected a number"},
      {"dangling id",
       {{"worlds/world1.json", WorldJson(R"({"count": 3, "enemies": [")" + kMissing + R"("], "duration": 20})")}},
       "worlds/world1.json",
       "/levels/0/waves/0/enemies/0",
       "no enemy with id " + kMissing},
      {"dangling tower of a card",
       {{"cards/towers.json", TowerCardJson(kMissing)}},
       "cards/towers.json",
       "/towerCards/0/tower",
       "no tower with id " + kMissing},
      {"unknown field",
       {{"worlds/world1.json", WorldJson(WaveJson(R"(, "durattion": 20)"))}},
       "worlds/world1.json",
       "/levels/0/waves/0/durattion",
       "unknown field"},
      {"bad group size",
       {{"worlds/world1.json",
         WorldJson(R"({"count": 3, "groupSize": [3, 1], "enemies": [")" + kEnemy + R"("], "duration": 20})")}},
       "worlds/world1.json",
       "/levels/0/waves/0/groupSize",
       "expected the smallest group first"},
      {"bad enumeration",
       {{"settings.json", "{}"},
        {"items.json", R"({"items": [{"resourcesName": "Sword", "itemName": "Sword", "itemType": "Sword"}]})"}},
       "items.json",
       "/items/0/itemType",
       "expected an item type (one of Weapon, Amulet"},
      {"not a GUID",
       {{"enemies.json", R"({"enemies": [{"id": "goblin", "enemyName": "Goblin", "health": 3}]})"}},
       "enemies.json",
       "/enemies/0/id",
       "expected a GUID text"},
      {"duplicate id",
       {{"enemies.json", R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "A", "health": 3},
                                         {"id": ")" +
                             kEnemy + R"(", "enemyName": "B", "health": 3}]})"}},
       "enemies.json",
       "/enemies/1/id",
       "duplicate enemy id " + kEnemy + " (first defined in enemies.json:/enemies/0)"},
      {"top level not an object", {{"towers.json", "[]"}}, "towers.json", "", "expected an object, found []"},
      {"integer out of range",
       {{"worlds/world1.json",
         WorldJson(WaveJson(""), R"({"count": 4000000000, "enemies": [")" + kEnemy + R"("], "duration": 20})")}},
       "worlds/world1.json",
       "/levels/0/waves/1/count",
       "expected an integer of at most 2147483647, found 4000000000"},
      {"world battle of one wave",
       {{"worlds/world1.json", R"({"id": ")" + kWorld + R"(", "worldName": "Vale", "levels": [{"id": ")" + kLevel +
                                   R"(", "waves": [)" + WaveJson("") + "]}]}"}},
       "worlds/world1.json",
       "/levels/0/waves",
       "expected at least 2 waves, found 1"},
      {"hunt without a boss",
       {{"worlds/world1.json", WorldWithHuntJson(WaveJson(""))}},
       "worlds/world1.json",
       "/hunts/0/huntLevelData/waves",
       "expected an enemy with \"isBoss\": true"},
      {"tower levels differ from the card's",
       {{"towers.json", TowersJson(4)}},
       "cards/towers.json",
       "/towerCards/0/tower",
       "expected the tower to have one level per card level (5), but tower " + kTower + " has 4"},
      {"display stat the tower lacks",
       {{"cards/towers.json",
         TowerCardJson(kTower, R"(, "displayStats": [{"label": "Damage", "address": "projectileData/damage"},
                                                     {"label": "Range", "address": "projectileData/range"}])")}},
       "cards/towers.json",
       "/towerCards/0/displayStats/1/address",
       "no number at \"projectileData/range\" in level 0 of tower " + kTower},
  };
  for (const MistakeCase& c : cases) RunMistakeCase(c);
}

// One enemy whose status look is `visual` (the text of one statusVisuals element).
std::string EnemyWithVisualJson(const std::string& visual) {
  // The argument is pasted between the brackets of the array, so it may also hold several elements
  // separated by commas. The duplicate look case passes two Burn objects this way and gets its
  // error on the second, at statusVisuals/1.
  return R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "Goblin", "health": 30, "statusVisuals": [)" +
         visual + "]}]}";
}

TEST(ContentDatabase, EachEnemyLookAndBattlefieldMistakeIsReported) {
  // Two sizes are the fewest the loader accepts. The cases that break the castle's health or range
  // use this text so that their castle sizes are valid.
  const std::string twoSizes = R"([{"towerPositions": [[0, 1]]}, {"towerPositions": [[0, 1]]}])";
  // Several cases sit right on a limit: 0 is refused where a size must be above 0, five hex digits
  // are neither the six nor the eight a colour may have, and two spawn sets are one short of the
  // three view shapes. The value 1e39 parses as a double but exceeds the largest float, about
  // 3.4e38, so it has to be caught before it is narrowed to infinity.
  const MistakeCase cases[] = {
      {"unknown status type",
       {{"enemies.json", EnemyWithVisualJson(R"({"type": "Frozen", "color": "#FFFFFF"})")}},
       "enemies.json",
       "/enemies/0/statusVisuals/0/type",
       "expected a status effect type (one of None, Stun, Slow"},
      {"colour not starting with #",
       {{"enemies.json", EnemyWithVisualJson(R"({"type": "Freeze", "color": "x7FD4FF"})")}},
       "enemies.json",
       "/enemies/0/statusVisuals/0/color",
       "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"x7FD4FF\""},
      {"colour with a bad digit",
       {{"enemies.json", EnemyWithVisualJson(R"({"type": "Freeze", "color": "#7FD4FG"})")}},
       "enemies.json",
       "/enemies/0/statusVisuals/0/color",
       "expected a colour"},
      {"colour of the wrong length",
       {{"enemies.json", EnemyWithVisualJson(R"({"type": "Freeze", "color": "#7FD4F"})")}},
       "enemies.json",
       "/enemies/0/statusVisuals/0/color",
       "expected a colour"},
      {"two looks of one type",
       {{"enemies.json", EnemyWithVisualJson(R"({"type": "Burn"}, {"type": "Burn"})")}},
       "enemies.json",
       "/enemies/0/statusVisuals/1/type",
       "duplicate status look for Burn"},
      {"vector of one number",
       {{"enemies.json", R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "G", "health": 3,
                                         "bodySize": [1]}]})"}},
       "enemies.json",
       "/enemies/0/bodySize",
       "expected [x, y] (two numbers), found [1]"},
      {"effect of no size",
       {{"enemies.json", EnemyWithVisualJson(R"({"type": "Burn", "effectScale": 0})")}},
       "enemies.json",
       "/enemies/0/statusVisuals/0/effectScale",
       "expected a number above 0, found 0"},
      {"effect of a negative size",
       {{"enemies.json", EnemyWithVisualJson(R"({"type": "Burn", "effectScale": -0.5})")}},
       "enemies.json",
       "/enemies/0/statusVisuals/0/effectScale",
       "expected a number above 0, found -0.5"},
      {"body without a height",
       {{"enemies.json", R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "G", "health": 3,
                                         "bodySize": [0.9, 0]}]})"}},
       "enemies.json",
       "/enemies/0/bodySize",
       "expected [width, height] (two numbers above 0)"},
      {"collider nothing can hit",
       {{"enemies.json", R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "G", "health": 3,
                                         "colliderRadius": 0}]})"}},
       "enemies.json",
       "/enemies/0/colliderRadius",
       "expected a number above 0"},
      {"enemy of no size",
       {{"enemies.json", R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "G", "health": 3, "scale": 0}]})"}},
       "enemies.json",
       "/enemies/0/scale",
       "expected a number above 0"},
      {"number beyond a float in a vector",
       {{"enemies.json", R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "G", "health": 3,
                                         "healthBarOffset": [0, 1e39]}]})"}},
       "enemies.json",
       "/enemies/0/healthBarOffset",
       "expected [x, y] (two numbers)"},
      {"battlefield missing", {{"battlefield.json", ""}}, "battlefield.json", "", "missing file"},
      {"two spawn sets",
       {{"battlefield.json", BattlefieldJson(R"([{"points": [[0, 14]]}, {"points": [[0, 14]]}])")}},
       "battlefield.json",
       "/spawnSets",
       "expected an array of 3 spawn sets (aspect up to 0.5, up to 0.563, wider), found 2"},
      {"empty spawn set",
       {{"battlefield.json", BattlefieldJson(R"([{"points": [[0, 14]]}, {"points": []}, {"points": [[0, 14]]}])")}},
       "battlefield.json",
       "/spawnSets/1/points",
       "expected at least 1 spawn points [x, y], found 0"},
      {"one castle size",
       {{"battlefield.json", R"({"castle": {"health": 1, "attackRange": 1,
                                            "sizeLevels": [{"towerPositions": [[0, 1]]}]},
                                 "spawnSets": [{"points": [[0, 14]]}, {"points": [[0, 14]]}, {"points": [[0, 14]]}]})"}},
       "battlefield.json",
       "/castle/sizeLevels",
       "expected at least 2 castle sizes, found 1"},
      {"castle size without a slot",
       {{"battlefield.json", R"({"castle": {"health": 1, "attackRange": 1,
                                  "sizeLevels": [{"towerPositions": [[0, 1]]}, {"towerPositions": []}]},
                                 "spawnSets": [{"points": [[0, 14]]}, {"points": [[0, 14]]}, {"points": [[0, 14]]}]})"}},
       "battlefield.json",
       "/castle/sizeLevels/1/towerPositions",
       "expected at least 1 tower slots [x, y], found 0"},
      {"no attack range",
       {{"battlefield.json", R"({"castle": {"health": 1, "attackRange": 0, "sizeLevels": )" + twoSizes + R"(},
                                 "spawnSets": [{"points": [[0, 14]]}, {"points": [[0, 14]]}, {"points": [[0, 14]]}]})"}},
       "battlefield.json",
       "/castle/attackRange",
       "expected a number above 0"},
      {"no health",
       {{"battlefield.json", R"({"castle": {"health": -5, "attackRange": 3, "sizeLevels": )" + twoSizes + R"(},
                                 "spawnSets": [{"points": [[0, 14]]}, {"points": [[0, 14]]}, {"points": [[0, 14]]}]})"}},
       "battlefield.json",
       "/castle/health",
       "expected a number above 0"},
      {"castle health beyond a float (it would never fall)",
       {{"battlefield.json", R"({"castle": {"health": 1e39, "attackRange": 3, "sizeLevels": )" + twoSizes + R"(},
                                 "spawnSets": [{"points": [[0, 14]]}, {"points": [[0, 14]]}, {"points": [[0, 14]]}]})"}},
       "battlefield.json",
       "/castle/health",
       "expected a number of at most 3.4e38 either way, found 1e+39"},
      {"walls of no height",
       {{"battlefield.json", BattlefieldJson(R"([{"points": [[0, 14]]}, {"points": [[0, 14]]}, {"points": [[0, 14]]}])",
                                             R"(, "colliderSize": [6, 0])")}},
       "battlefield.json",
       "/castle/colliderSize",
       "expected [width, height] (two numbers above 0), found [6,0]"},
      {"castle picture of a negative size",
       {{"battlefield.json", R"({"castle": {"health": 1, "attackRange": 3, "sizeLevels": [{"towerPositions": [[0, 1]]},
                                   {"towerPositions": [[0, 1]], "spriteSize": [-5, 2.5]}]},
                                 "spawnSets": [{"points": [[0, 14]]}, {"points": [[0, 14]]}, {"points": [[0, 14]]}]})"}},
       "battlefield.json",
       "/castle/sizeLevels/1/spriteSize",
       "expected [width, height] (two numbers above 0)"},
      {"castle fields moved out of the settings",
       {{"settings.json", R"({"castleHealth": 1000})"}},
       "settings.json",
       "/castleHealth",
       "unknown field"},
  };
  for (const MistakeCase& c : cases) RunMistakeCase(c);
}

// The game carries on over content with errors, so a size that would make an enemy invisible or
// unhittable must not reach the battle: it keeps its default.
TEST(ContentDatabase, ASizeNotAboveZeroKeepsItsDefault) {
  Files files = Minimal();
  files["enemies.json"] = R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "Goblin", "health": 30,
      "scale": -2, "bodySize": [0, 1], "colliderRadius": 0,
      "statusVisuals": [{"type": "Burn", "effectScale": 0}]}]})";
  auto result = LoadFiles(files);
  // The exact count proves that the four bad sizes are reported separately: scale, bodySize,
  // colliderRadius and the look's effectScale. Loading does not stop at the first one.
  EXPECT_EQ(result.errors.size(), 4u) << AllErrors(result);
  const EnemyData& e = *result.content->FindEnemy(kEnemy);
  // Comparing with a freshly built enemy keeps the test right when the defaults are tuned.
  const EnemyData defaults;
  EXPECT_FLOAT_EQ(e.scale, defaults.scale);
  // One bad component rejects the pair as a whole: [0, 1] does not become the default width with a
  // height of 1.
  EXPECT_EQ(e.bodySize, defaults.bodySize);
  EXPECT_FLOAT_EQ(e.colliderRadius, defaults.colliderRadius);
  // Only the bad field is dropped. The Burn look itself stays in the list, with its default effect
  // scale.
  ASSERT_EQ(e.statusVisuals.size(), 1u);
  EXPECT_FLOAT_EQ(e.statusVisuals[0].effectScale, EnemyStatusVisualData{}.effectScale);
}

// The minimum of two waves applies to world battles and not to hunts, which need a boss among
// their enemies instead. This is the accepted counterpart of the two mistake cases for a one-wave
// battle and a hunt without a boss.
TEST(ContentDatabase, AHuntLevelOfOneWaveWithItsBossLoads) {
  const std::string boss = "b0557777-0000-4000-8000-000000000001";
  Files files = Minimal();
  // The goblin has to stay in the list although the hunt does not use it, because the world's
  // ordinary battle still refers to it.
  files["enemies.json"] = R"({"enemies": [{"id": ")" + kEnemy + R"(", "enemyName": "Goblin", "health": 30},
                                          {"id": ")" +
                          boss + R"(", "enemyName": "Troll", "health": 900,
                                           "isBoss": true}]})";
  files["worlds/world1.json"] =
      WorldWithHuntJson(R"({"count": 1, "groupSize": [1, 1], "enemies": [")" + boss + R"("], "duration": 30})");
  auto result = LoadFiles(files);
  ASSERT_TRUE(result.ok()) << AllErrors(result);
  ASSERT_EQ(result.content->worlds.at(0)->hunts.size(), 1u);
  EXPECT_EQ(result.content->worlds[0]->hunts[0].huntLevelData->waves.size(), 1u);
}

// Fixes the order of errors as well as their number. Mistakes inside the world files come first,
// then the missing settings file, and the dangling enemy reference comes last although it sits in
// the first world file, because references are checked after the files have been read.
TEST(ContentDatabase, EveryMistakeIsCollectedAndTheRestLoads) {
  Files files = Minimal();
  files.erase("settings.json");
  files["worlds/world1.json"] =
      WorldJson(R"({"count": -2, "enemies": [")" + kMissing + R"("], "duration": "long"})", WaveJson(""));
  files["worlds/world2.json"] = "not json";
  auto result = LoadFiles(files);
  const std::vector<std::string> expected = {
      "worlds/world1.json: /levels/0/waves/0/count: expected an integer of at least 0, found -2",
      "worlds/world1.json: /levels/0/waves/0/duration: expected a number, found \"long\"",
      "worlds/world2.json: not valid JSON: ",
      "settings.json: missing file",
      "worlds/world1.json: /levels/0/waves/0/enemies/0: no enemy with id " + kMissing,
  };
  // This must stop the test on a mismatch, since the loop below indexes the reported errors by the
  // expected count.
  ASSERT_EQ(result.errors.size(), expected.size()) << AllErrors(result);
  for (size_t i = 0; i < expected.size(); ++i) {
    // Only the start is compared, because the JSON parser adds its own description after "not
    // valid JSON: " and that wording may change with the library.
    EXPECT_EQ(result.errors[i].ToString().substr(0, expected[i].size()), expected[i]) << AllErrors(result);
  }
  // The world still loads; the bad wave keeps its defaults and drops the missing enemy.
  ASSERT_EQ(result.content->worlds.size(), 1u);
  const LevelDataScriptable* level = result.content->worlds[0]->levels.at(0);
  // The count of -2 was refused, not clamped or stored, so the wave has the default of 0. Its
  // neighbour in the same battle is unaffected and keeps its enemy.
  EXPECT_EQ(level->waves[0].count, 0);
  EXPECT_TRUE(level->waves[0].enemies.empty());
  EXPECT_EQ(level->waves[1].enemies.size(), 1u);
}

TEST(ContentDatabase, InstanceLogsEachErrorAndCarriesOn) {
  wktest::TempDir root;
  Files files = Minimal();
  files["enemies.json"] = "{";
  Files inContent;
  // The shared instance looks for its files in a content folder under the asset root, whereas Load
  // is given the content folder directly. Hence the prefix here, which LoadFiles does not need.
  for (const auto& [name, text] : files) inContent["content/" + name] = text;
  Write(root.path(), inContent);
  // The root is global to the process, so it is remembered here and put back at the end; otherwise
  // later tests would look for assets in a folder that belongs to this test.
  fs::path oldRoot = platform::Assets::Root();
  platform::Assets::SetRoot(root.path());
  // Clears any instance an earlier test left behind. Without this, Content() would return that one
  // and never read the broken files.
  ContentDatabase::SetInstance(nullptr);
  {
    // The capture must exist before the first call to Content(), as that call does the loading and
    // logs the errors.
    wktest::LogCapture log;
    const ContentDatabase& content = Content();
    EXPECT_TRUE(log.AnyErrorContains("Content: enemies.json: not valid JSON"));
    // The broken enemies.json defines no enemies, so the wave's reference fails as well. Both
    // errors are logged, and the world is still loaded.
    EXPECT_TRUE(log.AnyErrorContains("/levels/0/waves/0/enemies/0", "no enemy with id " + kEnemy));
    EXPECT_EQ(content.worlds.size(), 1u);
    EXPECT_EQ(&Content(), &content);  // loaded once
  }
  platform::Assets::SetRoot(oldRoot);
  // Drops the broken content so that the next use of Content() loads afresh from the restored
  // root. The reference taken above ended with its block, so nothing here still points into the
  // old instance.
  ContentDatabase::SetInstance(nullptr);
}

// ---- the shipped content ----

class ShippedContent : public wktest::ShippedContentTest {};

TEST_F(ShippedContent, LoadsWithoutErrorsAndPassesTheLevelCheck) {
  EXPECT_TRUE(result->ok()) << AllErrors(*result);
  wktest::LogCapture log;
  // Comparing with an empty list, and not just asking whether it is empty, makes a failure print
  // the problems that were found.
  EXPECT_EQ(LevelManager::CheckForErrors(db().worlds), std::vector<std::string>{});
}

TEST_F(ShippedContent, HasTheKindsTheFirstHourNeeds) {
  ASSERT_EQ(db().worlds.size(), 3u);
  const WorldDataScriptable& first = *db().worlds[0];
  ASSERT_EQ(first.levels.size(), 25u);
  int hunts = 0;
  for (const WorldDataScriptable* w : db().worlds) {
    hunts += static_cast<int>(w->hunts.size());
    for (const Hunt& hunt : w->hunts) {
      bool boss = false;
      // A hunt is won by the death of its boss, so a hunt level without one could not be finished.
      // The loop covers the enemies of the level as a whole, so the boss may come in any wave.
      for (const EnemyData* e : hunt.huntLevelData->AllEnemies()) boss = boss || e->isBoss;
      EXPECT_TRUE(boss) << hunt.bossName;
    }
  }
  EXPECT_GE(hunts, 2);
  int difficult = 0;
  // The flag is a bool added as 0 or 1, so this counts the difficult battles of the first world.
  for (const LevelDataScriptable* level : first.levels) difficult += level->difficultBattle;
  EXPECT_GE(difficult, 2);
  // These are zero-based indexes for battles 5, 10, 15, 20 and 25, each of which must have elite
  // waves. The count of 25 asserted above keeps index 24 in range.
  for (int milestone : {4, 9, 14, 19, 24}) {
    EXPECT_TRUE(first.levels[milestone]->EliteWaves() != "") << "battle " << milestone + 1;
  }
  bool melee = false, ranged = false, immobile = false, flying = false, elite = false, boss = false;
  for (const EnemyData* e : db().enemies) {
    // Melee is derived from the absence of the other traits, so a boss or an elite that fights at
    // close range does not count. The remaining flags may overlap: one flying, ranged elite would
    // satisfy three of them.
    melee |= !e->ranged && !e->isBoss && !e->isElite;
    ranged |= e->ranged;
    immobile |= e->immobile;
    flying |= e->flying;
    elite |= e->isElite;
    boss |= e->isBoss;
  }
  EXPECT_TRUE(melee && ranged && immobile && flying && elite && boss);
  EXPECT_GE(db().towerCards.size(), 4u);
  for (const TowerSkillCardData* card : db().towerCards) {
    EXPECT_EQ(card->MaxLevel(), 5) << card->skillName;
    // The tower needs one entry per card level, because a card's level picks the tower's stats.
    // The addresses below are looked up in level 0, so a card cannot show a stat its tower lacks
    // from the start.
    EXPECT_EQ(card->towerPrefab->levels.size(), 5u) << card->skillName;
    for (const TowerSkillCardData::Stat& stat : card->displayStats) {
      EXPECT_TRUE(card->towerPrefab->levels[0].GetValue(stat.address)) << card->skillName << " " << stat.address;
    }
  }
  EXPECT_GE(db().passiveCards.size(), 4u);
  // Powers are looked up by these plain names and not by GUID, so renaming one in the content
  // breaks the lookup.
  for (const char* power : {"nuke", "meteorites", "soldiers", "shockwave"}) {
    EXPECT_NE(db().FindPower(power), nullptr) << power;
  }
  EXPECT_FALSE(db().smallTalents.empty());
  EXPECT_FALSE(db().bigTalents.empty());
  EXPECT_EQ(db().week1Drops.size(), 7u);
  EXPECT_NE(db().shop.freeGemsDailyOffer, nullptr);
  EXPECT_GE(db().shop.offers.size(), 3u);
  EXPECT_NE(db().settings.battleChest, nullptr);
  EXPECT_NE(db().FindItem("Items/RustySword"), nullptr);
}

TEST_F(ShippedContent, BattlefieldFitsThePortraitView) {
  const BattlefieldData& field = db().battlefield;
  // Each set is used up to this aspect (width / height): its points must stay 0.6 inside the edges.
  const float aspects[3] = {0.45f, 0.5625f, 0.75f};
  // The camera size is half the height of the view, so its top edge lies that far above the
  // centre. With a centre at 6.5 and a size of 8 the edge is at 14.5.
  const float top = field.cameraPosition.y + field.cameraSize;
  for (size_t i = 0; i < field.spawnSets.size(); ++i) {
    // Half the view's width is its half height times the aspect. For a size of 8 and the narrowest
    // aspect, 0.45, that is 3.6, and after the margin of 0.6 a spawn point may lie at most 3.0 to
    // either side of the camera. The aspects array has three entries, so it must grow if the
    // number of spawn sets ever does.
    const float limit = field.cameraSize * aspects[i] - 0.6f;
    ASSERT_GE(field.spawnSets[i].points.size(), 3u) << "set " << i;
    for (const platform::Vector2& p : field.spawnSets[i].points) {
      EXPECT_LE(std::abs(p.x - field.cameraPosition.x), limit) << "set " << i << " x " << p.x;
      // Enemies must appear close to the top edge: within 1 unit above or below it.
      EXPECT_NEAR(p.y, top, 1.0f) << "set " << i;
    }
  }
  const CastleData& castle = field.castle;
  ASSERT_EQ(castle.sizeLevels.size(), 4u);
  for (size_t k = 0; k < castle.sizeLevels.size(); ++k) {
    // Each castle size adds two tower slots, so the four sizes hold 2, 4, 6 and 8.
    EXPECT_EQ(castle.sizeLevels[k].towerPositions.size(), 2 * (k + 1)) << "size " << k;
    for (const platform::Vector2& slot : castle.sizeLevels[k].towerPositions) {
      // Slot offsets are measured from 0 and not from the camera's centre as the spawn points are,
      // so moving the camera does not change this limit.
      EXPECT_LE(std::abs(slot.x), 2.6f) << "size " << k;
      EXPECT_TRUE(slot.y >= 0.5f && slot.y <= 1.2f) << "size " << k << " y " << slot.y;
    }
  }
}

// Looks belong to the enemy and not to the effect, so a new enemy needs its own entry with a
// sprite for these six types or the test fails and names it.
TEST_F(ShippedContent, EveryEnemyShowsTheStatusEffectsTowersApply) {
  for (const EnemyData* enemy : db().enemies) {
    for (StatusEffectType type : {StatusEffectType::Freeze, StatusEffectType::Stun, StatusEffectType::Poison,
                                  StatusEffectType::Burn, StatusEffectType::Slow, StatusEffectType::Root}) {
      const EnemyStatusVisualData* visual = enemy->FindStatusVisual(type);
      // This has to be fatal, since the next line reads through the pointer. The first missing
      // look therefore ends the test, while a missing sprite lets it carry on.
      ASSERT_NE(visual, nullptr) << enemy->enemyName << " " << StatusEffectTypeName(type);
      EXPECT_FALSE(visual->effectSprite.empty()) << enemy->enemyName << " " << StatusEffectTypeName(type);
    }
    // Only bosses are required to have their own death effect; other enemies may leave it out.
    if (enemy->isBoss) {
      EXPECT_FALSE(enemy->deathEffectSprite.empty()) << enemy->enemyName;
    }
  }
}

}  // namespace
