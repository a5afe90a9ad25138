/*
 * Runs the UI tween helpers on live components and reads the values back once the world has been
 * stepped past their duration. The tests hang their rects on the fixture's canvas, start tweens
 * and then step, since the checks look at the state after the steps. The last test leaves tweens
 * aside: it registers a sprite, lays out text that names it and counts the quads drawn for it.
 */
#include "platform/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_sprite_sheet.h"
#include "ui_test_support.h"

namespace {

using namespace platform;

using UiTweensTest = uitest::UiTest;

TEST_F(UiTweensTest, FadeColourAndFillReachTheirEnds) {
  Image* img = MakeRect("img", {0, 0}, {10, 10})->gameObject()->AddComponent<Image>();
  Text* txt = MakeRect("txt", {0, 0}, {10, 10})->gameObject()->AddComponent<Text>();
  auto* group = MakeRect("grp", {0, 0}, {10, 10})->gameObject()->AddComponent<CanvasGroup>();
  img->SetFillAmount(0);
  // Fade and fill run on the same image together, so neither may cancel the other. The step of 0.3
  // s outlasts the 0.2 s of each tween.
  DOFade(img, 0.25f, 0.2f);
  DOFade(txt, 0, 0.2f);
  DOFade(group, 0.5f, 0.2f);
  DOFillAmount(img, 0.75f, 0.2f);
  world.Step(0.3);
  EXPECT_FLOAT_EQ(img->color().a, 0.25f);
  EXPECT_FLOAT_EQ(img->color().r, 1);  // only the alpha moves
  EXPECT_FLOAT_EQ(txt->color().a, 0);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.75f);
  DOColor(txt, {0, 1, 0, 1}, 0.2f);
  world.Step(0.3);
  EXPECT_EQ(txt->color(), Color(0, 1, 0, 1));
}

TEST_F(UiTweensTest, KilledWithTheirObject) {
  Image* img = MakeRect("img", {0, 0}, {10, 10})->gameObject()->AddComponent<Image>();
  DOFade(img, 0, 1.0f);
  world.Step(0.1);
  EXPECT_EQ(DOKill(img->gameObject()), 1);
  // Read after the kill: a tween that survived would keep lowering the alpha during the next half
  // second.
  float a = img->color().a;
  world.Step(0.5);
  EXPECT_FLOAT_EQ(img->color().a, a);
  DOFillAmount(img, 0, 1.0f);
  Destroy(img->gameObject());
  world.Step(0.5);  // the tween dies silently with the image
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

std::shared_ptr<Sprite> Icon(const char* name, int w, int h) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                    std::to_string(h) + "\"><rect width=\"10\" height=\"10\"/></svg>";
  std::vector<std::byte> bytes;
  for (char c : svg) bytes.push_back(static_cast<std::byte>(c));
  return Sprite::FromBytes(name, bytes, true);
}

TEST_F(UiTweensTest, InlineSpritesAreDrawnFromTheSheetAndAMissingOneIsReportedOnce) {
  auto coin = Icon("coin", 64, 32);
  ASSERT_TRUE(coin);
  TextSpriteSheet::Register(4, coin);
  Text* txt = MakeRect("price", {0, 0}, {800, 100})->gameObject()->AddComponent<Text>();
  txt->fontSize = 40;
  txt->text = "50 <sprite=4> <sprite=98765>";
  wktest::LogCapture log;
  const TextLayout& l = txt->layout();
  ASSERT_EQ(l.lines.size(), 1u);
  ASSERT_EQ(l.lines[0].runs.size(), 4u);
  EXPECT_FLOAT_EQ(l.lines[0].runs[1].width, 80);  // twice as wide as high, at size 40
  DrawList list;
  // Two frames go into one list: a single coin quad afterwards shows that a build does not pile up
  // on the last one, and a single error that the unknown sprite is not reported per frame.
  RenderPipeline::BuildFrame(list);
  RenderPipeline::BuildFrame(list);
  int icons = 0;
  for (const DrawCommand& c : list.commands) icons += c.kind == DrawCommand::Kind::Quad && c.sprite == coin.get();
  EXPECT_EQ(icons, 1);
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.AnyErrorContains("98765"));
  // The registration is made through a static call, so without this the coin would stay registered
  // under 4 for later tests.
  TextSpriteSheet::Clear();
}

}  // namespace
