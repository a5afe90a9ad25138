/*
 * Tests the triangles an Image builds for its fill modes, and the draw commands that images and
 * text leave in a frame's draw list. The fill tests call BuildGeometry() directly and measure area
 * and extent, so they check the covered shape and not how it is cut into triangles. The drawing
 * tests build a list through RenderPipeline and compare its commands in screen pixels. Properties
 * often change without a frame step before the next check, so geometry, text layout and draw lists
 * must reflect the current values when asked for.
 */
#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/draw_list.h"
#include "platform/render/render_pipeline.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui_test_support.h"

namespace {

using namespace platform;
using uitest::ExpectRect;

class ImageTest : public uitest::UiTest {
 protected:
  Image* MakeImage(Vector2 pos, Vector2 size, Transform* parent = nullptr) {
    return MakeRect("image", pos, size, parent)->gameObject()->AddComponent<Image>();
  }
  // Adds half the absolute cross product of each triangle, so winding does not matter, but
  // overlapping triangles count twice and would show as too large an area.
  static float Area(const Image::Geometry& g) {
    float a = 0;
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
      Vector2 p = g.vertices[g.indices[i]].position, q = g.vertices[g.indices[i + 1]].position,
              r = g.vertices[g.indices[i + 2]].position;
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
  }
  // Bounding box of the vertices as position and size. With no vertices the start values remain
  // and give a negative size, so test for empty geometry through its indices.
  static Rect Extent(const Image::Geometry& g) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const DrawVertex& v : g.vertices) {
      x0 = std::min(x0, v.position.x);
      y0 = std::min(y0, v.position.y);
      x1 = std::max(x1, v.position.x);
      y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  DrawList Frame() {
    DrawList list;
    RenderPipeline::BuildFrame(list);
    return list;
  }
};

TEST_F(ImageTest, RadialQuarterCoversOneQuadrant) {
  Image* img = MakeImage({0, 0}, {100, 100});
  // Vertices are relative to the pivot: with it in the middle the rect runs from -50 to 50, and a
  // quadrant is 50 x 50.
  img->rectTransform()->SetPivot({0.5f, 0.5f});
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Radial360;
  img->SetFillAmount(0.25f);
  img->fillOrigin = 0;  // bottom, clockwise: sweeps towards the left
  Image::Geometry g = img->BuildGeometry();
  ExpectRect(Extent(g), -50, -50, 50, 50);
  EXPECT_NEAR(Area(g), 2500, 0.5f);
  img->fillClockwise = false;  // towards the right instead
  ExpectRect(Extent(img->BuildGeometry()), 0, -50, 50, 50);
  img->fillOrigin = 2;  // top, counter-clockwise: towards the left
  ExpectRect(Extent(img->BuildGeometry()), -50, 0, 50, 50);
}

TEST_F(ImageTest, RadialAreaFollowsTheAmountAtEveryEighth) {
  Image* img = MakeImage({0, 0}, {200, 100});
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Radial360;
  for (int origin = 0; origin < 4; ++origin)
    for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}) {
      SCOPED_TRACE(::testing::Message() << "origin " << origin << " amount " << amount);
      img->fillOrigin = origin;
      img->SetFillAmount(amount);
      // Holds for a 200 x 100 rect because an eighth ends at a corner or an edge middle, not at a
      // true 45 degrees. From the bottom, the first eighth is the triangle of centre, edge middle
      // and corner: 100 * 50 / 2 = 2500 = 20000 * 0.125.
      EXPECT_NEAR(Area(img->BuildGeometry()), 20000 * amount, 1.0f);
    }
  img->SetFillAmount(0);
  EXPECT_TRUE(img->BuildGeometry().indices.empty());
  img->SetFillAmount(1.5f);  // clamped
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  EXPECT_NEAR(Area(img->BuildGeometry()), 20000, 1.0f);
}

TEST_F(ImageTest, HorizontalAndVerticalFillsCropFromTheOrigin) {
  Image* img = MakeImage({0, 0}, {100, 40});
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = 1;  // from the right
  img->SetFillAmount(0.3f);
  Image::Geometry g = img->BuildGeometry();
  // 30% of 100 taken from the right leaves x 70 to 100. The smallest u of 0.7 shows that the
  // texture is cropped with the shape, not squeezed into it.
  ExpectRect(Extent(g), 70, 0, 30, 40);
  float minU = 1;
  for (const DrawVertex& v : g.vertices) minU = std::min(minU, v.uv.x);
  EXPECT_NEAR(minU, 0.7f, 1e-5f);
  img->fillMethod = Image::FillMethod::Vertical;
  // From the bottom: 40 * 0.3 = 12 high.
  img->fillOrigin = 0;
  ExpectRect(Extent(img->BuildGeometry()), 0, 0, 100, 12);
}

TEST_F(ImageTest, UiPassDrawsInScreenPixelsWithGroupAlphaGreyscaleAndClipping) {
  Screen::SetSize(540, 960);  // canvas scale 0.5
  RectTransform* panel = MakeRect("panel", {100, 200}, {400, 400});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Image* back = panel->gameObject()->AddComponent<Image>();
  back->SetColor({1, 0, 0, 0.8f});
  back->greyscale = true;
  auto* scroll = panel->gameObject()->AddComponent<ScrollRect>();
  RectTransform* content = MakeRect("content", {0, 0}, {400, 1000}, panel);
  scroll->content = content;
  Image* inner = content->gameObject()->AddComponent<Image>();
  Image* filled = MakeImage({600, 0}, {100, 100});
  filled->type = Image::Type::Filled;
  filled->SetFillAmount(0.5f);
  world.StepFrame();
  DrawList list = Frame();
  std::vector<const DrawCommand*> ui;
  for (const DrawCommand& c : list.commands) ui.push_back(&c);
  ASSERT_GE(ui.size(), 3u);
  // Counted from the end, so commands drawn earlier do not matter. The order is the panel's image,
  // the content inside it, then the panel's later sibling.
  const DrawCommand& b = *ui[ui.size() - 3];
  const DrawCommand& i = *ui[ui.size() - 2];
  const DrawCommand& f = *ui[ui.size() - 1];
  EXPECT_EQ(b.kind, DrawCommand::Kind::Quad);
  // Canvas units times 0.5: (100, 200) becomes (50, 100), and 400 becomes 200.
  ExpectRect(b.rect, 50, 100, 200, 200);
  EXPECT_EQ(b.material, Material::Greyscale);
  // The colour's own 0.8 times the group's 0.5.
  EXPECT_NEAR(b.color.a, 0.4f, 1e-5f);
  // The ScrollRect clips its content, not the image on its own object.
  EXPECT_FALSE(b.clipped);
  EXPECT_EQ(i.kind, DrawCommand::Kind::Quad);
  EXPECT_TRUE(i.clipped);
  ExpectRect(i.clip, 50, 100, 200, 200);
  EXPECT_NEAR(i.color.a, 0.5f, 1e-5f);
  EXPECT_EQ(f.kind, DrawCommand::Kind::Triangles);
  EXPECT_FALSE(f.clipped);
  (void)inner;
  group->alpha = 0;  // a transparent branch draws nothing
  DrawList none = Frame();
  // The panel's image and its content go; the filled image is outside the group and stays.
  EXPECT_EQ(none.commands.size(), list.commands.size() - 2);
}

TEST_F(ImageTest, TextRunsAreDrawnAtTheirBaselines) {
  RectTransform* rt = MakeRect("label", {100, 100}, {600, 300});
  Text* t = rt->gameObject()->AddComponent<Text>();
  t->fontSize = 40;
  t->text = "Gold <color=#FFD700>120</color>\nsecond line";
  t->alignment = TextAnchor::UpperLeft;
  const TextLayout& l = t->layout();
  ASSERT_EQ(l.lines.size(), 2u);
  ASSERT_EQ(l.lines[0].runs.size(), 2u);
  DrawList list = Frame();
  std::vector<const DrawCommand*> texts;
  for (const DrawCommand& c : list.commands)
    if (c.kind == DrawCommand::Kind::Text) texts.push_back(&c);
  // The colour tag splits the first line into two runs, and the second line adds a third.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(list.TextOf(*texts[0]), "Gold ");
  EXPECT_EQ(list.TextOf(*texts[1]), "120");
  EXPECT_NEAR(texts[1]->color.g, 215 / 255.0f, 1e-3f);
  EXPECT_NEAR(texts[0]->rect.x, 100, 1e-3f);
  EXPECT_NEAR(texts[1]->rect.x, 100 + l.lines[0].runs[1].x, 1e-3f);
  // The rect's y is the baseline. The label's top is 100 + 300 = 400, and a line's top and ascent
  // are both measured down from there.
  EXPECT_NEAR(texts[0]->rect.y, 400 - l.lines[0].ascent, 1e-3f);
  EXPECT_NEAR(texts[2]->rect.y, 400 - l.lines[1].top - l.lines[1].ascent, 1e-3f);
  EXPECT_FLOAT_EQ(texts[0]->fontSize, 40);
}

TEST_F(ImageTest, TextWrapsToItsRectAndTruncates) {
  RectTransform* rt = MakeRect("label", {0, 0}, {10000, 100});
  Text* t = rt->gameObject()->AddComponent<Text>();
  t->fontSize = 30;
  t->text = "one two three four five six seven eight nine ten";
  EXPECT_EQ(t->layout().lines.size(), 1u);
  float full = t->preferredWidth();
  // The text is `full` wide on one line, so half of that needs at least two lines.
  rt->SetSizeDelta({full / 2, 100});
  size_t wrapped = t->layout().lines.size();
  EXPECT_GE(wrapped, 2u);
  for (const TextLine& line : t->layout().lines) EXPECT_LE(line.width, full / 2 + 1e-3f);
  t->wrapping = false;
  EXPECT_EQ(t->layout().lines.size(), 1u);
  t->wrapping = true;
  t->overflow = Text::Overflow::Truncate;
  // The height is worked out before the resize: 80 if the layout still has a line. Lines that
  // would end below it must be dropped.
  rt->SetSizeDelta({full / 4, t->layout().lines.empty() ? 0.0f : 80.0f});
  for (const TextLine& line : t->layout().lines) EXPECT_LE(line.top + line.height, 80.01f);
  EXPECT_FLOAT_EQ(t->preferredWidth(), full);  // unwrapped, whatever the rect
}

}  // namespace
