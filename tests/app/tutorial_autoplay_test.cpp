// A first start played by the bot: the tutorials its battles meet are followed to their end and
// stored as complete.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "platform/core/assets.h"
#include "platform/storage/prefs.h"
#include "support/test_world.h"

namespace wktest {
namespace {

class TutorialAutoplayTest : public WorldTest {};

TEST_F(TutorialAutoplayTest, ThreeBattlesOnAFreshFolderPlayThroughTheTutorialsTheyMeet) {
  TempDir dir;
  auto r = RunChild(
      WARDKEEP_EXE,
      {"--offline", "--headless", "--autoplay", "--battles", "3", "--seed", "1", "--data-dir", dir.path().string()},
      true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Played 3 of 3 battles"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("has asked for nothing"), std::string::npos) << "the bot never got stuck: " << r.output;

  // Which tutorials began, in order, and how each ended. One that waits for a moment its battle
  // never reaches (the nuke's crowd, say) is ended unfinished by the scene change, having asked for
  // nothing; every one that asked the player for something was followed to its end.
  std::vector<std::string> met;
  std::set<std::string> completed;
  const std::regex started(R"(Autoplay: a tutorial, (\w+); following it\.)");
  const std::regex ended(R"(Autoplay: the (\w+) is (complete|left unfinished) \((\d+) steps? followed\)\.)");
  for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), started); it != std::sregex_iterator(); ++it)
    met.push_back((*it)[1]);
  for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), ended); it != std::sregex_iterator(); ++it) {
    const std::string kind = (*it)[1];
    if ((*it)[2] == "complete")
      completed.insert(kind);
    else
      EXPECT_EQ((*it)[3], "0") << kind << " was left half done:\n" << r.output;
  }
  ASSERT_GE(met.size(), 3u) << r.output;
  EXPECT_EQ(met[0], "StartBattleTutorial") << "a new player is first shown the start of a battle";
  EXPECT_EQ(met[1], "PickCardTutorial");
  // The first battle reaches a level where a tower may move; the menu after it has a tower to
  // upgrade, the one after that a talent to buy.
  for (const char* kind :
       {"StartBattleTutorial", "PickCardTutorial", "MoveTowersTutorial", "TowerUpgradesTutorial", "TalentsTutorial"})
    EXPECT_TRUE(completed.count(kind)) << kind << "\n" << r.output;

  // The store says the same.
  std::map<std::string, std::string> idOfKind;
  auto content = ContentDatabase::Load(platform::Assets::Path("content"));
  for (const auto* list : {&content.content->tutorials, &content.content->independentTutorials})
    for (const TutorialData& t : *list) idOfKind[t.kind] = t.id.ToString();
  ASSERT_TRUE(platform::Prefs::OpenFile((dir.path() / "prefs.sqlite").string()));
  for (const std::string& kind : completed)
    EXPECT_EQ(platform::Prefs::GetInt("TutorialComplete_" + idOfKind[kind]), 1) << kind;
  platform::Prefs::OpenInMemory();
}

}  // namespace
}  // namespace wktest
