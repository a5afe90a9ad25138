/*
 * Checks curve evaluation against values worked out by hand from the cubic Hermite formula, then
 * the reading of curves from JSON. Keyframes are written as time, value, incoming tangent,
 * outgoing tangent. Tests compare exactly where a key's value must come back unchanged and allow a
 * small tolerance between keys.
 */
#include "platform/tween/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "support/test_world.h"

namespace platform {
namespace {

using nlohmann::json;

TEST(AnimationCurveTest, HermiteUsesTangentsScaledBySegmentLength) {
  // Segment of length 2 from (1, 2) leaving with slope 1 to (3, 6) arriving with slope -1. At the
  // middle: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125, so 1 + 0.125*2*1 + 3 + (-0.125)*2*(-1) = 4.5.
  AnimationCurve curve({{1, 2, 0, 1}, {3, 6, -1, 0}});
  EXPECT_NEAR(curve.Evaluate(2.0f), 4.5f, 1e-6f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 6.0f);
}

TEST(AnimationCurveTest, FlatTangentsGiveSmoothstepAndSteepStartOvershootsLinear) {
  AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3
  // Leaving with slope 2, the middle gives 0.5 from the end value plus 0.125 * 2 from the tangent,
  // so 0.75 instead of 0.5.
  AnimationCurve fastStart({{0, 0, 0, 2}, {1, 1, 0, 0}});
  EXPECT_NEAR(fastStart.Evaluate(0.5f), 0.75f, 1e-6f);
}

TEST(AnimationCurveTest, ClampsOutsideKeysAndPicksTheRightSegment) {
  AnimationCurve hill({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  EXPECT_EQ(hill.Evaluate(-3.0f), 0.0f);
  EXPECT_EQ(hill.Evaluate(7.0f), 0.0f);
  EXPECT_FLOAT_EQ(hill.Evaluate(0.5f), 1.0f);
  EXPECT_NEAR(hill.Evaluate(0.75f), 0.5f, 1e-6f);
  // A quarter of the way through the first segment, 0.125 / 0.5 = 0.25, so the smoothstep value
  // 0.15625 applies again.
  EXPECT_NEAR(hill.Evaluate(0.125f), 0.15625f, 1e-6f);
}

TEST(AnimationCurveTest, LinearHelperIsStraightAndKeysAreSorted) {
  AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  // Steps of 0.25 are exact in binary, so the loop really reaches 2.0.
  for (float t = 0; t <= 2.0f; t += 0.25f) EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f) << t;
  AnimationCurve unsorted({{1, 10, 0, 0}, {0, 5, 0, 0}});
  EXPECT_EQ(unsorted.keys().front().time, 0.0f);
  // AddKey returns the index after sorting: 0.5 falls between the keys at 0 and 1.
  EXPECT_EQ(unsorted.AddKey({0.5f, 7, 0, 0}), 1);
  EXPECT_EQ(unsorted.length(), 3);
}

TEST(AnimationCurveTest, DegenerateCurves) {
  // No keys evaluate to 0, and a single key gives its value at every time.
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(AnimationCurve({{0.3f, 4, 0, 0}}).Evaluate(0.9f), 4.0f);
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent means a step: the left value holds until the next key's time. It needs its
  // own branch, since infinity in the Hermite sum would not give 1.
  AnimationCurve stepped({{0, 1, 0, inf}, {1, 3, 0, 0}});
  EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(stepped.Evaluate(1.0f), 3.0f);
}

TEST(AnimationCurveTest, FromJsonReadsKeysWithOptionalTangents) {
  // Success must clear the string, not merely leave it alone.
  std::string error = "stale";
  AnimationCurve curve = AnimationCurve::FromJson(
      json::parse(R"({"keys":[{"time":0,"value":0,"outTangent":2},{"time":1,"value":1,"inTangent":0}]})"), &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(curve.length(), 2);
  // The first key gives no inTangent, which then reads as 0.
  EXPECT_EQ(curve.keys()[0], (Keyframe{0, 0, 0, 2}));
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.75f, 1e-6f);
}

TEST(AnimationCurveTest, FromJsonNamesThePathOfTheMistake) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each row has one mistake, reported with its index and field. Key times out of order are
  // refused here, although the constructor sorts them. 1e300 is a valid JSON number but exceeds
  // what a float can hold.
  const Case cases[] = {
      {R"([1, 2])", R"(expected an object with "keys")"},
      {R"({})", "keys: missing (expected an array of keys)"},
      {R"({"keys": 3})", "keys: expected an array of keys"},
      {R"({"keys": []})", "keys: expected at least one key"},
      {R"({"keys":[{"time":0,"value":0},{"time":1,"value":1},{"time":2,"value":"x"}]})",
       "keys[2].value: expected a number"},
      {R"({"keys":[{"time":0,"value":0}, 5]})", "keys[1]: expected an object"},
      {R"({"keys":[{"value":0}]})", "keys[0].time: missing (expected a number)"},
      {R"({"keys":[{"time":0,"value":0,"inTangent":true}]})", "keys[0].inTangent: expected a number"},
      {R"({"keys":[{"time":1,"value":0},{"time":0.5,"value":1}]})", "keys[1].time: expected a time after keys[0].time"},
      {R"({"keys":[{"time":0,"value":1e300}]})", "keys[0].value: expected a finite number within float range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    AnimationCurve curve = AnimationCurve::FromJson(json::parse(c.text), &error);
    EXPECT_EQ(error, c.error);
    // Keys read before the mistake are dropped too, so a failed parse never yields a partial
    // curve.
    EXPECT_EQ(curve.length(), 0);
  }
}

TEST(AnimationCurveTest, FromJsonWithoutErrorOutputLogs) {
  wktest::LogCapture log;
  // With no string to fill, the same message has to reach the error log.
  AnimationCurve curve = AnimationCurve::FromJson(json::parse(R"({"keys":[{"time":"a","value":0}]})"), nullptr);
  EXPECT_EQ(curve.length(), 0);
  EXPECT_TRUE(log.ContainsError("keys[0].time: expected a number"));
}

}  // namespace
}  // namespace platform
