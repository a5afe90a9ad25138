/*
 * Writes a small content folder, lets ContentDatabase::Load read it and checks either the mistakes
 * it reports or the values it hands back. Tower() and FragTower() give valid documents, Edited()
 * spoils one field, WithTower() wraps the result in the files a load needs, and LoadFiles() puts
 * them on disk. RunMistakeCase() then looks for one mistake by file, path and text. The tests at
 * the end use the shipped content instead and compare towers, cards and weapon kinds with each
 * other.
 */
#include "content/tower_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/content_database.h"
#include "content/content_fixture.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/assets.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Files = std::map<std::string, std::string>;

// Tower() uses this id as its own and Card() points at it, so the two must agree for the card to
// find its tower. One expected message also ends in it.
const std::string kTower = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";
const std::string kCard = "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb";

// A level whose every number differs from the defaults and from the other fields.
json Level(int i) {
  // Level i counts from 0 while the sprite names count from 1, so level 0 shows archer_1. The
  // numbers that use i move with the level: level 3 has speed 14.5, damage 30, bulletHealth 7 and
  // a cooldown of 1.25 - 0.3 = 0.95. The rest stay the same on each level.
  return {{"sprite", "towers/archer_" + std::to_string(i + 1)},
          {"spriteSize", {0.9, 0.95}},
          {"spriteOffset", {0, 0.4}},
          {"projectileSpawnPoint", {0.05, 0.7}},
          {"projectileData",
           {{"speed", 11.5 + i},
            {"damage", 21 + 3 * i},
            {"timeToLive", 3.25},
            {"bulletHealth", 4 + i},
            {"knockbackForce", 0.75},
            {"statusTime", 1.5}}},
          {"attackData",
           {{"attackCooldown", 1.25 - 0.1 * i},
            {"amountOfParallelProjectiles", 3},
            {"amountOfRandomProjectiles", 2},
            {"amountOfConeProjectiles", 5},
            {"amountOfReverseProjectiles", 1},
            {"amountOfShots", 6},
            {"angleBetweenProjectiles", 7.5},
            {"areaRadius", 1.75}}}};
}

// A straight shooting tower of five levels, the one a mistake case edits.
json Tower() {
  // One entry per level, built from its index, so a reader that takes the wrong level gets a
  // different damage: 21, 24, 27, 30, 33.
  json levels = json::array();
  for (int i = 0; i < 5; ++i) levels.push_back(Level(i));
  return {{"id", kTower},
          {"towerName", "Bolt"},
          {"towerType", "Shooting"},
          {"targetType", "Closest"},
          {"projectile", {{"kind", "Straight"}, {"sprite", "projectiles/arrow"}}},
          {"levels", levels}};
}

// The same tower as a frag grenade tower whose grenade carries eight fragments.
json FragTower() {
  // Replaces the whole projectile object rather than its kind alone, so the arrow sprite of the
  // base tower goes too. The list holds one count per level, and its last value, 8, equals
  // fragmentCount: the largest a level may throw. One more is the mistake that a case below makes
  // with 9.
  json t = Tower();
  t["towerType"] = "FragGrenade";
  t["targetType"] = "Semirandom";
  t["projectile"] = {{"kind", "FragGrenade"}, {"fragmentCount", 8}};
  t["amountOfFragmentsPerLevel"] = {3, 4, 5, 6, 8};
  return t;
}

// The card has five levels to match the five of Tower(). Display stats are empty unless a case
// passes its own, since their addresses are checked against the tower and would otherwise add a
// second source of errors.
json Card(const json& displayStats = json::array()) {
  json levels = json::array();
  for (int i = 0; i < 5; ++i) levels.push_back({{"description", "level"}});
  json card = {
      {"id", kCard}, {"skillName", "Bolt"}, {"tower", kTower}, {"levels", levels}, {"displayStats", displayStats}};
  // json::array makes the list explicit: a bare braced list could be read by the JSON library as
  // something other than a list with one element.
  return {{"towerCards", json::array({card})}};
}

// Puts the tower first and alone in its file, which is why the expected paths start with
// /towers/0, and the card likewise at /towerCards/0. The battlefield has two castle sizes with one
// and two tower positions and three spawn sets, and the settings are an empty object.
Files WithTower(const json& tower, const json& card = Card()) {
  return {
      {"settings.json", "{}"},
      {"battlefield.json", R"({"cameraPosition": [0, 6.5], "cameraSize": 8,
           "castle": {"health": 800, "attackRange": 9,
                      "sizeLevels": [{"towerPositions": [[0, 1]]}, {"towerPositions": [[-1, 1], [1, 1]]}]},
           "spawnSets": [{"points": [[-2, 14]]}, {"points": [[0, 14]]}, {"points": [[1, 14]]}]})"},
      {"towers.json", json{{"towers", json::array({tower})}}.dump()},
      {"cards/towers.json", card.dump()},
  };
}

// Writes each entry to its relative path below a temporary directory and loads that directory. The
// directory object stays in scope until Load has returned, so the files are there for the whole
// read.
ContentDatabase::LoadResult LoadFiles(const Files& files) {
  wktest::TempDir dir;
  for (const auto& [name, text] : files) {
    fs::path path = dir.path() / name;
    // A stream does not create folders, so "cards/towers.json" needs its parent made first.
    fs::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is flushed to
    // disk before the load starts.
    std::ofstream(path) << text;
  }
  return ContentDatabase::Load(dir.path());
}

// Gives one indented line per error for a failure message, or " (none)" so that an unexpectedly
// empty list is visible in the output.
std::string AllErrors(const ContentDatabase::LoadResult& result) {
  std::string out;
  for (const std::string& m : result.ErrorMessages()) out += "\n  " + m;
  return out.empty() ? " (none)" : out;
}

// One spoiled document and the error it must cause. The file and path are compared whole, the
// message as a part of the reported text, so a case can give just the start of a long expectation.
// The card comes last because it has a default, which lets the tower cases leave it out.
struct MistakeCase {
  const char* what;
  json tower;
  std::string file;
  std::string path;
  std::string message;
  json card = Card();
};

// The case's tower (and card) must be reported with exactly that file, path and expectation.
void RunMistakeCase(const MistakeCase& c) {
  // Searches all errors for one that matches in the three parts at once. Further errors are
  // allowed, as one edit may upset more than one check. The expectation does not abort, so the
  // cases after a failing one still run.
  auto result = LoadFiles(WithTower(c.tower, c.card));
  bool found = false;
  for (const ContentError& e : result.errors) {
    if (e.file == c.file && e.path == c.path && e.message.find(c.message) != std::string::npos) found = true;
  }
  EXPECT_TRUE(found) << c.what << ": expected " << c.file << ": " << c.path << ": " << c.message
                     << "\ngot:" << AllErrors(result);
}

// Takes the document by value, edits that copy and returns it, so a case can be written as one
// expression and no edit leaks into another case.
template <class F>
json Edited(json t, F&& edit) {
  edit(t);
  return t;
}

TEST(TowerData, TheBaseTowersLoadWithoutMistakes) {
  // The mistake cases start from these two documents. If either had an error of its own, an error
  // in a case could no longer be put down to its edit.
  for (const json& tower : {Tower(), FragTower()}) {
    auto result = LoadFiles(WithTower(tower));
    EXPECT_TRUE(result.ok()) << tower["towerType"] << AllErrors(result);
  }
}

TEST(TowerData, EachTowerMistakeNamesFilePathAndExpectation) {
  // Each edit touches one rule, and the path names the exact value, down to the index in a list:
  // entry 2 of the fragment counts, or level 3 of the cooldowns. For a missing field the path
  // names where it should have been.
  const MistakeCase cases[] = {
      {"unknown tower type", Edited(Tower(), [](json& t) { t["towerType"] = "Laser"; }), "towers.json",
       "/towers/0/towerType",
       "expected a tower kind (one of Shooting, Grenade, FragGrenade, MagicRay), found \"Laser\""},
      {"shooting tower firing a grenade", Edited(Tower(), [](json& t) { t["projectile"]["kind"] = "Grenade"; }),
       "towers.json", "/towers/0/projectile/kind", "a shooting tower cannot fire a thrown projectile"},
      {"grenade tower firing a straight shot", Edited(Tower(), [](json& t) { t["towerType"] = "Grenade"; }),
       "towers.json", "/towers/0/projectile/kind", "a grenade tower needs the projectile kind \"Grenade\""},
      {"frag tower short of fragment counts",
       Edited(FragTower(),
              [](json& t) {
                // Three counts for five levels, hence "(5), found 3" in the message.
                t["amountOfFragmentsPerLevel"] = {3, 4, 5};
              }),
       "towers.json", "/towers/0/amountOfFragmentsPerLevel", "expected one fragment count per level (5), found 3"},
      {"frag level throwing more than the grenade carries",
       Edited(FragTower(), [](json& t) { t["amountOfFragmentsPerLevel"][2] = 9; }), "towers.json",
       "/towers/0/amountOfFragmentsPerLevel/2", "level 2 throws 9 fragments but the grenade carries 8"},
      {"curve without keys",
       Edited(Tower(),
              [](json& t) {
                // The field is there but its list is empty. The next case leaves the field out
                // altogether, which is reported differently: "missing" instead of "at least one
                // key".
                t["swapCurve"] = {{"keys", json::array()}};
              }),
       "towers.json", "/towers/0/swapCurve", "keys: expected at least one key"},
      {"curve without a keys field", Edited(Tower(), [](json& t) { t["projectile"]["quadCurve"] = json::object(); }),
       "towers.json", "/towers/0/projectile/quadCurve", "keys: missing"},
      {"negative bullet health",
       Edited(Tower(), [](json& t) { t["levels"][1]["projectileData"]["bulletHealth"] = -1; }), "towers.json",
       "/towers/0/levels/1/projectileData/bulletHealth", "expected an integer of at least 0, found -1"},
      {"unknown field inside projectileData",
       Edited(Tower(), [](json& t) { t["levels"][0]["projectileData"]["damge"] = 5; }), "towers.json",
       "/towers/0/levels/0/projectileData/damge", "unknown field"},
      {"unknown field inside the projectile template",
       Edited(Tower(), [](json& t) { t["projectile"]["explosionRadius"] = 2; }), "towers.json",
       "/towers/0/projectile/explosionRadius", "unknown field"},
      {"cooldown of zero", Edited(Tower(), [](json& t) { t["levels"][3]["attackData"]["attackCooldown"] = 0; }),
       "towers.json", "/towers/0/levels/3/attackData/attackCooldown", "expected a number above 0"},
      {"unknown projectile kind", Edited(Tower(), [](json& t) { t["projectile"]["kind"] = "Homing"; }), "towers.json",
       "/towers/0/projectile/kind", "expected a projectile kind"},
      {"shooting tower without a projectile", Edited(Tower(), [](json& t) { t.erase("projectile"); }), "towers.json",
       "/towers/0/projectile", "missing; expected the projectile template"},
      {"ray tower without its ray",
       Edited(Tower(),
              [](json& t) {
                // Both edits are needed for a ray tower that has lost its look: the type changes
                // which template is required, and the projectile of the base tower is taken away.
                t["towerType"] = "MagicRay";
                t.erase("projectile");
              }),
       "towers.json", "/towers/0/ray", "missing; expected the ray's look"},
      {"display stat naming a tower field that is not a level number", Tower(), "cards/towers.json",
       "/towerCards/0/displayStats/0/address",
       "no number at \"amountOfFragmentsPerLevel\" in level 0 of tower " + kTower,
       Card(json::array({{{"label", "Shards"}, {"address", "amountOfFragmentsPerLevel"}}}))},
  };
  // The last case leaves the tower valid and spoils the card instead. Its stat names a list that
  // belongs to the tower as a whole, so no level holds a number at that address.
  for (const MistakeCase& c : cases) RunMistakeCase(c);
}

// Each display-stat address reads back the number written at that path of the level's JSON, so a
// table entry that reads the wrong field (or a field the table leaves out) shows here.
TEST(TowerData, EveryValueAddressReadsTheNumberWrittenAtItsPath) {
  // Works in both directions. Each address in the table must read the number written at its path,
  // and each number written must be reached by some address.
  auto result = LoadFiles(WithTower(Tower()));
  ASSERT_TRUE(result.ok()) << AllErrors(result);
  const TowerData* tower = result.content->FindTower(kTower);
  ASSERT_NE(tower, nullptr);
  ASSERT_EQ(tower->levels.size(), 5u);
  const auto& addresses = TowerLevelData::ValueAddresses();
  // In levels 0 and 3 all numbers of the two groups differ. Level 1 would not do, since its
  // bulletHealth is 5 like the cone count, nor level 2, where it is 6 like the number of shots: a
  // read that mixed those fields up would pass.
  for (int i : {0, 3}) {
    const json written = Level(i);
    // Starts with every field name of both groups, for example "attackData/areaRadius". Each
    // address that is read crosses its name out, so what is left at the end is a field the table
    // does not cover.
    std::set<std::string> unread;
    for (const char* group : {"projectileData", "attackData"})
      for (const auto& [name, v] : written[group].items()) unread.insert(std::string(group) + "/" + name);
    for (std::string_view address : addresses) {
      const std::string path(address);
      // An address is a group and a field joined by a slash: "projectileData/damage" splits into
      // "projectileData" and "damage".
      const size_t slash = path.find('/');
      ASSERT_NE(slash, std::string::npos) << path;
      const json& value = written[path.substr(0, slash)][path.substr(slash + 1)];
      ASSERT_TRUE(value.is_number()) << path << " is not written by the test level";
      std::optional<float> read = tower->levels[i].GetValue(address);
      ASSERT_TRUE(read.has_value()) << path;
      // The JSON holds doubles and the level gives floats, so the written value is narrowed before
      // the comparison. Counts are read as floats as well.
      EXPECT_FLOAT_EQ(*read, value.get<float>()) << "level " << i << " " << path;
      unread.erase(path);
    }
    // The first leftover is dereferenced only when the expectation fails, because the message is
    // not built otherwise. An empty set is therefore not read.
    EXPECT_TRUE(unread.empty()) << "numbers of a level no address reads, e.g. " << *unread.begin();
  }
  const TowerLevelData& level = tower->levels[0];
  // Covers an unknown field, a group alone, a field without its group, a field under the wrong
  // group, an empty address and a lone slash. The fallback of -2 is no number of this level, so
  // getting it back proves that nothing was read.
  for (const char* wrong : {"projectileData/range", "projectileData", "damage", "attackData/damage", "", "/"}) {
    EXPECT_FALSE(level.GetValue(wrong).has_value()) << wrong;
    EXPECT_EQ(level.GetValue(wrong, -2.0f), -2.0f) << wrong;
  }
  // An address that exists wins over the fallback: 21 + 3 × 0 = 21.
  EXPECT_EQ(level.GetValue("projectileData/damage", -2.0f), 21.0f);
}

// ---- the shipped towers ----

class ShippedTowers : public wktest::ShippedContentTest {};

// The weapon kinds the battle has, told apart by the tower and projectile kinds and, for straight
// shots, by the attack pattern of some level.
std::set<std::string> WeaponKinds(const TowerData& t) {
  // An empty result means that the tower and projectile kinds do not fit together, which the
  // caller treats as a failure. A ray tower is settled first because it needs no projectile.
  std::set<std::string> kinds;
  if (t.towerType == TowerKind::MagicRay) return {"ray"};
  if (t.towerType == TowerKind::Grenade && t.projectile.kind == ProjectileKind::Grenade) return {"grenade"};
  if (t.towerType == TowerKind::FragGrenade && t.projectile.kind == ProjectileKind::FragGrenade) return {"frag"};
  // A grenade or frag tower with another projectile kind passes the two tests above and ends here
  // with nothing.
  if (t.towerType != TowerKind::Shooting) return {};
  switch (t.projectile.kind) {
    case ProjectileKind::Straight:
      kinds.insert("straight");
      // One tower can count for several kinds. With 3 parallel and 5 cone projectiles at 7.5
      // degrees on a single level it gives "straight", "parallel row" and "cone".
      for (const TowerLevelData& l : t.levels) {
        if (l.attackData.amountOfParallelProjectiles >= 2) kinds.insert("parallel row");
        // With an angle of 0 the projectiles have no spread between them, so the count alone does
        // not make a cone.
        if (l.attackData.amountOfConeProjectiles > 0 && l.attackData.angleBetweenProjectiles > 0) kinds.insert("cone");
      }
      break;
    case ProjectileKind::Bouncing:
      kinds.insert("bouncing");
      break;
    case ProjectileKind::Seeking:
      kinds.insert("seeking");
      break;
    case ProjectileKind::DarkEnergy:
      kinds.insert("dark energy");
      break;
    case ProjectileKind::Firebreath:
      kinds.insert("flame");
      break;
    // A shooting tower with any other projectile kind keeps the empty set and is reported by the
    // caller.
    default:
      break;
  }
  return kinds;
}

// Loading must succeed before the towers are looked at, so that check aborts. The kinds of all
// towers are then joined, and the names in the list below must be spelled as WeaponKinds() returns
// them.
TEST_F(ShippedTowers, LoadWithoutErrorsAndCoverEveryWeaponKindWithFiveLevels) {
  ASSERT_TRUE(result->ok()) << AllErrors(*result);
  std::set<std::string> covered;
  for (const TowerData* t : db().towers) {
    EXPECT_EQ(t->levels.size(), 5u) << t->towerName;
    const std::set<std::string> kinds = WeaponKinds(*t);
    EXPECT_FALSE(kinds.empty()) << t->towerName << " fires nothing its tower kind can fire";
    covered.insert(kinds.begin(), kinds.end());
  }
  for (const char* kind :
       {"straight", "parallel row", "cone", "bouncing", "seeking", "dark energy", "grenade", "frag", "flame", "ray"}) {
    EXPECT_TRUE(covered.count(kind)) << "no shipped tower fires a " << kind;
  }
}

TEST_F(ShippedTowers, EachTowerHasOneCardAndItsMuzzlesLieOnItsPictures) {
  // Counts cards per tower object, by pointer, so two cards that build the same tower add up to 2.
  std::map<const TowerData*, int> cards;
  for (const TowerSkillCardData* card : db().towerCards) {
    ++cards[card->towerPrefab];
    ASSERT_NE(card->towerPrefab, nullptr) << card->skillName;
    // A content mistake (a level missing on one side) fails here rather than reading past the end.
    ASSERT_LE(card->levels.size(), card->towerPrefab->levels.size()) << card->skillName;
    // Runs over the levels of the card, which the check above keeps within those of the tower.
    for (size_t i = 0; i < card->levels.size(); ++i) {
      EXPECT_EQ(card->levels[i].towerLevelImage.name, card->towerPrefab->levels[i].sprite.name)
          << card->skillName << " level " << i << " shows another picture than the tower it builds";
    }
    EXPECT_FALSE(card->towerIcon.name.empty()) << card->skillName;
    EXPECT_FALSE(card->displayStats.empty()) << card->skillName;
  }
  for (const TowerData* t : db().towers) {
    // Looking up a tower that no card builds inserts a count of 0, so it fails here with "0 cards"
    // just as a tower with two cards does.
    EXPECT_EQ(cards[t], 1) << t->towerName << " is built by " << cards[t] << " cards";
    for (size_t i = 0; i < t->levels.size(); ++i) {
      const TowerLevelData& l = t->levels[i];
      // The offset is the middle of the picture, so half the size goes to each side. For size
      // (0.9, 0.95) and offset (0, 0.4) the picture runs from (-0.45, -0.075) to (0.45, 0.875),
      // and a muzzle at (0.05, 0.7) is on it. The edges count as inside.
      const platform::Vector2 lo = l.spriteOffset - l.spriteSize * 0.5f;
      const platform::Vector2 hi = l.spriteOffset + l.spriteSize * 0.5f;
      const platform::Vector2 m = l.projectileSpawnPoint;
      EXPECT_TRUE(m.x >= lo.x && m.x <= hi.x && m.y >= lo.y && m.y <= hi.y)
          << t->towerName << " level " << i << ": the muzzle (" << m.x << ", " << m.y << ") is off the picture";
    }
  }
}

}  // namespace
