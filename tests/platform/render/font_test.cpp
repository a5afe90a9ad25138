#include "platform/render/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "support/test_world.h"

namespace {

using platform::Font;

TEST(Font, DefaultFacesHaveMetricsWithoutAWindow) {
  auto font = Font::Default();
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->path().string().find("DejaVuSans.ttf"), std::string::npos);
  EXPECT_EQ(Font::Default(), font);
  const float line = font->LineHeight(20), ascent = font->Ascent(20);
  EXPECT_GT(line, 20.0f);
  EXPECT_GT(ascent, 10.0f);
  EXPECT_LT(ascent, line);
  EXPECT_GT(font->Advance(U'W', 20), font->Advance(U'i', 20));
  EXPECT_GT(font->Advance(U'é', 20), 0.0f);
  EXPECT_NE(font->Handle(20), nullptr);
  EXPECT_EQ(font->Handle(20), font->Handle(20));
}

TEST(Font, MeasureGrowsWithTextAndSize) {
  auto font = Font::Default();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Measure("", 20), 0.0f);
  const float hi = font->Measure("Hi", 20), hello = font->Measure("Hello", 20);
  EXPECT_GT(hello, hi);
  EXPECT_NEAR(font->Measure("Hello", 40), 2 * hello, 0.1f * hello);
  // UTF-8: two-byte letters measure as one glyph each.
  EXPECT_NEAR(font->Measure("ééé", 20), 3 * font->Advance(U'é', 20), 2.0f);
  // Fractional sizes are measured with the face they are drawn with.
  EXPECT_EQ(font->Measure("Hello", 20.3f), hello);
  auto bold = Font::DefaultBold();
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(bold, font);
  EXPECT_GT(bold->Measure("Hello", 20), hello);
}

// Sizes past the faces drawn (up to 2048 px) use the largest; sizes with no int value (past the
// int range, infinite, NaN) must not be converted to one (a sanitizer build stops on that).
TEST(Font, SizesOutsideTheDrawnRangeUseTheNearestFace) {
  auto font = Font::Default();
  ASSERT_NE(font, nullptr);
  const float largest = font->Measure("Hi", 2048);
  for (float huge : {3e9f, 3e38f, std::numeric_limits<float>::infinity()})
    EXPECT_EQ(font->Measure("Hi", huge), largest) << huge;
  const float smallest = font->Measure("Hi", 1);
  for (float tiny : {0.0f, -3e9f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_EQ(font->Measure("Hi", tiny), smallest) << tiny;
}

TEST(Font, UnreadableFilesAreErrorsNamingTheFile) {
  wktest::TempDir dir;
  wktest::LogCapture log;
  EXPECT_EQ(Font::Load(dir.path() / "missing.ttf"), nullptr);
  EXPECT_TRUE(log.AnyErrorContains((dir.path() / "missing.ttf").string()));
  std::ofstream(dir.path() / "text.ttf") << "this is not a font";
  EXPECT_EQ(Font::Load(dir.path() / "text.ttf"), nullptr);
  EXPECT_TRUE(log.AnyErrorContains((dir.path() / "text.ttf").string(), "not a readable TrueType font"));
}

}  // namespace
