/*
 * Feeds sound descriptions to SoundLibrary, first as JSON text and temporary files, then as the
 * game's own content folder, and checks what comes out. The early tests look at the parsed
 * effects, tunes and lengths, and at the exact message for each mistake or exceeded limit; small
 * helpers assemble the JSON and set each faulty entry beside a good one to show that one mistake
 * does not spoil the rest. The later tests render the shipped sounds and measure loudness, peaks
 * and loop seams, and match the sounds against the clip names used by content and code. Most tests
 * build their own library, but the last one installs the process-wide clip source and briefly
 * changes the headless flag.
 */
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

// The numbers are picked so the lengths can be worked out by hand. In "zap" the second layer
// starts at 0.1 s and ends at 0.3 s, after the first. In "song" two bars make 8 beats: the melody
// adds up to 1 + 0.5 + 0.5 + 6, while the drum line covers only 2 and has to repeat.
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
  // The names come back in alphabetical order, not in the order of the file, where "zap" stands
  // first.
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"song", "zap"}));
  double length = 0;
  ASSERT_TRUE(library.Defines("zap", length));
  EXPECT_NEAR(length, 0.3 + 6 * 0.1, 1e-6) << "the later layer's end and the echo's six repeats";
  ASSERT_TRUE(library.Defines("song", length));
  // 8 beats at 120 beats per minute last 4 seconds.
  EXPECT_NEAR(length, 4.0, 1e-9);
  // An unknown name is an ordinary answer, not an error: it is not defined and renders to no
  // samples.
  EXPECT_FALSE(library.Defines("nothing", length));
  EXPECT_TRUE(library.Render("nothing").empty());

  const platform::SynthEffect* zap = library.FindEffect("zap");
  ASSERT_NE(zap, nullptr);
  EXPECT_EQ(zap->layers[0].wave, platform::SynthWave::Square);
  // The second number of the frequency pair is where the sweep ends.
  EXPECT_FLOAT_EQ(zap->layers[0].frequencyEnd, 200);
  // Effects and tunes are looked up separately, so asking for an effect as a tune gives null.
  EXPECT_EQ(library.FindTune("zap"), nullptr);
  // The 2-beat drum line repeats four times to fill the 8 beats; the melody fills them once.
  const platform::SynthTune* song = library.FindTune("song");
  ASSERT_NE(song, nullptr);
  ASSERT_EQ(song->tracks.size(), 2u);
  // The rest takes up 6 beats but makes no note, so four written entries leave three notes.
  EXPECT_EQ(song->tracks[0].notes.size(), 3u);
  ASSERT_EQ(song->tracks[1].notes.size(), 8u);
  // Each repeat is shifted by the length of the pattern, so the eighth one-beat hit starts at beat
  // 7.
  EXPECT_FLOAT_EQ(song->tracks[1].notes[7].beat, 7);
  EXPECT_FLOAT_EQ(song->tracks[1].notes[7].frequency, 0) << "x plays the instrument's own pitch";
  EXPECT_NEAR(song->tracks[0].notes[1].frequency, 329.63, 0.01);
  // Two channels times 4 seconds: a tune renders to exactly one loop, with no tail added after it.
  EXPECT_EQ(library.Render("song").size(), static_cast<std::size_t>(2 * 4 * AudioClip::kSampleRate));
}

// A file of a good sound "fine" and the entry "bad".
SoundLibrary::LoadResult ParseWithBad(const std::string& bad) {
  // The entry is pasted in as it stands, so it must be one complete JSON value; only its meaning
  // may be wrong. A stray bracket would break the whole text and take "fine" down with it.
  return SoundLibrary::Parse(std::string(R"({"sounds": {"fine": {"layers": [{"wave": "noise", "length": 0.1}]},)") +
                             R"("bad": )" + bad + "}}");
}

std::string Tune(const std::string& head, const std::string& tracks) {
  // The head holds the tune's other fields without a trailing comma, and several tracks must
  // already be joined by commas.
  return R"({"tune": {)" + head + R"(, "tracks": [)" + tracks + "]}}";
}

std::string Track(const std::string& notes, const std::string& instrument = R"({"wave": "noise"})") {
  // The notes go between quotes unescaped, so they must not contain quotes themselves. The default
  // noise instrument needs no frequency, which suits cases that are only about counting notes.
  return R"({"instrument": )" + instrument + R"(, "notes": ")" + notes + R"("})";
}

std::string Repeated(const std::string& text, int times, const std::string& separator) {
  std::string out;
  // The separator goes only between copies, so the result can serve directly as a JSON array's
  // content or a list of notes. Zero times gives an empty string.
  for (int i = 0; i < times; ++i) out += (i ? separator : "") + text;
  return out;
}

TEST(SoundLibraryTest, MistakesNameTheFileThePathAndWhatWasExpected) {
  struct Case {
    const char* sound;  // the entry "bad"
    const char* message;
  };
  // Layers and tracks in a path count from 0, but notes in a message count from 1, so the bad note
  // in "C4 H4" is note 2. A length of 0 lies within the printed range of 0 to 30 and is turned
  // down by a rule of its own, hence its different message.
  const std::vector<Case> cases = {
      {R"({"layers": [{"wave": "sawtooth", "frequency": 200, "length": 0.1}]})",
       "sounds.json: /sounds/bad/layers/0/wave: expected a waveform (one of sine, square, saw, triangle, noise, "
       "crackle), found \"sawtooth\""},
      {R"({"layers": [{"frequency": 200, "length": 0.1}]})",
       "sounds.json: /sounds/bad/layers/0/wave: missing; expected a waveform (one of sine, square, saw, triangle, "
       "noise, crackle)"},
      {R"({"layers": [{"wave": "sine", "frequency": 200}]})",
       "sounds.json: /sounds/bad/layers/0/length: missing; expected a number from 0 to 30"},
      {R"({"layers": [{"wave": "sine", "frequency": 200, "length": -0.5}]})",
       "sounds.json: /sounds/bad/layers/0/length: expected a number from 0 to 30, found -0.5"},
      {R"({"layers": [{"wave": "noise", "length": 0}]})",
       "sounds.json: /sounds/bad/layers/0/length: expected a duration above 0 seconds"},
      {R"({"layers": [{"wave": "sine", "frequency": 200, "length": 0.1, "envelope": {"attack": -1}}]})",
       "sounds.json: /sounds/bad/layers/0/envelope/attack: expected a number from 0 to 30, found -1"},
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
    SoundLibrary::LoadResult loaded = ParseWithBad(c.sound);
    // Comparing the whole list, not just looking for the message, also shows that a mistake is
    // reported once and sets off no follow-up errors.
    EXPECT_EQ(loaded.ErrorMessages(), std::vector<std::string>{c.message}) << c.sound;
    EXPECT_FALSE(loaded.library->Defines("bad")) << "a sound with a mistake is left out: " << c.sound;
    EXPECT_TRUE(loaded.library->Defines("fine")) << "the others still load: " << c.sound;
  }
}

// Each of these once parsed into tens of millions of notes, overflowed a count, or asked the
// synthesiser for gigabytes or minutes of work on the first play.
TEST(SoundLibraryTest, SoundsPastTheLimitsAreMistakesNamingTheLimit) {
  struct Case {
    std::string sound, message;
  };
  const std::string notes = "sounds.json: /sounds/bad/tune/tracks/0/notes: ";
  const std::string tooMany = "more than the 20000 notes a tune may play in one loop";
  // At 76.8 s this stays under the 120-second limit for a tune, so the cases using it can fail
  // only on the number of notes.
  const std::string fast = R"("tempo": 400, "bars": 128)";  // 512 beats in 76.8 s
  // Each case breaks a single limit, and its numbers can be followed by hand. 512 beats of 1/64
  // make 32768 notes. Written as groups of 256, 78 groups give 19968 and the 79th passes 20000, so
  // note 79 is named. Six voices held for 120 s add up to 720 s, and 30 layers of 25 s to 750 s.
  // The echo case lasts 1 s plus 32 repeats 5 s apart, which is 161 s.
  const std::vector<Case> cases = {
      {Tune(R"("tempo": 120, "bars": 16)", Track("x:0.000001")),
       notes + "note 1 \"x:0.000001\": expected a duration from 1/64 to 1024 beats after ':'"},
      {Tune(fast, Track("x:0.015625")),
       notes + "the notes, repeated 32768 times to fill the tune, make 32768: " + tooMany},
      {Tune(fast, Track(Repeated("x:0.015625*256", 128, " "))),
       notes + "note 79 \"x:0.015625*256\": the track plays " + tooMany},
      // 20000 notes fit; one more on another track does not.
      {Tune(R"("tempo": 400, "bars": 125)", Track("x:0.025") + "," + Track("x:500")),
       "sounds.json: /sounds/bad/tune/tracks/1/notes: note 1 \"x:500\": the track plays " + tooMany +
           " (counting the earlier tracks' 20000)"},
      {Tune(R"("tempo": 20, "bars": 256)", Track("x:4")),
       "sounds.json: /sounds/bad/tune: one loop lasts 3072 seconds (256 bars of 4 beats at 20 beats per minute), "
       "longer than the 120 seconds a tune may last"},
      {Tune(R"("tempo": 120, "bars": 2)", Track("x", R"({"wave": "noise", "envelope": {"release": 60}})")),
       "sounds.json: /sounds/bad/tune/tracks/0/instrument/envelope/release: expected a number from 0 to 10, found 60"},
      {Tune(R"("tempo": 120, "bars": 2)", Track("x", R"({"wave": "noise", "envelope": {"release": 6}})")),
       "sounds.json: /sounds/bad/tune/tracks/0/instrument/envelope/release: expected a release of at most the loop's "
       "4 seconds, found 6"},
      // A 120 s loop, each of six voices held through it.
      {Tune(
           R"("tempo": 20, "bars": 10)",
           R"({"instrument": {"wave": "sine", "envelope": {"release": 0}}, "gate": 1, "notes": "C4+E4+G4+C5+E5+G5:40"})"),
       "sounds.json: /sounds/bad/tune/tracks: the notes add up to 720 seconds of sound (each with its release), more "
       "than the 600 seconds a sound may make"},
      {R"({"layers": [{"wave": "noise", "length": 1e9}]})",
       "sounds.json: /sounds/bad/layers/0/length: expected a number from 0 to 30, found 1000000000.0"},
      {R"({"layers": [{"wave": "noise", "length": 20, "delay": 15}]})",
       "sounds.json: /sounds/bad: lasts 35 seconds, longer than the 30 seconds an effect may last"},
      {R"({"layers": [{"wave": "noise", "length": 1}], "echo": {"delay": 5, "feedback": 0.95, "mix": 1}})",
       "sounds.json: /sounds/bad: lasts 161 seconds with its echo's tail, longer than the 30 seconds an effect may "
       "last"},
      {R"({"layers": [)" + Repeated(R"({"wave": "noise", "length": 25})", 30, ",") + "]}",
       "sounds.json: /sounds/bad/layers: the layers add up to 750 seconds of sound, more than the 600 seconds a sound "
       "may make"},
      {R"({"loop": true, "layers": [{"wave": "noise", "length": 0.5, "envelope": {"release": 1}}]})",
       "sounds.json: /sounds/bad/layers/0/envelope/release: expected a release of at most the loop's 0.5 seconds, "
       "found 1"},
  };
  for (const Case& c : cases) {
    SoundLibrary::LoadResult loaded = ParseWithBad(c.sound);
    // Some entries are built by repetition and run very long, so a failure prints only their first
    // 200 characters.
    EXPECT_EQ(loaded.ErrorMessages(), std::vector<std::string>{c.message}) << c.sound.substr(0, 200);
    EXPECT_FALSE(loaded.library->Defines("bad")) << c.sound.substr(0, 200);
    EXPECT_TRUE(loaded.library->Defines("fine"));
  }
}

// The counterpart of the test above: values exactly on a limit must be accepted, so a comparison
// that is off by one shows up in one test or the other.
TEST(SoundLibraryTest, SoundsAtTheLimitsLoad) {
  struct Case {
    const char* what;
    std::string sound;
    double seconds;
    std::size_t notes;  // a tune's, in one loop
  };
  // The delay counts toward an effect's length: 10 + 20 = 30 s. For tunes, 10 bars are 40 beats of
  // 3 s each, 4 beats hold 256 notes of 1/64, and 500 beats hold 20000 notes of 0.025. The last
  // two cases show that a release does not lengthen a loop.
  const std::vector<Case> cases = {
      {"a 30-second effect", R"({"layers": [{"wave": "noise", "length": 20, "delay": 10}]})", 30, 0},
      {"a 120-second loop", Tune(R"("tempo": 20, "bars": 10)", Track("C4:40")), 120, 1},
      {"1/64-beat notes", Tune(R"("tempo": 120, "bars": 1)", Track("x:0.015625")), 2, 256},
      {"20000 notes", Tune(R"("tempo": 400, "bars": 125)", Track("x:0.025")), 75, 20000},
      {"a release as long as the loop",
       Tune(R"("tempo": 120, "bars": 2)", Track("x:8", R"({"wave": "noise", "envelope": {"release": 4}})")), 4, 1},
      {"a looped effect's release as long as the loop",
       R"({"loop": true, "layers": [{"wave": "noise", "length": 0.5, "envelope": {"release": 0.5}}]})", 0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundLibrary::LoadResult loaded = ParseWithBad(c.sound);
    EXPECT_TRUE(loaded.ok()) << testing::PrintToString(loaded.ErrorMessages());
    double seconds = 0;
    ASSERT_TRUE(loaded.library->Defines("bad", seconds));
    EXPECT_NEAR(seconds, c.seconds, 1e-6);
    // Null for the effects, so the 0 in their notes column is never compared.
    if (const platform::SynthTune* tune = loaded.library->FindTune("bad")) {
      EXPECT_EQ(tune->tracks[0].notes.size(), c.notes);
    }
  }
}

TEST(SoundLibraryTest, LoadReadsTheContentFoldersFile) {
  wktest::TempDir dir;
  // The folder is still empty here, which makes this the case of a missing file; the library must
  // exist all the same, since its names are read next.
  EXPECT_TRUE(SoundLibrary::Load(dir.path()).ok()) << "no sounds file: no sounds, no error";
  EXPECT_TRUE(SoundLibrary::Load(dir.path()).library->Names().empty());
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it. The wrong entry "typo" stands beside a good one to show that "beep" survives it.
  std::ofstream(dir.File("sounds.json")) << R"({"sounds": {"beep": {"layers": [{"wave": "sine", "frequency": 1000,)"
                                         << "\n"
                                         << R"("length": 0.1}]}, "typo": 5}})";
  SoundLibrary::LoadResult loaded = SoundLibrary::Load(dir.path());
  EXPECT_EQ(loaded.ErrorMessages(), std::vector<std::string>{"sounds.json: /sounds/typo: expected an object, found 5"});
  EXPECT_TRUE(loaded.library->Defines("beep"));
  // Opening the file again empties it first, so this cut-off JSON replaces the earlier text.
  std::ofstream(dir.File("sounds.json")) << "{ \"sounds\": ";
  loaded = SoundLibrary::Load(dir.path());
  // Broken JSON must give exactly one error; the check is fatal because errors[0] is read next.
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
  // A set, because content may name the same clip many times or repeat one from the list above.
  std::set<std::string> names(kClipsNamedInCode.begin(), kClipsNamedInCode.end());
  for (const ContentAssetUse& use : loaded.assets)
    if (use.kind == ContentAssetUse::Kind::Clip) names.insert(use.name);
  // The set can outgrow the list only if content adds at least one name of its own. Without this,
  // a content folder that reported no clips would pass unnoticed.
  ASSERT_GT(names.size(), kClipsNamedInCode.size()) << "the content names clips too";
  for (const std::string& name : names) {
    std::error_code ec;
    // With an error code, a failed file query reads as "not recorded" instead of throwing and
    // ending the test.
    const bool recorded = std::filesystem::exists(platform::Assets::Path(AudioClip::RelativePath(name)), ec);
    // Either source is enough: an entry in the sound library or a recorded file.
    EXPECT_TRUE(sounds.library->Defines(name) || recorded) << name;
  }
}

// Both values are RMS levels on the scale of the samples, where 1 is full range.
struct QuietestLevels {
  double seam, inside;
};

// The lowest RMS of the left channel over 5 ms windows, among those across a loop's seam and those
// within it.
QuietestLevels Quietest(const std::vector<float>& stereo) {
  // A window is 1/200 of a second, and near is ten of them, 50 ms. The search within the loop
  // needs more than 21 windows, about 105 ms; in a shorter loop inside would keep its starting
  // value of 1e9.
  const std::size_t frames = stereo.size() / 2, window = AudioClip::kSampleRate / 200, near = 10 * window;
  auto rms = [&](std::size_t from) {
    double sum = 0;
    // Samples alternate left and right, so frame i has its left sample at 2 * i. The remainder
    // carries a window past the end back to the beginning, just as a looping player hears it.
    for (std::size_t i = from; i < from + window; ++i) sum += std::pow(stereo[2 * (i % frames)], 2);
    return std::sqrt(sum / static_cast<double>(window));
  };
  QuietestLevels levels{1e9, 1e9};
  // Windows start from 50 ms before the end to 50 ms after the start. Moving by a fifth of a
  // window, 1 ms, lets them overlap, so a short dip cannot fall between two of them.
  for (std::size_t from = frames - near; from < frames + near; from += window / 5)
    levels.seam = std::min(levels.seam, rms(from));
  for (std::size_t from = near; from + window + near < frames; from += window / 5)
    levels.inside = std::min(levels.inside, rms(from));
  return levels;
}

TEST(SoundLibraryTest, EveryShippedSoundIsAudibleWithinRangeAndEffectsEndSilent) {
  SoundLibrary::LoadResult sounds = SoundLibrary::Load(platform::Assets::Path("content"));
  ASSERT_TRUE(sounds.ok());
  for (const std::string& name : sounds.library->Names()) {
    const std::vector<float> samples = sounds.library->Render(name);
    // Four samples are two stereo frames, the least that the comparison of neighbouring frames
    // below can work with.
    ASSERT_GE(samples.size(), 4u) << name;
    double sum = 0;
    float peak = 0;
    for (float v : samples) {
      sum += static_cast<double>(v) * v;
      peak = std::max(peak, std::fabs(v));
    }
    // Taken over both channels and the whole length, so long silences pull the value down.
    const double rms = std::sqrt(sum / static_cast<double>(samples.size()));
    EXPECT_GT(rms, 0.01) << name << " is nearly silent";
    EXPECT_LT(peak, 1.0f) << name << " clips";
    const platform::SynthEffect* effect = sounds.library->FindEffect(name);
    // FindEffect gives null for a tune, so tunes are checked as loops along with the looped
    // effects. One-shot effects must start and end near zero, because a jump there is heard as a
    // click.
    if (effect && !effect->loop) {
      EXPECT_LT(std::fabs(samples.front()), 0.01f) << name;
      EXPECT_LT(std::fabs(samples.back()), 0.01f) << name;
    } else {
      // A loop's seam is no rougher than the roughest step inside it, and no quieter than its quietest moment.
      float largest = 0;
      // Two samples back is the previous frame of the same channel; comparing direct neighbours
      // would measure left against right.
      for (std::size_t i = 2; i < samples.size(); ++i)
        largest = std::max(largest, std::fabs(samples[i] - samples[i - 2]));
      EXPECT_LE(std::fabs(samples.front() - samples[samples.size() - 2]), largest) << name;
      const QuietestLevels levels = Quietest(samples);
      // A tenth of leeway: if the quietest window inside is 0.10, the seam may fall to 0.09 but no
      // lower. This catches a loop that fades out before it starts over.
      EXPECT_GE(levels.seam, 0.9 * levels.inside) << name;
    }
  }
}

TEST(SoundLibraryTest, ClipsTheContentPlaysLoopedAreLoopedEffects) {
  const std::filesystem::path content = platform::Assets::Path("content");
  SoundLibrary::LoadResult sounds = SoundLibrary::Load(content);
  ContentDatabase::LoadResult loaded = ContentDatabase::Load(content);
  int looped = 0;
  for (const ContentAssetUse& use : loaded.assets) {
    // The content path tells how a clip is played: fields with these two names are the ones played
    // looped.
    const bool playedLooped = use.path.ends_with("/breathSFX") || use.path.ends_with("/loopSound");
    if (use.kind != ContentAssetUse::Kind::Clip || !playedLooped) continue;
    ++looped;
    const platform::SynthEffect* effect = sounds.library->FindEffect(use.name);
    // A tune or a clip that exists only as a recording gives null here and fails, because only an
    // effect carries the loop flag.
    ASSERT_NE(effect, nullptr) << use.name << " at " << use.path;
    EXPECT_TRUE(effect->loop) << use.name << " at " << use.path;
  }
  // Guards the path endings above: if those fields were renamed, no clip would match and the loop
  // would pass without checking anything.
  EXPECT_GT(looped, 0) << "the fire tower plays its breath looped";
}

TEST(SoundLibraryTest, TheShippedSoundsAreTheClipSourceFromTheStart) {
  SoundLibrary::InstallClipSource();
  ASSERT_NE(AudioClip::Source(), nullptr);
  double length = 0;
  ASSERT_TRUE(AudioClip::Source()->Defines("click", length));
  EXPECT_NEAR(length, 0.03, 1e-6);
  const bool headless = platform::Application::isHeadless;
  // The old value is put back before the assertion on the clip, so a failure there cannot leave
  // the flag changed for later tests.
  platform::Application::isHeadless = true;
  const AudioClip* click = AudioClip::Load("click");
  platform::Application::isHeadless = headless;
  ASSERT_NE(click, nullptr);
  // The loaded clip must report the same 0.03 s as the source; the tolerance is a float because
  // the clip's length is compared as one.
  EXPECT_NEAR(click->length, 0.03f, 1e-6f);
}

}  // namespace
