/*
 * Gives the tutorials their shared screen tools: a dim with holes cut around highlighted targets,
 * an invisible button that passes presses on to a real one, step texts, a pulsing pointer and
 * named pauses. The dim is rebuilt from the holes' current rectangles in each late update, so it
 * follows rings that move. A step places the ring and pointer first and shows its text after,
 * because the text's height depends on them. Pauses held here are remembered and given back when
 * the tutorial is destroyed.
 */
#include "tutorials/guided_tutorial.h"

#include <algorithm>

#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/routines/routine.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/ui_build.h"
#include "toolkit/time_manager.h"

using platform::Color;
using platform::Rect;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

namespace {

// A target's world rectangle (screen pixels): min corner and max corner.
void WorldBounds(const RectTransform* rt, Vector2& lo, Vector2& hi) {
  // Taking the extremes of all four corners gives an upright box even when the target is rotated
  // or mirrored.
  Vector3 c[4];
  rt->GetWorldCorners(c);
  lo = {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y})};
  hi = {std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
}

// A hole in the dim's own units, measured from its bottom-left corner, with x0 < x1 and y0 < y1
// once stored.
struct Box {
  float x0, y0, x1, y1;
};

}  // namespace

// ---- TutorialDim ----

void TutorialDim::SetColor(Color value) {
  // Laid out at once, so a new alpha shows without waiting for the next LateUpdate.
  color_ = value;
  Layout();
}

// The pieces are a pool that grows on demand and is reused by later layouts. Anchors and pivot sit
// at the bottom-left, so a piece's anchored position is directly the x0, y0 that Layout computes.
platform::Image* TutorialDim::Piece(size_t index) {
  while (pieces.size() <= index) {
    RectTransform* rt = wardkeep::AddChildRect("DimPiece", transform(), {0, 0}, {0, 0});
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    pieces.push_back(wardkeep::AddImage(rt, nullptr, color_));
  }
  return pieces[index];
}

void TutorialDim::LateUpdate() { Layout(); }

void TutorialDim::Layout() {
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (!self) return;
  if (color_.a <= 0) {
    // A clear dim draws nothing (it still takes the presses).
    for (platform::Image* image : pieces) image->gameObject()->SetActive(false);
    for (platform::Image* image : holeImages) image->gameObject()->SetActive(false);
    return;
  }
  const Rect area = self->rect();
  const float width = area.width, height = area.height;
  // Holes in this rect's own units, from its bottom-left corner.
  std::vector<Box> boxes;
  for (size_t h = 0; h < holes.size(); ++h) {
    RectTransform* ring = holes[h];
    // Holes and hole images pair up by index; a hole without an image stays a plain rectangular
    // opening.
    platform::Image* cut = h < holeImages.size() ? holeImages[h] : nullptr;
    const bool shown = ring && ring->gameObject()->activeInHierarchy();
    if (cut) cut->gameObject()->SetActive(shown);
    if (!shown) continue;
    Vector2 lo, hi;
    WorldBounds(ring, lo, hi);
    const Vector3 a = transform()->InverseTransformPoint({lo.x, lo.y, 0});
    const Vector3 b = transform()->InverseTransformPoint({hi.x, hi.y, 0});
    // Subtracting the rect's corner moves the origin from the pivot to the bottom-left: with a
    // centred pivot and width 1000, area.x is -500, so a local x of -100 becomes 400. Clamping
    // keeps only the part inside the dim, and a hole wholly outside collapses to no size and is
    // skipped below.
    Box box{std::clamp(a.x - area.x, 0.0f, width), std::clamp(a.y - area.y, 0.0f, height),
            std::clamp(b.x - area.x, 0.0f, width), std::clamp(b.y - area.y, 0.0f, height)};
    if (box.x1 <= box.x0 || box.y1 <= box.y0) continue;
    boxes.push_back(box);
    if (cut) {
      auto* rt = static_cast<RectTransform*>(cut->transform());
      rt->SetAnchoredPosition({box.x0, box.y0});
      rt->SetSizeDelta({box.x1 - box.x0, box.y1 - box.y0});
      cut->SetColor(color_);
    }
  }
  // The rest of the screen in rectangles: bands between the holes' edges, each cut where holes cross it.
  std::vector<float> edges = {0, height};
  // With height 1000 and one hole from y 200 to 300, the edges are 0, 200, 300 and 1000, which
  // makes three bands. Only the middle one is split, so four pieces surround the hole.
  for (const Box& b : boxes) edges.insert(edges.end(), {b.y0, b.y1});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  size_t used = 0;
  auto emit = [&](float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    platform::Image* piece = Piece(used++);
    auto* rt = static_cast<RectTransform*>(piece->transform());
    rt->SetAnchoredPosition({x0, y0});
    rt->SetSizeDelta({x1 - x0, y1 - y0});
    piece->SetColor(color_);
    piece->gameObject()->SetActive(true);
  };
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    // No hole edge lies inside a band, so testing its middle decides for the band's full height.
    const float y0 = edges[e], y1 = edges[e + 1], mid = (y0 + y1) / 2;
    std::vector<std::pair<float, float>> covered;
    for (const Box& b : boxes)
      if (b.y0 <= mid && mid <= b.y1) covered.emplace_back(b.x0, b.x1);
    std::sort(covered.begin(), covered.end());
    float x = 0;
    for (auto [c0, c1] : covered) {
      emit(x, y0, c0, y1);
      // The maximum matters when holes overlap: after spans 100-500 and 200-300, x must stay at
      // 500, or the dim would cover part of the first hole.
      x = std::max(x, c1);
    }
    emit(x, y0, width, y1);
  }
  // Pieces left over from a layout that needed more are hidden, not destroyed.
  for (size_t i = used; i < pieces.size(); ++i) pieces[i]->gameObject()->SetActive(false);
}

// ---- GuidedTutorial ----

bool GuidedTutorial::SceneIs(const char* name) { return platform::SceneManager::GetActiveScene().name() == name; }

// Typewriters are stopped before their texts are hidden, so none goes on working on a text that a
// later step shows again.
void GuidedTutorial::HideTexts() {
  for (platform::RoutineHandle& typewriter : typewriters_) StopRoutine(typewriter);
  typewriters_.clear();
  for (platform::GameObject* text : textSteps)
    if (text) text->SetActive(false);
}

// Ends a step but leaves the ring and the invisible button active. Without listeners the button
// does nothing when pressed, and HighlightedButton returns null until the next step adds one.
void GuidedTutorial::CleanUp() {
  HideTexts();
  SetBackground(0);
  if (pointer) pointer->gameObject()->SetActive(false);
  if (invisibleButton) invisibleButton->onClick.RemoveAllListeners();
}

void GuidedTutorial::SetBackground(float alpha) {
  if (background) background->SetColor({0, 0, 0, alpha});
}

// Does not hide the previous text; callers go through HideTexts, CleanUp or HideScreen first. An
// index without a text is ignored.
void GuidedTutorial::ShowText(int k) {
  if (k < 0 || k >= static_cast<int>(textSteps.size()) || !textSteps[k]) return;
  platform::GameObject* text = textSteps[k];
  // Opposite the ring being explained (else the pointer): the lower half's targets get the text
  // above them.
  const RectTransform* focus = nullptr;
  for (RectTransform* rt : {circle, pointer})
    if (!focus && rt && rt->gameObject()->activeInHierarchy()) focus = rt;
  const float screenHeight = static_cast<float>(platform::Screen::height);
  const float focusY = focus ? CentreOf(focus).y : 0;
  // On a screen 1000 high, a focus at 300 puts the text at 660 and one at 700 puts it at 300. With
  // no focus the height counts as 0, so the text goes to the upper place.
  const float y = focusY < screenHeight * 0.5f ? screenHeight * 0.66f : screenHeight * 0.3f;
  Vector3 place = text->transform()->position();
  place.y = y;
  place.x = static_cast<float>(platform::Screen::width) * 0.5f;
  text->transform()->SetPosition(place);
  if (platform::Text* label = text->GetComponentInChildren<platform::Text>(true)) {
    if (authoredTexts_.size() < textSteps.size()) authoredTexts_.resize(textSteps.size());
    std::string& authored = authoredTexts_[static_cast<size_t>(k)];
    // The wording is saved the first time a step is shown and restored each time after, so a
    // repeat starts from the full text whatever a stopped typewriter left in the label.
    if (authored.empty()) authored = label->text;
    label->SetText(authored);
  }
  text->SetActive(true);
  typewriters_.push_back(AnimateTutorialText(text));
}

Vector3 GuidedTutorial::CentreOf(const RectTransform* target) {
  if (!target) return {};
  Vector2 lo, hi;
  WorldBounds(target, lo, hi);
  return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0};
}

Vector2 GuidedTutorial::SizeOf(const RectTransform* target) {
  if (!target) return {};
  Vector2 lo, hi;
  WorldBounds(target, lo, hi);
  // Every canvas scales alike: the pixels over the current scale are canvas units anywhere.
  const float scale = platform::Canvas::ScaleFor(static_cast<float>(platform::Screen::width),
                                                 static_cast<float>(platform::Screen::height));
  // For example, 300 pixels at a scale of 2 are 150 canvas units, the unit PlaceOn passes to the
  // size delta.
  return {(hi.x - lo.x) / scale, (hi.y - lo.y) / scale};
}

void GuidedTutorial::PlaceOn(RectTransform* what, const RectTransform* target, Vector2 size) {
  if (!what || !target) return;
  what->SetSizeDelta(size);
  what->transform()->SetPosition(CentreOf(target));
  what->gameObject()->SetActive(true);
}

void GuidedTutorial::PointAt(const RectTransform* target, float degrees) {
  if (!pointer || !target) return;
  pointer->transform()->SetPosition(CentreOf(target));
  pointer->transform()->SetLocalEulerAngles({0, 0, degrees});
  pointer->gameObject()->SetActive(true);
}

platform::Button* GuidedTutorial::LayInvisibleButtonOn(platform::Button* target) {
  if (!invisibleButton || !invisibleButtonRect || !target) return invisibleButton;
  auto* targetRect = dynamic_cast<const RectTransform*>(target->transform());
  if (targetRect) PlaceOn(invisibleButtonRect, targetRect, SizeOf(targetRect));
  // The previous step's listener must go, or one press would also trigger the earlier target.
  invisibleButton->onClick.RemoveAllListeners();
  platform::Ref<platform::Button> real(target);
  invisibleButton->onClick.AddListener([real] {
    if (platform::Button* button = real.Get()) button->onClick.Invoke();
  });
  invisibleButton->gameObject()->SetActive(true);
  return invisibleButton;
}

// Leaves the listeners as they are; the caller sets what a press does.
platform::Button* GuidedTutorial::LayInvisibleButtonOverScreen(Vector2 size) {
  if (!invisibleButton || !invisibleButtonRect) return invisibleButton;
  invisibleButtonRect->SetSizeDelta(size);
  invisibleButtonRect->transform()->SetPosition(
      {static_cast<float>(platform::Screen::width) / 2, static_cast<float>(platform::Screen::height) / 2, 0});
  invisibleButton->gameObject()->SetActive(true);
  return invisibleButton;
}

void GuidedTutorial::PulsePointer(bool unscaled) {
  if (!pointer) return;
  // Ends the earlier endless pulse, so two tweens never drive the pointer's scale together. A
  // tutorial that holds the game paused passes true, which keeps the pulse on unscaled time.
  pulse_.Kill();
  pulse_ = platform::DOScale(pointer, 1.2f, 1.0f)
               .SetEase(platform::Ease::InOutSine)
               .SetLoops(-1, platform::LoopType::Yoyo)
               .SetUpdate(unscaled)
               .handle();
}

platform::Button* GuidedTutorial::HighlightedButton() const {
  if (!invisibleButton || !invisibleButton->gameObject()->activeInHierarchy()) return nullptr;
  if (!invisibleButton->interactable() || invisibleButton->onClick.listenerCount() == 0) return nullptr;
  return invisibleButton;
}

void GuidedTutorial::HoldPause(const char* reason) {
  // A reason is held at most once per tutorial, so one ReleasePause undoes repeated calls.
  if (std::find(heldPauses_.begin(), heldPauses_.end(), reason) != heldPauses_.end()) return;
  heldPauses_.emplace_back(reason);
  com::Velmo::Tools::TimeManager::AddReasonForPause(reason);
}

void GuidedTutorial::ReleasePause(const char* reason) {
  auto it = std::find(heldPauses_.begin(), heldPauses_.end(), reason);
  if (it == heldPauses_.end()) return;
  const std::string held = std::move(*it);  // `reason` may be this very entry's text
  heldPauses_.erase(it);
  com::Velmo::Tools::TimeManager::RemoveReasonForPause(held);
}

void GuidedTutorial::Hide(platform::Component* part) {
  if (part) part->gameObject()->SetActive(false);
}

// Switches the objects themselves off, unlike CleanUp. SetBackground changes only the colour, so
// the background must be activated again before a dim can show.
void GuidedTutorial::HideScreen() {
  HideTexts();
  Hide(pointer);
  Hide(background);
  Hide(invisibleButton);
  Hide(circle);
}

// The level must exceed levelAbove: with 2, the wait ends at level 3. Without a castle the level
// reads as 0.
platform::Routine GuidedTutorial::_WaitForRunningBattle(int levelAbove, float seconds) {
  auto waitLevel = platform::Until{[levelAbove] { return BattleLevel() > levelAbove; }};
  co_await waitLevel;
  while (com::Velmo::Tools::TimeManager::Paused()) co_await platform::NextFrame{};
  co_await platform::Seconds{seconds};
}

int GuidedTutorial::BattleLevel() {
  const PlayerCastle* castle = PlayerCastle::Instance();
  return castle && castle->experienceHandler ? castle->experienceHandler->Level() : 0;
}

// Prefers the button's first child, falling back to the button's own rect.
const RectTransform* GuidedTutorial::IconOf(const platform::Button* button) {
  if (!button) return nullptr;
  const platform::Transform* t = button->transform();
  if (t->childCount() > 0)
    if (const auto* child = dynamic_cast<const RectTransform*>(t->GetChild(0))) return child;
  return dynamic_cast<const RectTransform*>(t);
}

void GuidedTutorial::OnDestroy() {
  // The pulse loops forever, so it has to be killed here. Each release below removes its entry, so
  // the loop ends, and a tutorial destroyed midway does not leave its pauses behind.
  pulse_.Kill();
  while (!heldPauses_.empty()) ReleasePause(heldPauses_.back().c_str());
}
