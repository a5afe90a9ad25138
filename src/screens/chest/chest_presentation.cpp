/*
 * Builds the object tree of a full-screen presentation on an inactive canvas and hands back
 * pointers to its parts in a ChestPresentation. The three effects are made last because they take
 * their part pointers from the struct as it stands at that moment. The caller then adds its
 * picture with AddModelPicture and drives the tap hint and the continue prompt through the helpers
 * at the end. Those helpers work on bare pointers, so GearMergeAnim uses the prompt pair without
 * having a ChestPresentation.
 */
#include "screens/chest/chest_presentation.h"

#include <string>

#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "screens/chest/chest_click_trigger.h"
#include "screens/chest/chest_feedback.h"
#include "screens/effects/auto_rotator.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr Color kDim{0.04f, 0.03f, 0.09f, 0.94f};
constexpr Color kPipOff{1, 1, 1, 0.22f};
constexpr Color kPipOn = palette::gold;
constexpr Color kHintColor = palette::gold;
constexpr Color kSparkleGold{1.0f, 0.86f, 0.36f, 1};
constexpr Color kSparkleWhite{1, 1, 1, 1};
constexpr int kSparkles = 14;

Image* Art(RectTransform* rt, const char* name, Color fallback, Color tint = Color::white()) {
  return AddArtImage(rt, std::string("presentations/") + name, fallback, tint);
}

// Hands the effect the part pointers held by `p` at the time of the call. A part assigned to `p`
// later does not reach an effect made earlier, so new parts belong above the first call. The
// zero-size rect is just an object for the component to sit on.
ChestFeedback* AddFeedback(const char* name, Transform* parent, ChestFeedback::Kind kind, float duration,
                           const ChestPresentation& p) {
  auto* f = AddChildRect(name, parent, {0, 0}, {0, 0})->gameObject()->AddComponent<ChestFeedback>();
  f->kind = kind;
  f->duration = duration;
  f->model = p.model;
  f->stage = p.stage;
  f->glow = p.glow;
  f->flash = p.flash;
  f->rays = p.rays;
  f->sparkles = p.sparkles;
  f->fadeGroup = p.group;
  return f;
}

}  // namespace

ChestPresentation BuildChestPresentation(const std::string& name, const std::string& titleText, Vector2 stageCentre,
                                         Vector2 modelSize, Vector2 openOffset, float openScale) {
  ChestPresentation p;
  p.canvas = Canvas::Create(name, kPresentationSortingOrder);
  p.root = p.canvas->gameObject();
  // Switched off before any component or child is added, so the tree is not active while half
  // built.
  p.root->SetActive(false);
  Transform* root = p.canvas->transform();
  p.group = p.root->AddComponent<CanvasGroup>();
  // Every press on the presentation, wherever it lands, bubbles up to the root.
  p.clickTrigger = p.root->AddComponent<ChestClickTrigger>();

  // The dim takes every touch so that nothing below the presentation reacts.
  AddImage(AddStretchedRect("Dim", root), Sprite::White(), kDim)->raycastTarget = true;

  p.rays = AddRect("Rays", root, stageCentre, {1700, 1700});
  Art(p.rays, "rays", Color{1, 0.85f, 0.4f, 0});
  p.rays->gameObject()->AddComponent<AutoRotator>()->rotationSpeed = 14;

  p.stage = AddRect("Stage", root, stageCentre, modelSize);
  p.glow = Art(AddChildRect("Glow", p.stage, {0, 0}, modelSize * 1.35f), "glow", Color{1, 0.9f, 0.5f, 0});
  // Forces full transparency whichever colour Art applied, its white tint or the yellow fallback;
  // the glow shows once something raises its alpha.
  p.glow->SetColor(Color{1, 1, 1, 0});
  p.model = AddChildRect("Model", p.stage, {0, 0}, modelSize);
  // Starts at a twentieth of its size, ready to be scaled up; z stays 1.
  p.model->SetLocalScale({0.05f, 0.05f, 1});
  for (int i = 0; i < kSparkles; ++i) {
    RectTransform* sp = AddChildRect("Sparkle", p.stage, {0, 0}, {76, 76});
    // Even sparkles are gold and odd ones white, seven of each with 14. The same colour serves as
    // fallback and tint, so the alternation holds with or without the art.
    Image* img = Art(sp, "sparkle", i % 2 ? kSparkleWhite : kSparkleGold, i % 2 ? kSparkleWhite : kSparkleGold);
    // Clears just the alpha and keeps the hue, so a later fade brings back the gold or the white.
    Color c = img->color();
    c.a = 0;
    img->SetColor(c);
    p.sparkles.push_back(sp);
  }

  p.content = AddStretchedRect("Content", root);

  RectTransform* ribbon = AddRect("TitleRibbon", root, {540, 290}, {900, 240});
  Art(ribbon, "ribbon", Color{0.22f, 0.42f, 0.78f, 1});
  p.title = AddText(AddChildRect("Title", ribbon, {0, 10}, {640, 130}), titleText, 80, Color::white(), true);

  RectTransform* hint = AddRect("TapHint", root, {540, 1500}, {700, 180});
  AddText(AddChildRect("Label", hint, {0, 30}, {700, 100}), "Tap to open!", 70, kHintColor, true);
  for (int i = 0; i < kTapsToOpen; ++i) {
    // Centres the row on the hint with 62 units between pips. With five taps the middle index is
    // 2, so x runs -124, -62, 0, 62, 124; another tap count stays centred too.
    const float x = (static_cast<float>(i) - (kTapsToOpen - 1) / 2.0f) * 62;
    p.tapPips.push_back(Art(AddChildRect("Pip", hint, {x, -55}, {40, 40}), "pip", kPipOff, kPipOff));
  }
  p.tapHint = hint->gameObject();
  DOScale(hint, 1.06f, 0.55f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

  RectTransform* flash = AddStretchedRect("Flash", root);
  p.flash = AddImage(flash, Sprite::White(), Color{1, 0.98f, 0.9f, 0});

  RectTransform* prompt = AddRect("TapToContinue", root, {540, 1770}, {800, 110});
  p.tapToContinueTxt = AddText(prompt, "Tap to continue", 58, Color::white(), true);
  p.tapToContinue = prompt->gameObject();
  // Puts the prompt in the state ShowTapToContinue expects: inactive, with text alpha 0.
  HideTapToContinue(p.tapToContinue, p.tapToContinueTxt);

  Transform* effects = AddChildRect("Feedbacks", root, {0, 0}, {0, 0});
  p.appearFeedback =
      AddFeedback("AppearFeedback", effects, ChestFeedback::Kind::Appear, ChestFeedback::kAppearDuration, p);
  p.clickFeedback = AddFeedback("ClickFeedback", effects, ChestFeedback::Kind::Click, ChestFeedback::kClickDuration, p);
  p.openFeedback = AddFeedback("OpenFeedback", effects, ChestFeedback::Kind::Open, ChestFeedback::kOpenDuration, p);
  // These two are set on the open effect alone; the other two have no use for where the stage
  // settles.
  p.openFeedback->openOffset = openOffset;
  p.openFeedback->openScale = openScale;
  return p;
}

// Also hands the picture to the open effect, which is why it comes after BuildChestPresentation
// has made that effect. `parts` may be const because the write goes through its pointer.
Image* AddModelPicture(const ChestPresentation& parts, const std::string& spriteName, Color fallback) {
  Image* picture = AddArtImage(parts.model, spriteName, fallback);
  picture->preserveAspect = true;
  if (parts.openFeedback) parts.openFeedback->modelImage = picture;
  return picture;
}

// Repaints the whole row from the count, so it does not depend on the previous call: 2 taps give
// gold pips 0 and 1 and dim pips 2 to 4. The hint is switched off at kTapsToOpen, but a lower
// count later does not switch it back on.
void ShowTapProgress(const std::vector<Image*>& pips, GameObject* hint, int taps) {
  for (size_t i = 0; i < pips.size(); ++i)
    if (pips[i]) pips[i]->SetColor(static_cast<int>(i) < taps ? kPipOn : kPipOff);
  if (hint && taps >= kTapsToOpen) hint->SetActive(false);
}

void HideTapToContinue(GameObject* prompt, Text* text) {
  if (text) text->SetColor(Color{1, 1, 1, 0});
  if (prompt) prompt->SetActive(false);
}

// Expects HideTapToContinue to have run before, since the fade starts from the text's current
// alpha and would be invisible on opaque text. The breathing waits 0.2 s, exactly the length of
// the fade, then swings between the normal scale and 1.06 without end.
void ShowTapToContinue(GameObject* prompt, Text* text) {
  if (prompt) prompt->SetActive(true);
  if (!text) return;
  DOFade(text, 1, 0.2f);
  DOScale(text->rectTransform(), 1.06f, 0.6f).SetDelay(0.2f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace wardkeep
