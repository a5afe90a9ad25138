/*
 * Runs the content commands inside the test process, with string streams in place of the console.
 * Two tests copy the shipped content to a temporary folder and alter one file, so that the errors
 * reported can be matched exactly to the change. That rests on the shipped content having no
 * errors of its own, which the first test checks. The last test reaches the commands through a
 * CLI11 parser, where the result comes back in a variable handed over at registration.
 */
#include "app/content_commands.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "content/level_data_scriptable.h"
#include "content/world_data_scriptable.h"
#include "platform/core/assets.h"
#include "platform/storage/prefs.h"
#include "services/analytics.h"
#include "support/test_world.h"

namespace {

// A closing newline adds no empty entry: "a\nb\n" gives two lines. The line counts compared below
// depend on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The analytics log is static state, and the command line test points it into a temporary folder.
// TearDown sets it again so that no later test goes on with that path.
class ContentCommandsTest : public wktest::WorldTest {
 protected:
  void TearDown() override { Analytics::SetLogFile(""); }
};

TEST_F(ContentCommandsTest, TheShippedContentChecksClean) {
  std::ostringstream out, err;
  const int code = wardkeep::RunCheckContent(out, err);
  EXPECT_EQ(out.str(), "No errors found\n") << err.str();
  EXPECT_EQ(code, 0);
}

TEST_F(ContentCommandsTest, ContentThatDoesNotLoadCountsAsErrors) {
  wktest::TempDir broken;
  std::ofstream(broken.File("settings.json")) << "{ not json";
  std::ostringstream out, err;
  // Only settings.json is written to this folder, so the test leaves the number of errors open and
  // asks just for the file's name and a closing count.
  EXPECT_EQ(wardkeep::RunCheckContent(out, err, broken.path()), 1);
  EXPECT_NE(out.str().find("settings.json"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("No errors found"), std::string::npos);
  EXPECT_NE(out.str().find("found in"), std::string::npos) << "a closing count";
}

TEST_F(ContentCommandsTest, AMistakeInTheLevelDataFailsTheCheckWithItsPlace) {
  wktest::TempDir copy;
  std::filesystem::copy(platform::Assets::Path("content"), copy.path(), std::filesystem::copy_options::recursive);
  const std::string worldFile = copy.File("worlds/world1.json");
  // The ordered variant keeps the keys in the order of the file, so the copy written back differs
  // in content only by the edit.
  nlohmann::ordered_json world = nlohmann::ordered_json::parse(std::ifstream(worldFile));
  // Zero is the edge of the rule, as a duration must be greater than 0. The indices used here are
  // the ones the message gives, counted from 0.
  world["levels"][0]["waves"][0]["duration"] = 0;
  std::ofstream(worldFile) << world.dump(2);

  std::ostringstream out, err;
  EXPECT_EQ(wardkeep::RunCheckContent(out, err, copy.path()), 1);
  EXPECT_NE(out.str().find("Wave duration is less than or equal to 0 in world 0 level 0 wave 0"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("1 error found"), std::string::npos) << out.str();
}

TEST_F(ContentCommandsTest, EachPictureOrSoundWithoutItsFileIsAnErrorAtItsPlace) {
  wktest::TempDir copy;
  std::filesystem::copy(platform::Assets::Path("content"), copy.path(), std::filesystem::copy_options::recursive);
  const std::string enemiesFile = copy.File("enemies.json");
  nlohmann::ordered_json enemies = nlohmann::ordered_json::parse(std::ifstream(enemiesFile));
  // The three edits cover three ways to look up a file. A picture name without an extension may be
  // an .svg or a .png, one with an extension means just that file, and a sound may be an entry in
  // sounds.json or a .wav file.
  enemies["enemies"][0]["sprite"] = "enemies/nobody";
  enemies["enemies"][0]["statusVisuals"][1]["effectSprite"] = "status/nothing.png";
  enemies["enemies"][0]["boomClip"] = "no_such_clip";
  std::ofstream(enemiesFile) << enemies.dump(2);

  std::ostringstream out, err;
  EXPECT_EQ(wardkeep::RunCheckContent(out, err, copy.path()), 1);
  // The full output is compared, so order matters: boomClip is reported before statusVisuals
  // although it was edited last.
  const std::vector<std::string> expected = {
      "enemies.json: /enemies/0/sprite: no picture file assets/sprites/enemies/nobody.svg (nor .png)",
      "enemies.json: /enemies/0/boomClip: no sound no_such_clip in sounds.json nor a sound file "
      "assets/sounds/no_such_clip.wav",
      "enemies.json: /enemies/0/statusVisuals/1/effectSprite: no picture file assets/sprites/status/nothing.png",
      "3 errors found in " + copy.path().string(),
  };
  const std::vector<std::string> lines = Lines(out.str());
  EXPECT_EQ(lines, expected) << out.str();
}

TEST_F(ContentCommandsTest, LevelsCsvIsTheHeaderThenOneLinePerLevelInPlayOrder) {
  std::ostringstream out, err;
  ASSERT_EQ(wardkeep::RunLevelsCsv(out, err), 0) << err.str();
  const std::vector<std::string> lines = Lines(out.str());

  // Loads the same content apart from the command to get the expected order. The list below holds
  // plain pointers into it, so this result has to stay alive until the loop is done.
  ContentDatabase::LoadResult shipped = ContentDatabase::Load(platform::Assets::Path("content"));
  std::vector<const LevelDataScriptable*> levels;
  for (const WorldDataScriptable* w : shipped.content->worlds)
    for (const LevelDataScriptable* l : w->levels) levels.push_back(l);
  ASSERT_FALSE(levels.empty());
  ASSERT_EQ(lines.size(), levels.size() + 1);
  EXPECT_EQ(lines[0], LevelDataScriptable::CSVHeader());
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::string& line = lines[i + 1];
    // The last column is the level's id: the sheet follows the worlds' play order.
    const std::string id = levels[i]->levelID.ToString();
    // Without this check a line shorter than the id would make the unsigned subtraction below wrap
    // round, and substr would throw.
    ASSERT_GE(line.size(), id.size());
    EXPECT_EQ(line.substr(line.size() - id.size()), id) << "line " << i + 1;
  }
}

TEST_F(ContentCommandsTest, LevelsCsvWritesNoSheetForBrokenContent) {
  wktest::TempDir empty;
  std::ostringstream out, err;
  EXPECT_EQ(wardkeep::RunLevelsCsv(out, err, empty.path()), 1);
  // Nothing may reach the output stream, since a caller who sends it to a file would take a
  // partial sheet for a whole one.
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("no sheet"), std::string::npos) << err.str();
}

TEST_F(ContentCommandsTest, CommandLineRegistersTheSubcommandsAndTheAnalyticsLog) {
  {
    CLI::App app;
    // The check returns 0 or 1, so -1 can only mean that no subcommand has set the code.
    int exitCode = -1;
    wardkeep::AddContentCommands(app, exitCode);
    testing::internal::CaptureStdout();
    app.parse(std::vector<std::string>{"check-content"});  // reversed argv order, as CLI11 takes it
    const std::string printed = testing::internal::GetCapturedStdout();
    // Whether the shipped content is in order is the first test's business. Here the code only has
    // to agree with what was printed.
    EXPECT_EQ(exitCode, printed == "No errors found\n" ? 0 : 1) << printed;
  }
  {
    wktest::TempDir dir;
    CLI::App app;
    int exitCode = -1;
    wardkeep::AddContentCommands(app, exitCode);
    const std::string log = dir.File("events.jsonl");
    // Read from the back, this is --analytics-log followed by its path. The option works without a
    // subcommand, so the exit code keeps its -1.
    app.parse(std::vector<std::string>{log, "--analytics-log"});
    EXPECT_EQ(Analytics::LogFilePath(), log);
    EXPECT_EQ(exitCode, -1) << "no subcommand ran";
  }
  {
    wktest::LogCapture capture;
    CLI::App app;
    int exitCode = -1;
    wardkeep::AddContentCommands(app, exitCode);
    const std::string bad = "/nonexistent-folder/events.jsonl";
    // The exception is caught by hand because its text is needed, to see that it names the path,
    // and because app.exit turns it into the exit code.
    try {
      app.parse(std::vector<std::string>{bad, "--analytics-log"});
      ADD_FAILURE() << "an unopenable log must fail the parse";
    } catch (const CLI::ParseError& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
      std::ostringstream out, err;
      EXPECT_NE(app.exit(e, out, err), 0);
    }
  }
}

}  // namespace
