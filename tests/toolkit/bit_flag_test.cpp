/*
 * Pins down how the fixed-width bit flags number, print, compare and convert their bits. Bit 0 is
 * the lowest bit and comes first in text and in bool arrays, so a printed flag reads the opposite
 * way round from a binary literal. Narrow tests use BitFlag8 with hand-worked bytes, while a typed
 * suite repeats the rules on clamping and oversized arrays for the four widths. A log capture
 * shows which inputs are reported as errors.
 */
#include "toolkit/bit_flag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/debug.h"

#include "support/test_world.h"

namespace {

using namespace com::Velmo::Tools;

using ErrorLog = wktest::LogCapture;

TEST(BitFlag8Test, FirstAndLastBitPrintAndRead) {
  BitFlag8 flag;
  flag.SetBit(0);
  flag.SetBit(7);
  EXPECT_EQ(flag.ToString(), "(1, 0, 0, 0, 0, 0, 0, 1)");
  EXPECT_EQ(flag.GetByte(), 129);
  // Two flags compare by their whole value, unlike a flag and an int, which tests a single bit.
  EXPECT_EQ(flag, BitFlag8(129));

  BitFlag8 raw(129);
  EXPECT_TRUE(raw.CheckBit(0));
  EXPECT_TRUE(raw.CheckBit(7));
  for (int bit = 1; bit < 7; ++bit) EXPECT_FALSE(raw.CheckBit(bit)) << bit;
}

TEST(BitFlag8Test, SetAndResetReturnTheNewValue) {
  BitFlag8 flag(0b0000'0100);
  // Setting bit 1 of 0b100 gives 0b110, and clearing bit 2 then leaves 0b010; the returned value
  // is the flag after the change.
  EXPECT_EQ(flag.SetBit(1), 0b0000'0110);
  EXPECT_EQ(flag.ResetBit(2), 0b0000'0010);
  EXPECT_EQ(flag.ResetBit(5), 0b0000'0010);  // already clear
  EXPECT_EQ(flag.SetAllBits(), 255);
  EXPECT_EQ(flag.GetByte(), 255);
  EXPECT_EQ(flag.ResetAllBits(), 0);
}

TEST(BitFlag8Test, OperatorsCopyAndTestBits) {
  const BitFlag8 flag(0b0000'1001);
  BitFlag8 plus = flag + 2;
  BitFlag8 minus = flag - 3;
  EXPECT_EQ(plus.GetByte(), 0b0000'1101);
  EXPECT_EQ(minus.GetByte(), 0b0000'0001);
  EXPECT_EQ(flag.GetByte(), 0b0000'1001);  // the original is unchanged

  // Comparing with an int asks whether that bit is set, not whether the values match: 0b1001 holds
  // bits 0 and 3, so == 0 is true although the value is 9.
  EXPECT_TRUE(flag == 0);
  EXPECT_TRUE(flag == 3);
  EXPECT_FALSE(flag == 1);
  EXPECT_TRUE(flag != 1);
  EXPECT_FALSE(flag != 3);
}

TEST(BitFlag8Test, BoolArraysRoundTrip) {
  const std::array<bool, 3> three = {true, false, true};
  // A shorter array is accepted and fills from bit 0.
  EXPECT_EQ(BitFlag8(three).GetByte(), 0b101);

  const BitFlag8 flag(0b1010'0110);
  std::array<bool, 8> bits = flag.GetBitArray();
  EXPECT_EQ(bits, (std::array<bool, 8>{false, true, true, false, false, true, false, true}));
  EXPECT_EQ(BitFlag8(bits), flag);
  EXPECT_EQ(BitFlag8(std::vector<bool>{false, true}).GetByte(), 0b10);
}

template <class F>
class BitFlagWidthTest : public ::testing::Test {};
using AllWidths = ::testing::Types<BitFlag8, BitFlag16, BitFlag32, BitFlag64>;
TYPED_TEST_SUITE(BitFlagWidthTest, AllWidths);

TYPED_TEST(BitFlagWidthTest, BitNumbersClampToTheEnds) {
  constexpr int W = TypeParam::Width;
  TypeParam high;
  high.SetBit(W + 2);
  // W + 2 lies past the end, so the top bit, W - 1, is set instead; for 8 bits that is 128.
  EXPECT_EQ(high.GetLong(), uint64_t{1} << (W - 1));
  EXPECT_TRUE(high.CheckBit(1000));

  TypeParam low;
  low.SetBit(-5);
  EXPECT_EQ(low.GetLong(), 1u);
  EXPECT_TRUE(low == -1);
  EXPECT_EQ(low.ResetBit(-1), 0u);
}

TYPED_TEST(BitFlagWidthTest, WiderBoolArrayLogsAndLeavesAllClear) {
  constexpr int W = TypeParam::Width;
  {
    ErrorLog log;
    TypeParam exact(std::vector<bool>(W, true));
    // Shifting a 64-bit value by 64 is undefined in C++, so the full mask for that width is
    // written as ~0.
    EXPECT_EQ(exact.GetLong(), W == 64 ? ~uint64_t{0} : (uint64_t{1} << W) - 1);
    EXPECT_TRUE(log.Errors().empty());
  }
  ErrorLog log;
  TypeParam wide(std::vector<bool>(W + 1, true));
  EXPECT_EQ(wide.GetLong(), 0u);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Tried to initialize an " + std::to_string(W) + " bit BitFlag with a wider bool array");
}

TEST(BitFlagWideTest, ToStringGroupsBytesLowestFirst) {
  // The low byte 0x01 prints first and the high byte 0x80 second, lowest bit first inside both.
  BitFlag16 flag(0x8001);
  EXPECT_EQ(flag.ToString(), "{ (1, 0, 0, 0, 0, 0, 0, 0) (0, 0, 0, 0, 0, 0, 0, 1) }");
  EXPECT_EQ(flag.GetShort(), 0x8001);

  BitFlag32 word(0x00FF0002u);
  EXPECT_EQ(word.ToString(),
            "{ (0, 1, 0, 0, 0, 0, 0, 0) (0, 0, 0, 0, 0, 0, 0, 0) (1, 1, 1, 1, 1, 1, 1, 1) (0, 0, 0, 0, 0, 0, 0, 0) }");
  EXPECT_EQ(word.GetInt(), 0x00FF0002u);
}

TEST(BitFlagWideTest, TopBitOf64) {
  BitFlag64 flag;
  EXPECT_EQ(flag.SetBit(63), uint64_t{1} << 63);
  EXPECT_TRUE(flag == 63);
  EXPECT_FALSE(flag == 62);
  EXPECT_EQ(flag.GetBitArray()[63], true);
  const std::string text = flag.ToString();
  EXPECT_TRUE(text.starts_with("{ (0, 0, 0, 0, 0, 0, 0, 0) ")) << text;
  EXPECT_TRUE(text.ends_with(" (0, 0, 0, 0, 0, 0, 0, 1) }")) << text;
}

}  // namespace
