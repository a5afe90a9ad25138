/*
 * Tests the shared helpers for range mapping, easing, colour tags, shuffling, random names and
 * sound effects. Random behaviour is made repeatable by seeding platform::Random, and its draw
 * counter shows how many numbers a helper used. Sound calls go to a recording player that stores
 * requests instead of playing them. Unusable input is expected to log an error and fall back to a
 * harmless result, except for a null clip, which is ignored silently.
 */
#include "toolkit/velmo_utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "toolkit/velmo_extensions.h"

#include "support/test_world.h"

namespace {

using com::Velmo::Tools::VelmoExtensions;
using com::Velmo::Tools::VelmoUtilities;
using platform::AudioClip;
using platform::AudioTrack;
using platform::RecordingAudioPlayer;

using ErrorLog = wktest::LogCapture;

TEST(VelmoUtilitiesTest, MapIsLinearAndUnclamped) {
  EXPECT_FLOAT_EQ(VelmoUtilities::Map(5, 0, 10, 0, 100), 50);
  // 15 is one and a half times the input range, so the result is 150 and is not held at 100.
  EXPECT_FLOAT_EQ(VelmoUtilities::Map(15, 0, 10, 0, 100), 150);
  EXPECT_FLOAT_EQ(VelmoUtilities::Map(-5, 0, 10, 0, 100), -50);
  EXPECT_FLOAT_EQ(VelmoUtilities::Map(2, 1, 3, 10, 0), 5);  // falling output range
}

TEST(VelmoUtilitiesTest, MapOverAnEmptyRangeLogsAndGivesOutMin) {
  ErrorLog log;
  // An input range from 2 to 2 has no width to divide by, so the lower output bound, 7, is
  // returned.
  EXPECT_EQ(VelmoUtilities::Map(4, 2, 2, 7, 9), 7);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(VelmoUtilitiesTest, EaseOutBackEndsAndOvershoot) {
  EXPECT_NEAR(VelmoUtilities::EaseOutBack(0), 0, 1e-6);
  EXPECT_NEAR(VelmoUtilities::EaseOutBack(1), 1, 1e-6);
  // Halfway through, the curve is already about 0.088 above its target; it then settles back to
  // exactly 1 at the end.
  EXPECT_NEAR(VelmoUtilities::EaseOutBack(0.5f), 1.0877f, 1e-4);
}

TEST(VelmoUtilitiesTest, ReplaceColorTag) {
  struct Case {
    const char* text;
    const char* color;
    const char* expected;
  };
  // A tag is rewritten only if it begins with <color=# and is closed by >, so named colours and
  // unfinished tags pass through unchanged. The new colour may be given with or without its #, and
  // old colours of different lengths are replaced whole.
  const Case cases[] = {
      {"<color=#FF0000>Tap</color> the <color=#FF0000>tower</color>", "00FF00",
       "<color=#00FF00>Tap</color> the <color=#00FF00>tower</color>"},
      {"<color=#FF0000>a</color>", "#00FF00", "<color=#00FF00>a</color>"},
      {"<color=#111111>a</color><color=#22222288>b</color>", "ABCDEF",
       "<color=#ABCDEF>a</color><color=#ABCDEF>b</color>"},
      {"no tags at all", "00FF00", "no tags at all"},
      {"", "00FF00", ""},
      {"<color=red>named</color> <b>bold</b>", "00FF00", "<color=red>named</color> <b>bold</b>"},
      {"<color=#123456>x <color=red>y</color></color>", "0F0", "<color=#0F0>x <color=red>y</color></color>"},
      {"a < b <", "00FF00", "a < b <"},
      {"<color=#FF0000 never closed", "00FF00", "<color=#FF0000 never closed"},
      // A shorter new tag must not make the scan jump over the start of the next one.
      {"<color=#FF0000><color=#0000FF>x</color></color>", "0F0", "<color=#0F0><color=#0F0>x</color></color>"},
      {"<color=#F00>a</color><color=#00F>b</color>", "123456", "<color=#123456>a</color><color=#123456>b</color>"},
      // Tags just written are never read again, whatever the colour holds (one with '>' used to
      // be rewritten over and over, and twenty such tags never finished).
      {"<color=#1>a</color> <color=#1>b</color>", "#2>x", "<color=#2>x>a</color> <color=#2>x>b</color>"},
      {"<color=#1>a<color=#3>", "<color=#9>", "<color=#<color=#9>>a<color=#<color=#9>>"},
  };
  for (const Case& c : cases) EXPECT_EQ(VelmoUtilities::ReplaceColorTag(c.text, c.color), c.expected) << c.text;
}

class ShuffleTest : public ::testing::Test {
 protected:
  // The same seed before each test makes shuffles repeatable and starts the draw counter from 0.
  void SetUp() override { platform::Random::InitState(1234); }
};

TEST_F(ShuffleTest, ZeroOrOneElementDrawsNothing) {
  std::vector<int> empty;
  std::vector<int> one = {42};
  std::array<int, 1> oneArray = {7};
  int cArray[1] = {3};
  VelmoUtilities::Shuffle(empty);
  VelmoUtilities::Shuffle(one);
  VelmoUtilities::Shuffle(oneArray);
  VelmoUtilities::Shuffle(cArray);
  VelmoExtensions::Shuffle(one);
  // With fewer than two elements there is nothing to choose, and a wasted draw would shift later
  // random results.
  EXPECT_EQ(platform::Random::drawCount(), 0u);
  EXPECT_EQ(one, std::vector<int>{42});
  EXPECT_EQ(oneArray[0], 7);
  EXPECT_EQ(cArray[0], 3);
}

TEST_F(ShuffleTest, IsARepeatablePermutationWithOneDrawPerElementButTheFirst) {
  std::vector<int> identity(20);
  std::iota(identity.begin(), identity.end(), 0);

  std::vector<int> first = identity;
  VelmoUtilities::Shuffle(first);
  // Twenty elements take 19 draws, since the last one left has no choice of place.
  EXPECT_EQ(platform::Random::drawCount(), 19u);
  EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), identity.begin()));
  EXPECT_NE(first, identity);

  // Seeding again replays the same draws, so the extension and the array version must give the
  // same order as the first shuffle.
  platform::Random::InitState(1234);
  std::vector<int> again = identity;
  VelmoExtensions::Shuffle(again);
  EXPECT_EQ(again, first);

  platform::Random::InitState(1234);
  std::array<int, 20> array;
  std::copy(identity.begin(), identity.end(), array.begin());
  VelmoUtilities::Shuffle(array);
  EXPECT_TRUE(std::equal(array.begin(), array.end(), first.begin()));
}

TEST_F(ShuffleTest, EveryOrderOfThreeIsEquallyLikely) {
  // A fixed seed keeps this exact; an off-by-one in the draw (never swapping an element with
  // itself, or never reaching index 0) leaves some orders out or skews them far beyond the bound.
  std::map<std::vector<int>, int> counts;
  constexpr int kRounds = 6000;
  for (int r = 0; r < kRounds; ++r) {
    std::vector<int> v = {0, 1, 2};
    VelmoUtilities::Shuffle(v);
    ++counts[v];
  }
  // Three elements have 3! = 6 orders. This has to be checked first, because the loop below only
  // sees orders that occurred.
  ASSERT_EQ(counts.size(), 6u);
  // The expected count is 6000 / 6 = 1000. The standard deviation is about 29, so the margin of
  // 150 is roughly five times that.
  for (const auto& [order, n] : counts) EXPECT_NEAR(n, kRounds / 6, 150) << order[0] << order[1] << order[2];
}

TEST_F(ShuffleTest, VectorOfBoolShuffles) {
  // std::vector<bool> hands out proxy objects rather than bool references, so a swap written only
  // for real references would not compile.
  std::vector<bool> flags = {true, false, false, false, false, false, false, false};
  VelmoUtilities::Shuffle(flags);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
}

TEST(VelmoUtilitiesNamesTest, BuiltInNamesAreEightyFourDistinctNames) {
  // The set drops repeated names, so a size of 84 also proves that there are no duplicates among
  // them.
  std::set<std::string_view> distinct(VelmoUtilities::randomNames.begin(), VelmoUtilities::randomNames.end());
  EXPECT_EQ(distinct.size(), 84u);
  EXPECT_EQ(distinct.count(""), 0u);

  platform::Random::InitState(5);
  std::string name = VelmoUtilities::GenerateRandomName();
  EXPECT_EQ(platform::Random::drawCount(), 1u);
  EXPECT_EQ(distinct.count(name), 1u) << name;
}

TEST(VelmoUtilitiesNamesTest, NamesFromJson) {
  platform::Random::InitState(5);
  std::set<std::string> seen;
  // Forty picks from two names make it practically certain that both turn up, and the seed keeps
  // the outcome fixed.
  for (int i = 0; i < 40; ++i) seen.insert(VelmoUtilities::GenerateRandomNameJson(R"({"Names": ["Alpha", "Beta"]})"));
  EXPECT_EQ(seen, (std::set<std::string>{"Alpha", "Beta"}));

  ErrorLog log;
  // Bad entries are skipped one by one, so a list with a single usable name still works and always
  // gives that name.
  EXPECT_EQ(VelmoUtilities::GenerateRandomNameJson(R"({"Names": [1, "Only", ""]})"), "Only");
  EXPECT_EQ(log.Errors().size(), 2u);  // the number and the empty text
}

TEST(VelmoUtilitiesNamesTest, UnusableJsonLogsAndFallsBackToABuiltInName) {
  const std::set<std::string_view> builtIn(VelmoUtilities::randomNames.begin(), VelmoUtilities::randomNames.end());
  // In order: broken syntax, an array at the root, a key in the wrong case, a text where a list is
  // needed, and an empty list.
  for (const char* json :
       {"{not json", "[\"Alpha\"]", R"({"names": ["Alpha"]})", R"({"Names": "Alpha"})", R"({"Names": []})"}) {
    ErrorLog log;
    std::string name = VelmoUtilities::GenerateRandomNameJson(json);
    EXPECT_EQ(builtIn.count(name), 1u) << json << " gave " << name;
    EXPECT_EQ(log.Errors().size(), 1u) << json;
  }
}

// The overload set must pick the flag for bools and the pitch for floating values, and refuse
// a bare integer, whose meaning would be a guess.
template <class A>
concept PlaySfxAccepts = requires(const AudioClip* clip, A a) {
  VelmoUtilities::PlaySFX(clip, a);
};
// Checked while compiling, so a change to the overloads that breaks these rules stops the build.
static_assert(PlaySfxAccepts<bool>);
static_assert(PlaySfxAccepts<float>);
static_assert(PlaySfxAccepts<double>);
static_assert(!PlaySfxAccepts<int>);

class PlaySfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Random::InitState(99);
    // The player is global, so calls inside the helpers reach the recorder without being passed
    // it.
    platform::Audio::SetPlayer(&recorder);
  }
  // The recorder dies with the fixture, so the global player must stop pointing to it first.
  void TearDown() override { platform::Audio::SetPlayer(nullptr); }
  RecordingAudioPlayer recorder;
  AudioClip clip{"click", 0.3f};
};

TEST_F(PlaySfxTest, FixedPitchOnTheSfxTrack) {
  VelmoUtilities::PlaySFX(&clip, false);
  VelmoUtilities::PlaySFX(&clip, 1.2f);
  VelmoUtilities::PlaySFX(&clip, 0.8);
  ASSERT_EQ(recorder.requests.size(), 3u);
  for (const auto& r : recorder.requests) {
    EXPECT_EQ(r.kind, RecordingAudioPlayer::Kind::OneShot);
    EXPECT_EQ(r.clipName, "click");
    EXPECT_EQ(r.track, AudioTrack::SFX);
    EXPECT_FALSE(r.looped);
  }
  // A false flag means the normal pitch of 1, not silence.
  EXPECT_EQ(recorder.requests[0].pitch, 1.0f);
  EXPECT_EQ(recorder.requests[1].pitch, 1.2f);
  EXPECT_EQ(recorder.requests[2].pitch, 0.8f);
  EXPECT_EQ(platform::Random::drawCount(), 0u);
}

TEST_F(PlaySfxTest, RandomPitchStaysWithinTenPercentAndLeavesTheGameplayGeneratorAlone) {
  std::set<float> pitches;
  for (int i = 0; i < 50; ++i) VelmoUtilities::PlaySFX(&clip, true);
  // The pitch varies, yet the seeded generator is untouched, so sounds cannot change the course of
  // a repeatable game.
  EXPECT_EQ(platform::Random::drawCount(), 0u);
  ASSERT_EQ(recorder.requests.size(), 50u);
  for (const auto& r : recorder.requests) {
    EXPECT_GE(r.pitch, 0.9f);
    EXPECT_LE(r.pitch, 1.1f);
    pitches.insert(r.pitch);
  }
  EXPECT_GT(pitches.size(), 10u);  // actually random, not a constant
}

TEST_F(PlaySfxTest, LoopKeepsPitchAndDuration) {
  VelmoUtilities::PlaySFXLoop(&clip, 1.1f, 3.5f);
  ASSERT_EQ(recorder.requests.size(), 1u);
  const auto& r = recorder.requests[0];
  EXPECT_EQ(r.kind, RecordingAudioPlayer::Kind::Looped);
  EXPECT_EQ(r.track, AudioTrack::SFX);
  EXPECT_TRUE(r.looped);
  EXPECT_EQ(r.pitch, 1.1f);
  EXPECT_EQ(r.duration, 3.5f);
}

TEST_F(PlaySfxTest, NoClipPlaysAndDrawsNothing) {
  ErrorLog log;
  // The random-pitch path is included to show that a missing clip is noticed without a draw from
  // the seeded generator.
  VelmoUtilities::PlaySFX(nullptr, true);
  VelmoUtilities::PlaySFX(nullptr, 1.0f);
  VelmoUtilities::PlaySFXLoop(nullptr, 1.0f, 2.0f);
  EXPECT_TRUE(recorder.requests.empty());
  EXPECT_EQ(platform::Random::drawCount(), 0u);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PlaySfxTest, UnusablePitchOrDurationLogsAndPlaysNothing) {
  ErrorLog log;
  VelmoUtilities::PlaySFX(&clip, 0.0f);
  // NaN compares false with everything, so a plain test for pitch <= 0 would let it through.
  VelmoUtilities::PlaySFX(&clip, std::numeric_limits<float>::quiet_NaN());
  VelmoUtilities::PlaySFXLoop(&clip, 1.0f, -1.0f);
  EXPECT_TRUE(recorder.requests.empty());
  // One error per refused call: zero pitch, NaN pitch and negative duration.
  ASSERT_EQ(log.Errors().size(), 3u);
  EXPECT_NE(log.Errors()[0].find("click"), std::string::npos);
}

}  // namespace
