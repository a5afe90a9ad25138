/*
 * Tests the command that renders named sounds to WAV files, its command-line form, and the content
 * check's reports on sounds. The tests run either on the shipped content or on a temporary folder
 * they fill themselves, and judge the result by exit code, captured text and the files left
 * behind. Output goes to temporary folders, so the shipped content is only read.
 */
#include "app/sound_commands.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/content_commands.h"
#include "content/sound_library.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "support/test_world.h"

namespace {

using platform::AudioClip;

std::filesystem::path ShippedContent() { return platform::Assets::Path("content"); }

// Renders the same sounds a second time through the library and compares them sample by sample
// with the files read back. The output folder does not exist beforehand, so the command has to
// create it.
TEST(SoundCommandsTest, WritesWavFilesThatReadBackAsTheRenderedSound) {
  wktest::TempDir dir;
  std::ostringstream out, err;
  ASSERT_EQ(wardkeep::RunSounds(out, err, dir.path() / "wavs", {"click", "music_boss"}, ShippedContent()), 0)
      << err.str();
  EXPECT_NE(out.str().find("click.wav"), std::string::npos) << out.str();
  SoundLibrary::LoadResult library = SoundLibrary::Load(ShippedContent());
  for (const std::string name : {"click", "music_boss"}) {
    SCOPED_TRACE(name);
    auto clip = AudioClip::LoadFile(dir.path() / "wavs" / (name + ".wav"), name);
    ASSERT_NE(clip, nullptr);
    const std::vector<float> rendered = library.library->Render(name);
    // Must hold before the loop below, which indexes the clip by the rendered length.
    ASSERT_EQ(clip->samples->size(), rendered.size()) << "stereo at the mixer rate: read back unconverted";
    double worst = 0;
    for (std::size_t i = 0; i < rendered.size(); ++i)
      worst = std::max(worst, std::fabs(static_cast<double>((*clip->samples)[i]) - rendered[i]));
    // One 16-bit step is 1/32768, so the limit of 1/16000 allows an error of about two steps.
    EXPECT_LT(worst, 1.0 / 16000) << "16-bit rounding only";
  }
}

// The valid name comes first, so a missing click.wav shows that the names are checked before the
// first file is written.
TEST(SoundCommandsTest, AnUnknownNameFailsNamingItAndWritesNothing) {
  wktest::TempDir dir;
  std::ostringstream out, err;
  EXPECT_EQ(wardkeep::RunSounds(out, err, dir.path() / "wavs", {"click", "no_such_sound"}, ShippedContent()), 1);
  EXPECT_NE(err.str().find("no sound named \"no_such_sound\""), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "wavs" / "click.wav"));
}

TEST(SoundCommandsTest, TheSubcommandWritesEverySoundWhenNoneIsNamed) {
  wktest::TempDir content, dir;
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the command reads it.
  std::ofstream(content.File("sounds.json")) << R"({"sounds": {
    "a": {"layers": [{"wave": "sine", "frequency": 440, "length": 0.05}]},
    "b": {"layers": [{"wave": "noise", "length": 0.05}]}}})";
  std::ostringstream out, err;
  ASSERT_EQ(wardkeep::RunSounds(out, err, dir.path(), {}, content.path()), 0) << err.str();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "a.wav"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "b.wav"));

  // The command line: --out is required, the names follow.
  CLI::App app;
  // Starts at a value that is not success, so the 0 expected below proves that the subcommand ran.
  int exitCode = -1;
  wardkeep::AddSoundCommands(app, exitCode);
  testing::internal::CaptureStdout();
  // CLI11 takes this vector last argument first; it stands for: sounds --out <folder>/cli coin.
  app.parse(std::vector<std::string>{"coin", (dir.path() / "cli").string(), "--out", "sounds"});  // reversed argv
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 0) << printed;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "cli" / "coin.wav")) << printed;
  CLI::App missingOut;
  wardkeep::AddSoundCommands(missingOut, exitCode);
  // CLI::ParseError is the base class of CLI11's parsing errors, so the check does not depend on
  // which kind a missing option raises.
  EXPECT_THROW(missingOut.parse(std::vector<std::string>{"coin", "sounds"}), CLI::ParseError);
}

TEST(SoundCommandsTest, TheContentCheckReportsMistakesInTheSoundsAndClipsMadeNowhere) {
  wktest::TempDir copy;
  std::filesystem::copy(ShippedContent(), copy.path(), std::filesystem::copy_options::recursive);
  // music_world1 loses its entry (a mistake leaves it out), so the world naming it names nothing.
  nlohmann::ordered_json sounds = nlohmann::ordered_json::parse(std::ifstream(copy.File("sounds.json")));
  // A tempo of -120 is outside the allowed 20 to 400. That one edit causes both errors: the bad
  // value itself, and the world whose music entry no longer exists.
  sounds["sounds"]["music_world1"]["tune"]["tempo"] = -120;
  std::ofstream(copy.File("sounds.json")) << sounds.dump(2);
  std::ostringstream out, err;
  EXPECT_EQ(wardkeep::RunCheckContent(out, err, copy.path()), 1);
  EXPECT_NE(
      out.str().find("sounds.json: /sounds/music_world1/tune/tempo: expected a number from 20 to 400, found -120"),
      std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("worlds/world1.json: /worldMusic/0: no sound music_world1 in sounds.json nor a sound file "
                           "assets/sounds/music_world1.wav"),
            std::string::npos)
      << out.str();
  // The exact count shows that the rest of the copied content adds no errors and that neither
  // mistake is reported twice.
  EXPECT_NE(out.str().find("2 errors found"), std::string::npos) << out.str();
}

}  // namespace
