/*
 * Drives the static haptics interface and reads back the requests it records. A request passes the
 * enabled switch, then the duration check and shape clamping for constant pulses, and lands in a
 * bounded list beside a running total. The fixture resets this shared state around each test, so
 * the expected counts can start from zero.
 */
#include "platform/audio/haptics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_world.h"

namespace {

using platform::HapticPreset;
using platform::HapticRequest;
using platform::Haptics;

// The switch and the record are process-wide: every test starts enabled and empty and leaves
// them so.
class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Haptics::SetEnabled(true);
    // Clearing resets the running total as well as the list, which the exact total in the
    // bounded-record test depends on.
    Haptics::ClearRequests();
  }
  // Runs even after a failed assertion, so a test that stops while haptics are off can't disable
  // them for the next one.
  void TearDown() override { SetUp(); }
};

TEST_F(HapticsTest, RecordsPresetsAndConstantPulsesInOrder) {
  Haptics::PlayPreset(HapticPreset::Success);
  Haptics::PlayConstant(1, 0, 0.8f);
  Haptics::PlayPreset(HapticPreset::LightImpact);
  const auto& r = Haptics::Requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, HapticRequest::Kind::Preset);
  EXPECT_EQ(r[0].preset, HapticPreset::Success);
  EXPECT_EQ(r[1].kind, HapticRequest::Kind::Constant);
  EXPECT_FLOAT_EQ(r[1].intensity, 1);
  EXPECT_FLOAT_EQ(r[1].sharpness, 0);
  EXPECT_FLOAT_EQ(r[1].duration, 0.8f);
  EXPECT_EQ(r[2].preset, HapticPreset::LightImpact);
  Haptics::ClearRequests();
  EXPECT_TRUE(Haptics::Requests().empty());
  EXPECT_EQ(Haptics::TotalRequests(), 0u);
}

TEST_F(HapticsTest, SwitchedOffNothingIsRecorded) {
  EXPECT_TRUE(Haptics::enabled());
  Haptics::SetEnabled(false);
  EXPECT_FALSE(Haptics::enabled());
  Haptics::PlayPreset(HapticPreset::Selection);
  Haptics::PlayConstant(1, 1, 1);
  EXPECT_TRUE(Haptics::Requests().empty());
  Haptics::SetEnabled(true);
  Haptics::PlayPreset(HapticPreset::Selection);
  EXPECT_EQ(Haptics::Requests().size(), 1u);
}

TEST_F(HapticsTest, ConstantPulseClampsItsShapeAndRejectsBadDurations) {
  Haptics::PlayConstant(2, -1, 0.1f);
  // A NaN intensity is stored as 0, so the request is kept rather than rejected.
  Haptics::PlayConstant(NAN, 0.5f, 0.1f);
  ASSERT_EQ(Haptics::Requests().size(), 2u);
  EXPECT_FLOAT_EQ(Haptics::Requests()[0].intensity, 1);
  EXPECT_FLOAT_EQ(Haptics::Requests()[0].sharpness, 0);
  EXPECT_FLOAT_EQ(Haptics::Requests()[1].intensity, 0);
  for (float duration : {0.0f, -1.0f, NAN, INFINITY}) {
    // A new capture for each duration makes the expected count one error per call.
    wktest::LogCapture log;
    Haptics::PlayConstant(1, 0, duration);
    EXPECT_EQ(log.Count(platform::LogType::Error), 1u) << duration;
  }
  EXPECT_EQ(Haptics::Requests().size(), 2u);
}

TEST_F(HapticsTest, RecordStaysBoundedAndKeepsTheNewest) {
  for (std::size_t i = 0; i < Haptics::kMaxRequests + 10; ++i) Haptics::PlayPreset(HapticPreset::Warning);
  Haptics::PlayPreset(HapticPreset::Failure);
  EXPECT_LE(Haptics::Requests().size(), Haptics::kMaxRequests);
  // The loop makes kMaxRequests + 10 calls and the Failure preset one more; dropped entries still
  // count.
  EXPECT_EQ(Haptics::TotalRequests(), Haptics::kMaxRequests + 11);
  EXPECT_EQ(Haptics::Requests().back().preset, HapticPreset::Failure);
}

}  // namespace
