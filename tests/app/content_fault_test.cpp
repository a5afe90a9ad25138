// A content file missing or broken at start: each is reported by name (and position), the game
// starts with what loaded, and a save that refers to what did not load is not written over with less.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "platform/core/assets.h"
#include "platform/storage/storage_test_support.h"
#include "support/test_world.h"

namespace wktest {
namespace {

namespace fs = std::filesystem;

// A data root beside the shipped one: its own copy of the content, the shipped pictures and sounds.
struct ContentCopy {
  ContentCopy() {
    fs::copy(platform::Assets::Path("content"), root.path() / "content", fs::copy_options::recursive);
    fs::create_directory_symlink(platform::Assets::Path("assets"), root.path() / "assets");
  }
  fs::path File(const std::string& name) const { return root.path() / "content" / name; }
  void Break(const std::string& name) const { std::ofstream(File(name), std::ios::trunc) << "{\n  \"id\": [1, 2,\n"; }
  TempDir root;
};

TEST(ContentFaultTest, EachMissingOrBrokenFileIsLoggedByNameAndTheRestLoads) {
  ContentCopy copy;
  copy.Break("worlds/world3.json");
  fs::remove(copy.File("items.json"));
  const fs::path shippedRoot = platform::Assets::Root();
  platform::Assets::SetRoot(copy.root.path());
  ContentDatabase::SetInstance(nullptr);
  LogCapture log;
  const ContentDatabase& content = ContentDatabase::Instance();
  platform::Assets::SetRoot(shippedRoot);
  const size_t worlds = content.worlds.size(), items = content.items.size();
  ContentDatabase::SetInstance(nullptr);

  EXPECT_TRUE(log.AnyErrorContains("Content: worlds/world3.json: ", "line 3"))
      << ::testing::PrintToString(log.Errors());
  EXPECT_TRUE(log.ContainsError("Content: items.json: missing file")) << ::testing::PrintToString(log.Errors());
  EXPECT_EQ(worlds, 2u) << "worlds 1 and 2 still load";
  EXPECT_EQ(items, 0u);
}

struct SaveCase {
  const char* name;
  std::function<void(const ContentCopy&)> breakContent;
  const char* reported;  // in the game's log
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class ContentFaultSaveTest : public ::testing::TestWithParam<SaveCase> {};

// The game plays two battles over the broken content; what the save held for the missing part is
// still in the store and the inventory afterwards.
TEST_P(ContentFaultSaveTest, TheGamePlaysAndTheSaveKeepsWhatTheContentLacks) {
  ContentCopy copy;
  TempDir data;
  const std::string store = data.File("prefs.sqlite");
  // A save from further on: world 3 played through, one tower levelled, gear of every template.
  const nlohmann::json world3 = nlohmann::json::parse(std::ifstream(copy.File("worlds/world3.json")));
  std::vector<std::string> keys;
  for (const auto& level : world3.at("levels")) keys.push_back("LevelCompleted_" + level.at("id").get<std::string>());
  const nlohmann::json towers = nlohmann::json::parse(std::ifstream(copy.File("cards/towers.json")));
  keys.push_back("TowerLevel_" + towers.at("towerCards").at(0).at("id").get<std::string>());
  std::vector<std::string> ops = {"run", store};
  for (const std::string& key : keys) ops.push_back("int:" + key + "=1");
  ops.push_back("save");
  ASSERT_EQ(storage_test::RunPrefsChild(ops).exitCode, 0);
  // The last record is damaged, so the start writes the file anew (keeping the original aside).
  std::ofstream(data.File("inventory.json")) << R"({"items":[{"resourcesName":"RustySword","equipped":true},)"
                                                R"({"resourcesName":"KnightSword","equipped":false},)"
                                                R"({"resourcesName":5}]})";
  GetParam().breakContent(copy);
  const ChildResult run =
      RunChild("env",
               {"WARDKEEP_DATA_ROOT=" + copy.root.path().string(), WARDKEEP_EXE, "--headless", "--autoplay",
                "--battles", "2", "--offline", "--seed", "3", "--data-dir", data.path().string()},
               true);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find(GetParam().reported), std::string::npos) << run.output;

  std::vector<std::string> reads = {"run", store};
  std::string expected;
  for (const std::string& key : keys) {
    reads.push_back("getint:" + key);
    expected += key + "=1\n";
  }
  EXPECT_EQ(storage_test::RunPrefsChild(reads).output, expected);
  ASSERT_TRUE(fs::exists(data.File("inventory.json.corrupt"))) << "the file was written anew";
  const std::string inventory = storage_test::ReadBytes(data.File("inventory.json"));
  for (const char* item : {"RustySword", "KnightSword"})
    EXPECT_NE(inventory.find(std::string("\"resourcesName\":\"") + item + "\""), std::string::npos)
        << item << " in " << inventory;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentFaultSaveTest,
    ::testing::Values(SaveCase{"WorldFileBroken", [](const ContentCopy& c) { c.Break("worlds/world3.json"); },
                               "Content: worlds/world3.json: "},
                      SaveCase{"ItemsFileMissing", [](const ContentCopy& c) { fs::remove(c.File("items.json")); },
                               "Content: items.json: missing file"},
                      SaveCase{"TowerCardsBroken", [](const ContentCopy& c) { c.Break("cards/towers.json"); },
                               "Content: cards/towers.json: "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wktest
