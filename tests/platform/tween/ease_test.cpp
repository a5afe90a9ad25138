#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

Ease EaseAt(int i) { return static_cast<Ease>(i); }

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  for (int i = 0; i < kEaseCount; ++i) {
    SCOPED_TRACE(EaseName(EaseAt(i)));
    EXPECT_EQ(EaseEvaluate(EaseAt(i), 0.0f), 0.0f);
    EXPECT_EQ(EaseEvaluate(EaseAt(i), 1.0f), 1.0f);
    EXPECT_EQ(EaseEvaluate(EaseAt(i), -0.5f), 0.0f);
    EXPECT_EQ(EaseEvaluate(EaseAt(i), 1.5f), 1.0f);
  }
}

struct Midpoint {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, KnownValues) {
  const float c1 = 1.70158f;
  const Midpoint cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
      {Ease::OutSine, 1.0f / 3.0f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      // Back with overshoot 1.70158: In(t) = (c1 + 1) t^3 - c1 t^2.
      {Ease::InBack, 0.5f, (c1 + 1) * 0.125f - c1 * 0.25f},
      {Ease::OutBack, 0.5f, 1.0f - (c1 + 1) * 0.125f + c1 * 0.25f},
  };
  for (const Midpoint& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, BackOvershootsBothWays) {
  EXPECT_LT(EaseEvaluate(Ease::InBack, 0.5f), 0.0f);
  EXPECT_NEAR(EaseEvaluate(Ease::InBack, 0.5f), -0.0876975f, 1e-5f);
  EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.5f), 1.0f);
  EXPECT_LT(EaseEvaluate(Ease::InOutBack, 0.1f), 0.0f);
  EXPECT_GT(EaseEvaluate(Ease::InOutBack, 0.9f), 1.0f);
  // The toolkit's ease-out-back curve is the same function: 1 + 2.70158 u^3 + 1.70158 u^2, u = x - 1.
  for (float x = 0.0f; x <= 1.0f; x += 0.05f) {
    float u = x - 1.0f;
    EXPECT_NEAR(EaseEvaluate(Ease::OutBack, x), 1.0f + 2.70158f * u * u * u + 1.70158f * u * u, 1e-5f) << x;
  }
}

// Out(t) = 1 - In(1 - t) for every family; InOut is continuous and passes 0.5 at the middle.
// A typo in any one formula breaks one of these.
TEST(EaseTest, FamiliesAreConsistent) {
  for (int first = static_cast<int>(Ease::InSine); first < kEaseCount; first += 3) {
    Ease in = EaseAt(first), out = EaseAt(first + 1), inOut = EaseAt(first + 2);
    SCOPED_TRACE(EaseName(in));
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
      EXPECT_NEAR(EaseEvaluate(out, t), 1.0f - EaseEvaluate(in, 1.0f - t), 1e-4f) << t;
      EXPECT_NEAR(EaseEvaluate(inOut, t), 1.0f - EaseEvaluate(inOut, 1.0f - t), 1e-4f) << t;
    }
    EXPECT_NEAR(EaseEvaluate(inOut, 0.5f), 0.5f, 1e-5f);
    if (in != Ease::InCirc) {  // InOutCirc stands vertical at the middle
      EXPECT_NEAR(EaseEvaluate(inOut, 0.4999f), EaseEvaluate(inOut, 0.5001f), 2e-3f);
    }
    // InOut is In squeezed into the first half (Elastic and Back change their period and overshoot).
    if (in != Ease::InElastic && in != Ease::InBack) {
      EXPECT_NEAR(EaseEvaluate(inOut, 0.2f), 0.5f * EaseEvaluate(in, 0.4f), 1e-4f);
    }
  }
}

TEST(EaseTest, ElasticSwingsPastTheEnd) {
  float highest = 0;
  for (float t = 0.0f; t <= 1.0f; t += 0.01f) highest = std::fmax(highest, EaseEvaluate(Ease::OutElastic, t));
  EXPECT_GT(highest, 1.3f);
  // Period 0.3, amplitude 1: the first swing crosses 1 at t = 0.075 and is near its top at 0.15.
  EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.075f), 1.0f, 1e-4f);
  EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.15f), 1.0f + std::exp2(-1.5f), 1e-4f);
}

TEST(EaseTest, NamesRoundTrip) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(EaseFromName(EaseName(EaseAt(i)), &parsed)) << EaseName(EaseAt(i));
    EXPECT_EQ(parsed, EaseAt(i));
  }
  EXPECT_STREQ(EaseName(Ease::OutQuad), "OutQuad");
  Ease untouched = Ease::InBack;
  EXPECT_FALSE(EaseFromName("outquad", &untouched));
  EXPECT_EQ(untouched, Ease::InBack);
}

}  // namespace
}  // namespace platform
