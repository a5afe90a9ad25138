// The wardkeep program as a child process: exit codes and what it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "support/test_world.h"

namespace {

// The tests that leave the environment alone start the program through here. Those that take the
// display away or wrap the program in xvfb-run call RunChild themselves, because there the program
// is only an argument of another command.
wktest::ChildResult RunWardkeep(const std::vector<std::string>& args) {
  return wktest::RunChild(WARDKEEP_EXE, args, true);
}

TEST(CliTest, VersionPrintsTheVersion) {
  auto r = RunWardkeep({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  // A search backwards from position 0 can match only at the very start, so this is a prefix test.
  // The version number after the space is left open.
  EXPECT_EQ(r.output.rfind("wardkeep ", 0), 0u) << r.output;
}

TEST(CliTest, HeadlessRunsTheGivenFramesAndExitsZero) {
  wktest::TempDir dir;
  auto r = RunWardkeep({"--headless", "--offline", "--frames", "45", "--seed", "3", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // 45 frames make 0.50 s, so a headless frame is 1/90 s of game time. The frame count in the
  // input script test below rests on the same step.
  EXPECT_NE(r.output.find("Ran 45 frames (0.50 s of game time)"), std::string::npos) << r.output;
}

TEST(CliTest, BadArgumentsFailWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each row pairs arguments with a piece of the message they must cause. Of the window sizes,
  // "3x" lacks a height, "450x1000x" has text left over after two good numbers, and "0x1000" is
  // well formed but has no width. A screenshot needs a frame count above zero and cannot go with
  // --headless.
  const Case cases[] = {{{"--frames", "-3"}, "--frames"},
                        {{"--window", "3x"}, "WIDTHxHEIGHT"},
                        {{"--window", "450x1000x"}, "WIDTHxHEIGHT"},
                        {{"--window", "0x1000"}, "WIDTHxHEIGHT"},
                        {{"--scene", "nowhere"}, "unknown scene 'nowhere'"},
                        {{"--screenshot", "shot.png"}, "--frames"},
                        {{"--screenshot", "shot.png", "--frames", "0"}, "--frames"},
                        {{"--screenshot", "shot.png", "--frames", "3", "--headless"}, "--headless"},
                        {{"--no-such-flag"}, "no-such-flag"}};
  for (const Case& c : cases) {
    auto r = RunWardkeep(c.args);
    // Only a non-zero code is asked for, not a particular one. The label reads args[0], so a new
    // row must hold at least one argument.
    EXPECT_NE(r.exitCode, 0) << c.args[0];
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args[0] << ": " << r.output;
  }
}

TEST(CliTest, InputScriptErrorsNameTheFileAndTheLine) {
  wktest::TempDir dir;
  auto missing = RunWardkeep({"--headless", "--input-script", dir.File("absent.script")});
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.output.find(dir.File("absent.script")), std::string::npos) << missing.output;

  // The unnamed stream closes at the end of this statement, so the whole script is on disk before
  // the child opens it.
  std::ofstream(dir.File("bad.script")) << "# two good lines, then a bad one\nat 0.1 press 10 10\nat 0.2 hover 10 10\n";
  auto bad = RunWardkeep({"--headless", "--input-script", dir.File("bad.script")});
  EXPECT_NE(bad.exitCode, 0);
  EXPECT_NE(bad.output.find(dir.File("bad.script") + ":3: expected an action"), std::string::npos) << bad.output;
  EXPECT_EQ(bad.output.find("Ran "), std::string::npos) << "a bad script must stop the run before it starts";
}

TEST(CliTest, HeadlessInputScriptRunsToItsLastEventAndClicksTheDemoButton) {
  wktest::TempDir dir;
  std::ofstream(dir.File("click.script"))
      << "at 0.3 click " << wardkeep::demo::buttonCentre.x << " " << wardkeep::demo::buttonCentre.y << "\n";
  // No --frames is given, so the length of the run has to come from the script.
  auto r = RunWardkeep(
      {"--headless", "--scene", "demo", "--data-dir", dir.path().string(), "--input-script", dir.File("click.script")});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The release comes 0.05 s after the press: 0.35 s is frame 32 (31.5 rounded up), plus one.
  EXPECT_NE(r.output.find("Ran 33 frames"), std::string::npos) << r.output;
  // The frame count alone would also be right for a click that missed. The button's own log line
  // shows that it was hit.
  EXPECT_NE(r.output.find(wardkeep::demo::clickedLog), std::string::npos) << r.output;
}

TEST(CliTest, WithoutADisplayTheGameSaysSoInOneLineAndRunsHeadless) {
  wktest::TempDir dir;
  // Pinning the X11 video driver makes "no display" certain whatever else the machine offers.
  auto r = wktest::RunChild("env",
                            {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", WARDKEEP_EXE, "--offline",
                             "--frames", "9", "--data-dir", dir.path().string()},
                            true);
  // A missing display is no failure for a plain run; with --screenshot it is one, as the next test
  // checks.
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Ran 9 frames"), std::string::npos) << r.output;
  // Counts how often a text occurs by searching again from one character past each hit. The checks
  // below need exactly one, which a plain find could not tell from two.
  auto count = [&](const std::string& what) {
    int n = 0;
    for (size_t at = r.output.find(what); at != std::string::npos; at = r.output.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("no window"), 1) << r.output;
  // The run-long managers start once, even though the window attempt came first.
  EXPECT_EQ(count("Save file not found!"), 1) << "a first start has no inventory file\n" << r.output;
}

TEST(CliTest, AScreenshotWithoutADisplayFailsInsteadOfRunningHeadless) {
  wktest::TempDir dir;
  auto r = wktest::RunChild("env",
                            {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", WARDKEEP_EXE, "--offline",
                             "--frames", "3", "--screenshot", dir.File("shot.png"), "--data-dir", dir.path().string()},
                            true);
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find(dir.File("shot.png")), std::string::npos) << r.output;
  // A failed run must not leave an empty or partial picture behind either.
  EXPECT_FALSE(std::filesystem::exists(dir.File("shot.png")));
}

TEST(CliTest, AScreenshotThatCannotBeSavedFailsNamingTheFile) {
  // The shell's "command -v" gives 0 only when it finds the program, so a machine without xvfb-run
  // skips the test.
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  wktest::TempDir dir;
  // A plain file in the place of a folder makes the path impossible for any user, while a
  // write-protected folder would not stop root. The data folder is a separate path, so it stays
  // usable.
  std::ofstream(dir.File("taken")) << "a file where the folder should be";
  const std::string shot = dir.File("taken") + "/shot.png";
  // Display numbers from 150 keep clear of the screenshot tests' xvfb-run (from 99).
  auto r = wktest::RunChild("xvfb-run",
                            {"-a", "-n", "150", WARDKEEP_EXE, "--offline", "--frames", "2", "--screenshot", shot,
                             "--data-dir", dir.File("data")},
                            true);
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("cannot save the screenshot " + shot), std::string::npos) << r.output;
}

}  // namespace
