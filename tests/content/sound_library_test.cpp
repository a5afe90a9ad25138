#include "content/sound_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "support/test_world.h"

namespace {

using platform::AudioClip;

const char* kGood = R"({"sounds": {
  "zap": {"layers": [
    {"wave": "square", "frequency": [900, 200], "sweep": "exponential", "length": 0.15},
    {"wave": "noise", "lowPass": 1000, "delay": 0.1, "length": 0.2}
  ], "echo": {"delay": 0.1, "feedback": 0.5, "mix": 0.5}},
  "song": {"tune": {"tempo": 120, "bars": 2, "tracks": [
    {"instrument": {"wave": "triangle"}, "notes": "C4 E4:0.5 G4:0.5 r:6"},
    {"instrument": {"wave": "sine", "frequency": 150}, "slide": -24, "notes": "x*2"}
  ]}}
}})";

TEST(SoundLibraryTest, ReadsEffectsAndTunesWithTheirLengths) {
  SoundLibrary::LoadResult loaded = SoundLibrary::Parse(kGood);
  ASSERT_TRUE(loaded.ok()) << testing::PrintToString(loaded.ErrorMessages());
  const SoundLibrary& library = *loaded.library;
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"song", "zap"}));
  double length = 0;
  ASSERT_TRUE(library.Defines("zap", length));
  EXPECT_NEAR(length, 0.3 + 6 * 0.1, 1e-6) << "the later layer's end and the echo's six repeats";
  ASSERT_TRUE(library.Defines("song", length));
  EXPECT_NEAR(length, 4.0, 1e-9);
  EXPECT_FALSE(library.Defines("nothing", length));
  EXPECT_TRUE(library.Render("nothing").empty());

  const platform::SynthEffect* zap = library.FindEffect("zap");
  ASSERT_NE(zap, nullptr);
  EXPECT_EQ(zap->layers[0].wave, platform::SynthWave::Square);
  EXPECT_FLOAT_EQ(zap->layers[0].frequencyEnd, 200);
  EXPECT_EQ(library.FindTune("zap"), nullptr);
  // The 2-beat drum line repeats four times to fill the 8 beats; the melody fills them once.
  const platform::SynthTune* song = library.FindTune("song");
  ASSERT_NE(song, nullptr);
  ASSERT_EQ(song->tracks.size(), 2u);
  EXPECT_EQ(song->tracks[0].notes.size(), 3u);
  ASSERT_EQ(song->tracks[1].notes.size(), 8u);
  EXPECT_FLOAT_EQ(song->tracks[1].notes[7].beat, 7);
  EXPECT_FLOAT_EQ(song->tracks[1].notes[7].frequency, 0) << "x plays the instrument's own pitch";
  EXPECT_NEAR(song->tracks[0].notes[1].frequency, 329.63, 0.01);
  EXPECT_EQ(library.Render("song").size(), static_cast<std::size_t>(2 * 4 * AudioClip::kSampleRate));
}

TEST(SoundLibraryTest, MistakesNameTheFileThePathAndWhatWasExpected) {
  struct Case {
    const char* sound;  // the entry "bad"
    const char* message;
  };
  const std::vector<Case> cases = {
      {R"({"layers": [{"wave": "sawtooth", "frequency": 200, "length": 0.1}]})",
       "sounds.json: /sounds/bad/layers/0/wave: expected a waveform (one of sine, square, saw, triangle, noise, "
       "crackle), found \"sawtooth\""},
      {R"({"layers": [{"frequency": 200, "length": 0.1}]})",
       "sounds.json: /sounds/bad/layers/0/wave: missing; expected a waveform (one of sine, square, saw, triangle, "
       "noise, crackle)"},
      {R"({"layers": [{"wave": "sine", "frequency": 200}]})",
       "sounds.json: /sounds/bad/layers/0/length: missing; expected a number of at least 0"},
      {R"({"layers": [{"wave": "sine", "frequency": 200, "length": -0.5}]})",
       "sounds.json: /sounds/bad/layers/0/length: expected a number of at least 0, found -0.5"},
      {R"({"layers": [{"wave": "noise", "length": 0}]})",
       "sounds.json: /sounds/bad/layers/0/length: expected a duration above 0 seconds"},
      {R"({"layers": [{"wave": "sine", "frequency": 200, "length": 0.1, "envelope": {"attack": -1}}]})",
       "sounds.json: /sounds/bad/layers/0/envelope/attack: expected a number of at least 0, found -1"},
      {R"({"layers": [{"wave": "sine", "frequency": 200, "length": 0.1, "volumen": 1}]})",
       "sounds.json: /sounds/bad/layers/0/volumen: unknown field"},
      {R"({"layers": []})", "sounds.json: /sounds/bad/layers: expected an array of at least one layer, found []"},
      {R"({})", "sounds.json: /sounds/bad: expected either \"layers\" (an effect) or \"tune\" (music)"},
      {R"({"tune": {"tempo": 120, "bars": 1, "tracks": [{"instrument": {"wave": "sine"}, "notes": "C4 H4"}]}})",
       "sounds.json: /sounds/bad/tune/tracks/0/notes: note 2 \"H4\": expected a note name (C4, F#3, Bb2), x (a drum "
       "hit) or r (a rest)"},
      {R"({"tune": {"tempo": 120, "bars": 1, "tracks": [{"instrument": {"wave": "sine"}, "notes": "C4:3"}]}})",
       "sounds.json: /sounds/bad/tune/tracks/0/notes: the notes last 3 beats, which do not fill the tune's 4 beats a "
       "whole number of times"},
      {R"({"tune": {"bars": 1, "tracks": [{"instrument": {"wave": "sine"}, "notes": "C4:4"}]}})",
       "sounds.json: /sounds/bad/tune/tempo: missing; expected a number from 20 to 400"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"sounds": {"fine": {"layers": [{"wave": "noise", "length": 0.1}]},)") +
                             R"("bad": )" + c.sound + "}}";
    SoundLibrary::LoadResult loaded = SoundLibrary::Parse(text);
    EXPECT_EQ(loaded.ErrorMessages(), std::vector<std::string>{c.message}) << c.sound;
    EXPECT_FALSE(loaded.library->Defines("bad")) << "a sound with a mistake is left out: " << c.sound;
    EXPECT_TRUE(loaded.library->Defines("fine")) << "the others still load: " << c.sound;
  }
}

TEST(SoundLibraryTest, LoadReadsTheContentFoldersFile) {
  wktest::TempDir dir;
  EXPECT_TRUE(SoundLibrary::Load(dir.path()).ok()) << "no sounds file: no sounds, no error";
  EXPECT_TRUE(SoundLibrary::Load(dir.path()).library->Names().empty());
  std::ofstream(dir.File("sounds.json")) << R"({"sounds": {"beep": {"layers": [{"wave": "sine", "frequency": 1000,)"
                                         << "\n"
                                         << R"("length": 0.1}]}, "typo": 5}})";
  SoundLibrary::LoadResult loaded = SoundLibrary::Load(dir.path());
  EXPECT_EQ(loaded.ErrorMessages(), std::vector<std::string>{"sounds.json: /sounds/typo: expected an object, found 5"});
  EXPECT_TRUE(loaded.library->Defines("beep"));
  std::ofstream(dir.File("sounds.json")) << "{ \"sounds\": ";
  loaded = SoundLibrary::Load(dir.path());
  ASSERT_EQ(loaded.errors.size(), 1u);
  EXPECT_EQ(loaded.errors[0].file, "sounds.json");
  EXPECT_NE(loaded.errors[0].message.find("not valid JSON"), std::string::npos) << loaded.errors[0].message;
}

// Clips the game names in code rather than in content files.
const std::vector<std::string> kClipsNamedInCode = {
    "click",        "coin",        "victory_fanfare", "defeat_fanfare", "reward_item", "wave_start", "elite_alarm",
    "cheer",        "toggle",      "whoosh",          "coin_fly",       "item_drop",   "music_menu", "music_world1",
    "music_world2", "music_boss",  "meteor_impact",   "nuke_blast",     "power_ready", "shockwave",  "card_open",
    "card_pick",    "card_reroll", "revive",          "soldier_swing",
};

TEST(SoundLibraryTest, EveryClipTheShippedGameNamesIsMadeOrRecorded) {
  const std::filesystem::path content = platform::Assets::Path("content");
  SoundLibrary::LoadResult sounds = SoundLibrary::Load(content);
  ASSERT_TRUE(sounds.ok()) << testing::PrintToString(sounds.ErrorMessages());
  ContentDatabase::LoadResult loaded = ContentDatabase::Load(content);
  std::set<std::string> names(kClipsNamedInCode.begin(), kClipsNamedInCode.end());
  for (const ContentAssetUse& use : loaded.assets)
    if (use.kind == ContentAssetUse::Kind::Clip) names.insert(use.name);
  ASSERT_GT(names.size(), kClipsNamedInCode.size()) << "the content names clips too";
  for (const std::string& name : names) {
    std::error_code ec;
    const bool recorded = std::filesystem::exists(platform::Assets::Path(AudioClip::RelativePath(name)), ec);
    EXPECT_TRUE(sounds.library->Defines(name) || recorded) << name;
  }
}

TEST(SoundLibraryTest, EveryShippedSoundIsAudibleWithinRangeAndEffectsEndSilent) {
  SoundLibrary::LoadResult sounds = SoundLibrary::Load(platform::Assets::Path("content"));
  ASSERT_TRUE(sounds.ok());
  for (const std::string& name : sounds.library->Names()) {
    const std::vector<float> samples = sounds.library->Render(name);
    ASSERT_GE(samples.size(), 4u) << name;
    double sum = 0;
    float peak = 0;
    for (float v : samples) {
      sum += static_cast<double>(v) * v;
      peak = std::max(peak, std::fabs(v));
    }
    const double rms = std::sqrt(sum / static_cast<double>(samples.size()));
    EXPECT_GT(rms, 0.01) << name << " is nearly silent";
    EXPECT_LT(peak, 1.0f) << name << " clips";
    if (sounds.library->FindEffect(name)) {
      EXPECT_LT(std::fabs(samples.front()), 0.01f) << name;
      EXPECT_LT(std::fabs(samples.back()), 0.01f) << name;
    } else {
      // A loop's seam is no rougher than the roughest step inside it.
      float largest = 0;
      for (std::size_t i = 2; i < samples.size(); ++i)
        largest = std::max(largest, std::fabs(samples[i] - samples[i - 2]));
      EXPECT_LE(std::fabs(samples.front() - samples[samples.size() - 2]), largest) << name;
    }
  }
}

TEST(SoundLibraryTest, TheShippedSoundsAreTheClipSourceFromTheStart) {
  SoundLibrary::InstallClipSource();
  ASSERT_NE(AudioClip::Source(), nullptr);
  double length = 0;
  ASSERT_TRUE(AudioClip::Source()->Defines("click", length));
  EXPECT_NEAR(length, 0.03, 1e-6);
  const bool headless = platform::Application::isHeadless;
  platform::Application::isHeadless = true;
  const AudioClip* click = AudioClip::Load("click");
  platform::Application::isHeadless = headless;
  ASSERT_NE(click, nullptr);
  EXPECT_NEAR(click->length, 0.03f, 1e-6f);
}

}  // namespace
