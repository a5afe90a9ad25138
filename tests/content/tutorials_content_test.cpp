// The tutorials as read from content/tutorials.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "content/tutorial_data.h"
#include "platform/core/assets.h"
#include "support/test_world.h"

namespace {

// Writes tutorials.json and no other content file, so callers do not ask whether the whole load
// was ok. They go through TutorialErrors(), which looks at this file's errors alone.
ContentDatabase::LoadResult LoadTutorials(const std::string& text) {
  wktest::TempDir dir;
  std::ofstream(dir.path() / "tutorials.json") << text;
  return ContentDatabase::Load(dir.path());
}

// Keeps the order of the report, so element 0 is the first error found for the file. The text form
// includes the path, which the tests search for.
std::vector<std::string> TutorialErrors(const ContentDatabase::LoadResult& result) {
  std::vector<std::string> out;
  for (const ContentError& e : result.errors)
    if (e.file == "tutorials.json") out.push_back(e.ToString());
  return out;
}

// Joins raw JSON pieces without escaping. The texts must come with their own quotes, and extra
// must begin with its own comma: the texts "a" and the extra , "delay": 2 give an object that ends
// in "texts": ["a"], "delay": 2}.
std::string Entry(const std::string& id, const std::string& kind, const std::string& texts,
                  const std::string& extra = "") {
  return R"({"id": ")" + id + R"(", "kind": ")" + kind + R"(", "texts": [)" + texts + "]" + extra + "}";
}

// A valid entry with the one text its kind shows and a colour tag that is closed. It serves as the
// correct neighbour in the tests below, and as both halves of the duplicate.
const std::string kPickCard =
    Entry("aaaaaaaa-0000-0000-0000-000000000001", "PickCardTutorial", R"("Pick <color=#ffd54a>one</color>")");

TEST(TutorialsContent, BothListsAreReadInOrder) {
  const std::string file =
      R"({"tutorials": [)" +
      Entry("aaaaaaaa-0000-0000-0000-000000000002", "StartBattleTutorial", "", R"(, "savesProgress": false)") + ", " +
      kPickCard + R"(], "independentTutorials": [)" +
      Entry("aaaaaaaa-0000-0000-0000-000000000003", "NukeTutorial", R"("a", "b")") + "]}";
  auto result = LoadTutorials(file);
  // Element 0 is read only when the list is not empty, since the message is built on failure
  // alone.
  ASSERT_TRUE(TutorialErrors(result).empty()) << TutorialErrors(result)[0];
  const ContentDatabase& db = *result.content;
  ASSERT_EQ(db.tutorials.size(), 2u);
  EXPECT_EQ(db.tutorials[0].kind, "StartBattleTutorial");
  // The first entry turns saving off and the second does not mention it, so the pair covers both
  // the written value and the default.
  EXPECT_FALSE(db.tutorials[0].savesProgress);
  EXPECT_TRUE(db.tutorials[1].savesProgress) << "a checkpoint unless it says otherwise";
  EXPECT_EQ(db.tutorials[1].texts, std::vector<std::string>{"Pick <color=#ffd54a>one</color>"});
  ASSERT_EQ(db.independentTutorials.size(), 1u);
  EXPECT_EQ(db.independentTutorials[0].id.ToString(), "aaaaaaaa-0000-0000-0000-000000000003");
}

// A tutorial is left out only when it cannot run: its features open with it, so a typo in a text
// must not lock a page for good.
TEST(TutorialsContent, MistakesAreNamedAndOnlyATutorialThatCannotRunIsLeftOut) {
  // A case fails to load as a tutorial when kept is false; otherwise it is reported and still
  // appears in its list.
  struct Case {
    std::string entry;
    bool independent;
    std::string message;
    bool kept;
  };
  const std::string id = "aaaaaaaa-0000-0000-0000-000000000009";
  // Just the unknown kind and the unreadable id cost the tutorial its place. A wrong number of
  // texts, a broken tag, a text that is a number and an unknown field are reported, but the entry
  // stays.
  const std::vector<Case> cases = {
      {Entry(id, "DanceTutorial", ""), false, "expected a tutorial kind", false},
      {Entry("not-a-guid", "StartBattleTutorial", ""), false, "expected a GUID text", false},
      {Entry(id, "PickCardTutorial", ""), false, "shows 1 texts, found 0", true},
      {Entry(id, "PickCardTutorial", R"("Tap <color=#fff>here")"), true, "not closed by \"</color>\"", true},
      {Entry(id, "PickCardTutorial", R"("Tap <b here")"), true, "has no \">\"", true},
      {Entry(id, "PickCardTutorial", "3"), true, "expected a text", true},
      {Entry(id, "PickCardTutorial", R"("x")", R"(, "delay": 2)"), true, "delay", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string list = c.independent ? "independentTutorials" : "tutorials";
    auto result = LoadTutorials(R"({")" + list + R"(": [)" + c.entry + "]}");
    const auto errors = TutorialErrors(result);
    // Aborts when nothing was reported, because the checks below read the first error.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    // The slashes on both sides make the list name exact, so an error filed under the other list
    // does not match.
    EXPECT_NE(errors[0].find("/" + list + "/0"), std::string::npos) << "the path of the bad value: " << errors[0];
    const auto& loaded = c.independent ? result.content->independentTutorials : result.content->tutorials;
    // Each case loads a database of its own with one entry, so the size is 1 or 0, and the shared
    // id is no duplicate.
    EXPECT_EQ(loaded.size(), c.kept ? 1u : 0u);
  }
}

TEST(TutorialsContent, AKindThatWaitsForTheWholeChainIsMovedOutOfIt) {
  // The hunts entry stands first in the chain, ahead of a valid one. After the load the chain
  // holds the valid one alone, and the moved entry follows the authored one in the other list: one
  // error, but no tutorial lost.
  auto result = LoadTutorials(R"({"tutorials": [)" +
                              Entry("aaaaaaaa-0000-0000-0000-000000000010", "HuntsTutorial", R"("a", "b", "c", "d")") +
                              ", " + kPickCard + R"(], "independentTutorials": [)" +
                              Entry("aaaaaaaa-0000-0000-0000-000000000011", "NukeTutorial", R"("a", "b")") + "]}");
  const auto errors = TutorialErrors(result);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("belongs in independentTutorials"), std::string::npos) << errors[0];
  ASSERT_EQ(result.content->tutorials.size(), 1u);
  EXPECT_EQ(result.content->tutorials[0].kind, "PickCardTutorial");
  ASSERT_EQ(result.content->independentTutorials.size(), 2u);
  EXPECT_EQ(result.content->independentTutorials[0].kind, "NukeTutorial");
  EXPECT_EQ(result.content->independentTutorials[1].kind, "HuntsTutorial") << "after the authored ones";
}

TEST(TutorialsContent, AnIdUsedTwiceIsReported) {
  // The same entry stands once in each list, so ids must be unique across both. The chain's entry
  // is the one that stays, and the independent list ends up empty.
  auto result = LoadTutorials(R"({"tutorials": [)" + kPickCard + R"(], "independentTutorials": [)" + kPickCard + "]}");
  const auto errors = TutorialErrors(result);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("duplicate tutorial id"), std::string::npos) << errors[0];
  EXPECT_EQ(result.content->independentTutorials.size(), 0u);
}

TEST(TutorialsContent, TheShippedTutorialsAreEveryKindOnceWithWellFormedTexts) {
  auto result = ContentDatabase::Load(platform::Assets::Path("content"));
  EXPECT_TRUE(TutorialErrors(result).empty());
  std::vector<std::string> kinds;
  // Both lists are poured into one, as a kind may stand in either but not in both.
  for (const auto* list : {&result.content->tutorials, &result.content->independentTutorials})
    for (const TutorialData& t : *list) kinds.push_back(t.kind);
  EXPECT_EQ(kinds.size(), kTutorialKinds.size());
  // Together with the equal sizes above, one hit per known kind rules out a missing, a repeated
  // and an unknown kind.
  for (const TutorialKind& kind : kTutorialKinds)
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), std::string(kind.name)), 1) << kind.name;
  // A new player meets them in this order.
  ASSERT_GE(result.content->tutorials.size(), 5u);
  // Fixes the first five places of the chain. Tutorials added after them do not disturb this test.
  const char* chain[] = {"StartBattleTutorial", "PickCardTutorial", "TowerUpgradesTutorial", "TalentsTutorial",
                         "DailyRewardTutorial"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(result.content->tutorials[i].kind, chain[i]);
}

}  // namespace
