/*
 * Builds frames from small scenes and checks the resulting draw commands: their order, culling,
 * geometry, clipping and the hand-over to the renderer. The scene tests share a 1000 by 1000
 * screen and one camera, and mostly tell sprites apart by colour, since the commands do not carry
 * object names. RenderPipeline::BuildFrame turns the live scene into a DrawList, so a change to an
 * object shows up in the next list built. The last two tests fill a DrawList by hand and need no
 * scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/font.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "render_test_util.h"
#include "support/test_world.h"

namespace {

using namespace platform;

class WorldPassTest : public wktest::WorldTest {
 protected:
  // The screen size member is initialised before the constructor body runs, so it is already in
  // force when the camera is made.
  WorldPassTest() : screen_(1000, 1000) { camera = wktest::MakeCamera(); }  // 100 px per unit

  // The white sprite is one unit square, so at scale 1 it covers 100 by 100 pixels. The object
  // sits at the origin unless a position is given.
  SpriteRenderer* MakeSprite(const char* name, int order, Color color, Vector3 at = {}) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::White();
    r->sortingOrder = order;
    r->color = color;
    return r;
  }

  // Builds a new frame on each call and returns the colours in drawing order, first drawn first,
  // so a test can compare whole scenes in one line.
  std::vector<Color> DrawnColors() {
    DrawList list;
    RenderPipeline::BuildFrame(list);
    std::vector<Color> out;
    for (const DrawCommand& c : list.commands) out.push_back(c.color);
    return out;
  }

  wktest::ScreenSize screen_;
  Camera* camera;
};

TEST_F(WorldPassTest, SortsBySortingOrderThenCreationOrder) {
  const Color a{1, 0, 0}, b{0, 1, 0}, c{0, 0, 1}, d{1, 1, 0};
  SpriteRenderer* ra = MakeSprite("a", 2, a);
  MakeSprite("b", 0, b);
  MakeSprite("c", 0, c);
  MakeSprite("d", -1, d);
  EXPECT_EQ(DrawnColors(), (std::vector<Color>{d, b, c, a}));
  // The order is changed on a renderer that has already been drawn, so the sort must not rely on
  // the order found when it was created.
  ra->sortingOrder = -5;
  EXPECT_EQ(DrawnColors(), (std::vector<Color>{a, d, b, c}));
}

TEST_F(WorldPassTest, OnlyEnabledRenderersOfActiveObjectsDraw) {
  const Color a{1, 0, 0}, b{0, 1, 0}, c{0, 0, 1};
  SpriteRenderer* ra = MakeSprite("a", 0, a);
  SpriteRenderer* rb = MakeSprite("b", 0, b);
  SpriteRenderer* rc = MakeSprite("c", 0, c);
  ra->SetEnabled(false);
  rb->gameObject()->SetActive(false);
  EXPECT_EQ(DrawnColors(), (std::vector<Color>{c}));
  ra->SetEnabled(true);
  rb->gameObject()->SetActive(true);
  Destroy(rc->gameObject());
  // Destruction is deferred, so a frame has to run before the object is really gone.
  world.StepFrame();
  // Both were switched off and on again, yet a still comes before b: creation order decides, not
  // the order of enabling.
  EXPECT_EQ(DrawnColors(), (std::vector<Color>{a, b}));
  // A child of an inactive parent is not drawn either.
  rb->transform()->SetParent(ra->transform());
  // Only the parent is deactivated here; b itself stays active and its renderer enabled.
  ra->gameObject()->SetActive(false);
  EXPECT_TRUE(DrawnColors().empty());
}

TEST_F(WorldPassTest, NothingWithoutACameraAndOffscreenSpritesAreCulled) {
  MakeSprite("visible", 0, Color::red());
  // The camera shows 1000 / 100 = 10 units, which is 5 to either side of the centre, so x = 100 is
  // far outside.
  MakeSprite("far away", 0, Color::green(), {100, 0, 0});
  EXPECT_EQ(DrawnColors().size(), 1u);
  camera->SetEnabled(false);
  EXPECT_TRUE(DrawnColors().empty());
}

TEST_F(WorldPassTest, QuadFollowsPositionScaleRotationPivotAndFlip) {
  SpriteRenderer* r = MakeSprite("s", 0, Color::white(), {1, -2, 0});
  r->transform()->SetLocalScale({2, 0.5f, 1});
  r->transform()->SetEulerAngles({0, 0, 30});
  DrawList list;
  RenderPipeline::BuildFrame(list);
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawCommand& c = list.commands[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Quad);
  EXPECT_EQ(c.sprite, Sprite::White().get());
  // 1 unit at 100 px per unit, scaled 2 × 0.5, centred on (1, -2) → screen (600, 300).
  EXPECT_NEAR(c.rect.width, 200, 1e-3f);
  EXPECT_NEAR(c.rect.height, 50, 1e-3f);
  EXPECT_NEAR(c.rect.x, 500, 1e-3f);
  EXPECT_NEAR(c.rect.y, 275, 1e-3f);
  EXPECT_NEAR(c.rotation, 30, 1e-3f);
  EXPECT_FALSE(c.flipX);
  EXPECT_EQ(r->worldSize(), Vector2(2, 0.5f));

  // A negative scale mirrors like a flip, about the pivot; flipX on top of it cancels out.
  auto pivoted = Sprite::FromBytes(
      "pivoted", std::vector<std::byte>(Sprite::White()->bytes().begin(), Sprite::White()->bytes().end()), true);
  pivoted->pivot = {0, 0};
  r->sprite = pivoted;
  r->transform()->SetEulerAngles({0, 0, 0});
  r->transform()->SetLocalScale({-1, 1, 1});
  RenderPipeline::BuildFrame(list);
  // The list still held the command of the previous frame, so a count of one shows that BuildFrame
  // starts afresh instead of appending.
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_TRUE(list.commands[0].flipX);
  EXPECT_NEAR(list.commands[0].rect.x, 500, 1e-3f);  // extends left of the pivot at x = 600
  // Mirroring moves the pivot to the opposite side, so x goes from 0 to 1 while y stays 0.
  EXPECT_EQ(list.commands[0].pivot, Vector2(1, 0));
  r->flipX = true;
  RenderPipeline::BuildFrame(list);
  EXPECT_FALSE(list.commands[0].flipX);
  EXPECT_NEAR(list.commands[0].rect.x, 600, 1e-3f);
  // Bounds are in world units: with the two flips cancelled the sprite reaches from its pivot at x
  // = 1 to x = 2.
  Rect b = r->bounds();
  EXPECT_NEAR(b.x, 1, 1e-5f);
  EXPECT_NEAR(b.width, 1, 1e-5f);
}

TEST_F(WorldPassTest, MovingTheCameraMovesTheDrawing) {
  MakeSprite("s", 0, Color::white(), {0, 0, 0});
  camera->transform()->SetPosition({1, 1, -10});
  DrawList list;
  RenderPipeline::BuildFrame(list);
  ASSERT_EQ(list.commands.size(), 1u);
  // With the camera at (1, 1) the world origin lies one unit left of and below the centre: 500 -
  // 100 = 400 on both axes.
  EXPECT_EQ(list.commands[0].rect.center(), Vector2(400, 400));
}

TEST_F(WorldPassTest, SubViewportClipsTheWorld) {
  MakeSprite("s", 0, Color::white());
  // The camera rectangle is given in fractions of the screen, so half the width becomes a clip of
  // 500 pixels.
  camera->rect = {0, 0, 0.5f, 1};
  DrawList list;
  RenderPipeline::BuildFrame(list);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_TRUE(list.commands[0].clipped);
  EXPECT_EQ(list.commands[0].clip, Rect(0, 0, 500, 1000));
}

TEST_F(WorldPassTest, PassesRunInOrderAndMayBeRemoved) {
  MakeSprite("s", 0, Color::red());
  std::vector<int> calls;
  // Passes run from the lowest order number to the highest. The callbacks hold references to local
  // variables, so they must be removed before this test returns.
  int late = RenderPipeline::AddPass(100, [&](DrawList& l) {
    calls.push_back(100);
    l.AddQuad(nullptr, Material::Default, Rect(0, 0, 1, 1), Color::blue());
  });
  int early = RenderPipeline::AddPass(-10, [&](DrawList&) { calls.push_back(-10); });
  // Captured by reference, because the id is known only once AddPass has returned; the callback
  // reads it later, when the frame is built.
  int self = 0;
  self = RenderPipeline::AddPass(50, [&](DrawList&) {
    calls.push_back(50);
    RenderPipeline::RemovePass(self);  // removing itself mid-frame leaves the rest running
  });
  // The red sprite comes before the blue quad, so the world is drawn ahead of a pass of order 100.
  EXPECT_EQ(DrawnColors(), (std::vector<Color>{Color::red(), Color::blue()}));
  EXPECT_EQ(calls, (std::vector<int>{-10, 50, 100}));
  calls.clear();
  RenderPipeline::RemovePass(late);
  RenderPipeline::RemovePass(early);
  EXPECT_EQ(DrawnColors(), (std::vector<Color>{Color::red()}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(WorldPassTest, RenderFrameHandsTheListToTheNullRendererWithTheBackground) {
  MakeSprite("s", 0, Color::red());
  MakeSprite("t", 0, Color::red());
  camera->backgroundColor = Color(0.1f, 0.2f, 0.3f);
  auto* null = dynamic_cast<NullRenderer*>(&Renderer::Current());
  // The cast gives null when another renderer is current, and the checks below would then
  // dereference it.
  ASSERT_NE(null, nullptr);
  RenderPipeline::RenderFrame();
  // Two sprites of the same look remain two commands; they are not merged on the way to the
  // renderer.
  EXPECT_EQ(null->lastCommandCount(), 2);
  EXPECT_EQ(null->lastClearColor(), Color(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(RenderPipeline::lastFrame().commands.size(), 2u);
  Image8 image;
  EXPECT_FALSE(null->ReadPixels(image));
}

TEST(DrawList, NestedClipsIntersectAndPopRestores) {
  DrawList list;
  list.AddQuad(nullptr, Material::Default, Rect(0, 0, 10, 10), Color::white());
  list.PushClip(Rect(0, 0, 100, 100));
  // Overlaps the outer clip from x = 50 to 100 and from y = 80 to 100, which leaves a rectangle 50
  // wide and 20 high.
  list.PushClip(Rect(50, 80, 100, 100));
  // Adds no command, so the next quad is command 1.
  list.AddText(nullptr, 10, "ignored without a font", {0, 0}, Color::white());
  list.AddQuad(nullptr, Material::Default, Rect(0, 0, 10, 10), Color::white());
  list.PushClip(Rect(200, 200, 10, 10));  // disjoint: an empty clip
  // The quad is recorded although nothing of it can show: the list keeps commands under an empty
  // clip, and the renderer must cope with a zero area.
  list.AddQuad(nullptr, Material::Default, Rect(0, 0, 10, 10), Color::white());
  list.PopClip();
  list.PopClip();
  list.AddQuad(nullptr, Material::Default, Rect(0, 0, 10, 10), Color::white());
  list.PopClip();
  list.AddQuad(nullptr, Material::Default, Rect(0, 0, 10, 10), Color::white());
  ASSERT_EQ(list.commands.size(), 5u);
  EXPECT_FALSE(list.commands[0].clipped);
  EXPECT_EQ(list.commands[1].clip, Rect(50, 80, 50, 20));
  EXPECT_TRUE(list.commands[2].clipped);
  EXPECT_EQ(list.commands[2].clip.width * list.commands[2].clip.height, 0.0f);
  EXPECT_EQ(list.commands[3].clip, Rect(0, 0, 100, 100));
  EXPECT_FALSE(list.commands[4].clipped);
  list.Clear();
  EXPECT_TRUE(list.commands.empty());
  list.AddQuad(nullptr, Material::Default, Rect(0, 0, 10, 10), Color::white());
  EXPECT_FALSE(list.commands[0].clipped);
}

TEST(DrawList, TrianglesAndTextKeepTheirData) {
  DrawList list;
  DrawVertex v[3] = {{{0, 0}, {0, 0}, Color::red()}, {{1, 0}, {1, 0}, Color::red()}, {{0, 1}, {0, 1}, Color::red()}};
  int idx[3] = {0, 1, 2};
  list.AddTriangles(nullptr, Material::Default, v, 3, idx, 3);
  // The same arrays again: their data is appended, so this command starts at vertex 3 and index 3,
  // while its indices keep their values 0, 1 and 2.
  list.AddTriangles(nullptr, Material::Default, v, 3, idx, 3);
  auto font = Font::Default();
  list.AddText(font.get(), 12, "gold: 5", {3, 4}, Color::white());
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_EQ(list.commands[1].firstVertex, 3u);
  EXPECT_EQ(list.commands[1].firstIndex, 3u);
  EXPECT_EQ(list.indices[4], 1);  // relative to the command's first vertex
  // The text is looked up through the list that holds it, so a text command has to be read
  // together with its own list.
  EXPECT_EQ(list.TextOf(list.commands[2]), "gold: 5");
  EXPECT_EQ(list.commands[2].rect.x, 3);
}

}  // namespace
