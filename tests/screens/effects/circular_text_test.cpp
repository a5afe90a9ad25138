#include "screens/effects/circular_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace {

using platform::TextGlyph;
using platform::Vector3;

TextGlyph Glyph(float midX, float baseline, float halfWidth = 6, float below = 4, float above = 20) {
  TextGlyph g;
  g.vertices[0] = {midX - halfWidth, baseline - below, 0};
  g.vertices[1] = {midX - halfWidth, baseline + above, 0};
  g.vertices[2] = {midX + halfWidth, baseline + above, 0};
  g.vertices[3] = {midX + halfWidth, baseline - below, 0};
  g.baseline = baseline;
  g.descent = below;
  return g;
}

// A character whose middle lies an arc length x along the text sits at angle x / r from the top of
// the circle of radius r = radius + baseline, standing upright away from the centre; its shape is kept.
TEST(CircularTextBend, CharactersSitOnTheCircleAtTheirArcLengthFacingOut) {
  const float pi = platform::Mathf::PI;
  struct Case {
    float x, baseline;
  };
  const float radius = 100;
  for (const Case& c :
       {Case{0, 0}, Case{pi * 50, 0}, Case{-pi * 50, 0}, Case{pi * 100, 0}, Case{30, -20}, Case{-75, 40}}) {
    TextGlyph g = Glyph(c.x, c.baseline);
    CircularText::Bend(g, radius);
    const float r = radius + c.baseline;
    const float a = c.x / r;
    const Vector3 out{std::sin(a), std::cos(a), 0};     // away from the centre
    const Vector3 along{std::cos(a), -std::sin(a), 0};  // the text's direction, clockwise
    // The bent box, corner by corner: along × (x offset) + out × (height offset) from the point.
    const Vector3 point = out * r;
    const float dx[4] = {-6, -6, 6, 6}, dy[4] = {-4, 20, 20, -4};
    for (int i = 0; i < 4; ++i) {
      const Vector3 expected = point + along * dx[i] + out * dy[i];
      EXPECT_NEAR(g.vertices[i].x, expected.x, 1e-3f) << "x " << c.x << " corner " << i;
      EXPECT_NEAR(g.vertices[i].y, expected.y, 1e-3f) << "x " << c.x << " corner " << i;
      EXPECT_EQ(g.vertices[i].z, 0);
    }
  }
}

TEST(CircularTextBend, NoRadiusLeavesTheCharacterAlone) {
  TextGlyph g = Glyph(12, -10);
  const TextGlyph before = g;
  CircularText::Bend(g, 10);  // r = 10 + (−10) = 0
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.vertices[i], before.vertices[i]);
}

class CircularTextTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    platform::GameObject* go = platform::GameObject::CreateWith<platform::RectTransform>("Title");
    auto* rt = static_cast<platform::RectTransform*>(go->transform());
    rt->SetSizeDelta({600, 120});
    rt->SetAnchoredPosition({0, 0});
    text = go->AddComponent<platform::Text>();
    text->text = "ABC";
    text->fontSize = 40;
    text->alignment = platform::TextAnchor::MiddleCenter;
  }
  std::vector<platform::DrawCommand> Draw() {
    platform::DrawList list;
    platform::UIDrawContext ctx{&list, 1};
    text->Draw(ctx);
    return list.commands;
  }
  platform::Text* text = nullptr;
};

// While enabled the text is drawn one turned character at a time, leaning away from the middle;
// disabled, it is one straight run again.
TEST_F(CircularTextTest, DrawsTurnedCharactersWhileEnabledOnly) {
  const auto straight = Draw();
  if (straight.empty()) GTEST_SKIP() << "no font to draw with";
  ASSERT_EQ(straight.size(), 1u);

  auto* bend = text->gameObject()->AddComponent<CircularText>();
  bend->m_radius = 150;
  const auto bent = Draw();
  ASSERT_EQ(bent.size(), 3u);
  EXPECT_GT(bent[0].rotation, 1);  // left of the top: turned counter-clockwise
  EXPECT_NEAR(bent[1].rotation, 0, 2);
  EXPECT_LT(bent[2].rotation, -1);
  EXPECT_NEAR(bent[0].rotation, -bent[2].rotation, 2);
  // Placed by the baseline's left end: A's lies farther round the circle than B's, and B's and C's
  // sit at mirrored places either side of the top.
  EXPECT_LT(bent[0].rect.x, bent[1].rect.x);
  EXPECT_LT(bent[1].rect.x, bent[2].rect.x);
  EXPECT_LT(bent[0].rect.y, bent[1].rect.y - 1);
  EXPECT_NEAR(bent[1].rect.y, bent[2].rect.y, 1);

  bend->SetEnabled(false);
  const auto again = Draw();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].rotation, 0);
}

}  // namespace
