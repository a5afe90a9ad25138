// Pixel tests of the SDL backend on the software renderer: no window, no display.
#include "platform/render/sdl_renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/render/font.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "render_test_util.h"
#include "support/test_world.h"

namespace {

using namespace platform;

constexpr int kSize = 200;

class SdlRendererTest : public wktest::WorldTest {
 protected:
  SdlRendererTest() : screen_(kSize, kSize) {
    renderer = SdlRenderer::CreateSoftware(kSize, kSize);
    Renderer::SetCurrent(renderer.get());
    camera = wktest::MakeCamera({0, 0, -10}, 1);  // 100 px per unit: a 1-unit sprite is 100 px
    camera->backgroundColor = Color::blue();
  }
  ~SdlRendererTest() override {
    for (int token : passes_) RenderPipeline::RemovePass(token);
    Renderer::SetCurrent(nullptr);
  }
  // A pass drawn on top of the world for this test only.
  void AddPass(RenderPipeline::Pass pass) { passes_.push_back(RenderPipeline::AddPass(1, std::move(pass))); }
  void SetUp() override { ASSERT_NE(renderer, nullptr); }

  SpriteRenderer* MakeSprite(const char* name, Vector3 at = {}) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(name);
    return r;
  }

  Image8 Frame() {
    RenderPipeline::RenderFrame();
    Image8 image;
    EXPECT_TRUE(Renderer::Current().ReadPixels(image));
    return image;
  }

  wktest::ScreenSize screen_;
  std::unique_ptr<SdlRenderer> renderer;
  Camera* camera = nullptr;
  std::vector<int> passes_;
};

void ExpectColor(const Image8& image, int x, int yFromTop, Color expected, float tol = 0.02f) {
  Color c = image.PixelAt(x, yFromTop);
  EXPECT_NEAR(c.r, expected.r, tol) << "at " << x << "," << yFromTop;
  EXPECT_NEAR(c.g, expected.g, tol) << "at " << x << "," << yFromTop;
  EXPECT_NEAR(c.b, expected.b, tol) << "at " << x << "," << yFromTop;
}

TEST_F(SdlRendererTest, RedSquareOnBlueAtItsWorldPosition) {
  ASSERT_NE(MakeSprite("demo/square", {0.5f, 0.5f, 0}), nullptr);  // covers x 100..200, y-up 100..200
  Image8 image = Frame();
  ASSERT_EQ(image.width, kSize);
  ASSERT_EQ(image.height, kSize);
  ExpectColor(image, 150, 50, Color::red());   // upper right: y is up in the world
  ExpectColor(image, 50, 150, Color::blue());  // lower left
  ExpectColor(image, 50, 50, Color::blue());
  ExpectColor(image, 150, 150, Color::blue());
  // The raster is reused while the drawn size stays in its bucket.
  const int rasters = renderer->rasterCount();
  Frame();
  EXPECT_EQ(renderer->rasterCount(), rasters);
}

TEST_F(SdlRendererTest, TintGreyscaleAndSolidColorMaterials) {
  SpriteRenderer* grey = MakeSprite("demo/square", {-0.5f, 0.5f, 0});
  grey->material = Material::Greyscale;
  SpriteRenderer* tinted = MakeSprite("demo/square", {0.5f, 0.5f, 0});
  tinted->color = Color(0.5f, 1, 1);
  // The coin is a disc: SolidColor fills its silhouette, its corners stay background.
  SpriteRenderer* solid = MakeSprite("demo/coin", {0, -0.5f, 0});
  solid->transform()->SetLocalScale({100.0f / 64.0f, 100.0f / 64.0f, 1});
  solid->material = Material::SolidColor;
  solid->color = Color::green();
  Image8 image = Frame();
  const float lum = (0.299f * 255 + 0.5f) / 255;  // red's luminance
  ExpectColor(image, 50, 50, Color(lum, lum, lum), 0.03f);
  ExpectColor(image, 150, 50, Color(0.5f, 0, 0), 0.03f);
  ExpectColor(image, 100, 150, Color::green());
  ExpectColor(image, 110, 130, Color::green());  // the coin's inner ring and bar are one colour now
  ExpectColor(image, 53, 103, Color::blue());    // outside the disc, inside its square
}

TEST_F(SdlRendererTest, RotatesCounterClockwiseAboutThePivot) {
  AddPass([](DrawList& l) {
    // A bar pointing right from (100, 100), turned 90° about its left end: it points up.
    l.AddQuad(nullptr, Material::Default, Rect(100, 95, 80, 10), Color::white(), 90, {0, 0.5f});
  });
  Image8 image = Frame();
  ExpectColor(image, 100, 50, Color::white());  // above the centre (y from the top 50 = y-up 150)
  ExpectColor(image, 150, 100, Color::blue());  // where the unturned bar would be
  ExpectColor(image, 100, 150, Color::blue());  // below: not clockwise
}

TEST_F(SdlRendererTest, TextRunDrawsInItsColourAboveTheBaseline) {
  auto font = Font::Default();
  ASSERT_NE(font, nullptr);
  AddPass([&](DrawList& l) { l.AddText(font.get(), 32, "Wardkeep", {10, 100}, Color::red()); });
  Image8 image = Frame();
  int reddish = 0, outside = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      Color c = image.PixelAt(x, y);
      bool text = c.r > 0.2f;
      if (!text) continue;
      if (c.r > 0.8f && c.b < 0.2f) ++reddish;
      // Glyphs sit between the ascent above the baseline (y-up 100) and the descent below it.
      if (y < 100 - 40 || y > 100 + 12 || x < 10) ++outside;
    }
  }
  EXPECT_GT(reddish, 100);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(renderer->textTextureCount(), 1u);
  Frame();
  EXPECT_EQ(renderer->textRenderCount(), 1);  // cached
}

TEST_F(SdlRendererTest, ClippedQuadDrawsOnlyInsideTheClip) {
  AddPass([](DrawList& l) {
    l.PushClip(Rect(0, 0, 100, 100));  // the lower-left quarter, y up
    l.AddQuad(nullptr, Material::Default, Rect(0, 0, 200, 200), Color::red());
    l.PushClip(Rect(150, 150, 10, 10));  // disjoint with the first: draws nothing
    l.AddQuad(nullptr, Material::Default, Rect(0, 0, 200, 200), Color::green());
    l.PopClip();
    l.PopClip();
  });
  Image8 image = Frame();
  ExpectColor(image, 50, 150, Color::red());
  ExpectColor(image, 99, 101, Color::red());
  ExpectColor(image, 150, 150, Color::blue());
  ExpectColor(image, 50, 50, Color::blue());
  ExpectColor(image, 155, 45, Color::blue());
}

TEST_F(SdlRendererTest, TrailTrianglesAreDrawn) {
  auto* go = GameObject::Create("Trail");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->startColor = trail->endColor = Color::white();
  trail->startWidth = trail->endWidth = 0.2f;
  trail->minVertexDistance = 0;
  trail->time = 10;
  for (int i = 0; i <= 8; ++i) {
    go->transform()->SetPosition({-0.8f + 0.2f * i, 0, 0});
    world.StepFrame();
  }
  Image8 image = Frame();
  ExpectColor(image, 100, 100, Color::white());
  ExpectColor(image, 30, 100, Color::white());
  ExpectColor(image, 100, 130, Color::blue());
}

TEST_F(SdlRendererTest, SavePngWritesTheFrame) {
  MakeSprite("demo/square", {0.5f, 0.5f, 0});
  Image8 image = Frame();
  wktest::TempDir dir;
  ASSERT_TRUE(SavePng(image, dir.File("frame.png")));
  std::ifstream in(dir.File("frame.png"), std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  auto back = Sprite::FromBytes("frame.png", std::move(bytes), false);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->size(), Vector2(kSize, kSize));
  EXPECT_FALSE(std::filesystem::exists(dir.File("frame.png.part")));

  wktest::LogCapture log;
  EXPECT_FALSE(SavePng(Image8{}, dir.File("empty.png")));
  EXPECT_TRUE(log.AnyErrorContains("empty.png"));
  EXPECT_FALSE(SavePng(image, dir.File("no/such/folder/frame.png")));
  EXPECT_TRUE(log.AnyErrorContains("no/such/folder/frame.png"));
}

}  // namespace
