/*
 * Lays a pressable duplicate of the menu's start button under the tutorial's own transform and
 * keeps it, the ring and the hand in line with the original. Awake finds the original,
 * StartTutorial builds the duplicate, and LateUpdate places the three again until the tutorial has
 * ended. If no original is found, the tutorial logs an error and ends at once.
 */
#include "tutorials/start_battle_tutorial.h"

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using platform::Button;
using platform::GameObject;
using platform::Image;
using platform::RectTransform;
using platform::Text;
using platform::Vector2;

namespace {

// A one-time copy of values: if the source picture changes later, the copy keeps its old look.
void CopyImage(const Image& from, Image& to) {
  to.sprite = from.sprite;
  to.type = from.type;
  to.fillMethod = from.fillMethod;
  to.fillOrigin = from.fillOrigin;
  to.fillClockwise = from.fillClockwise;
  to.preserveAspect = from.preserveAspect;
  to.greyscale = from.greyscale;
  to.SetFillAmount(from.fillAmount());
  to.SetColor(from.color());
  to.SetTint(from.tint());
  to.raycastTarget = from.raycastTarget;
}

void CopyText(const Text& from, Text& to) {
  to.text = from.text;
  to.font = from.font;
  to.fontSize = from.fontSize;
  to.alignment = from.alignment;
  to.wrapping = from.wrapping;
  to.overflow = from.overflow;
  to.richText = from.richText;
  to.SetColor(from.color());
  to.SetTint(from.tint());
  // The source's setting is not copied here, unlike in CopyImage: a label must let the press
  // through to the button's picture.
  to.raycastTarget = false;
}

// The look of `from` and its shown children (rects, pictures and texts) rebuilt under `parent`.
RectTransform* CopyLook(const RectTransform& from, platform::Transform* parent) {
  // The object is created with a RectTransform as its transform, which the static cast below
  // relies on.
  GameObject* go = GameObject::CreateWith<RectTransform>(from.gameObject()->name + " (Tutorial)", parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetPlacement(from.anchorMin(), from.anchorMax(), from.anchoredPosition(), from.sizeDelta());
  rt->SetPivot(from.pivot());
  rt->SetLocalScale(from.localScale());
  rt->SetLocalEulerAngles(from.localEulerAngles());
  if (const Image* image = from.gameObject()->GetComponent<Image>()) CopyImage(*image, *go->AddComponent<Image>());
  if (const Text* text = from.gameObject()->GetComponent<Text>()) CopyText(*text, *go->AddComponent<Text>());
  for (platform::Transform* child : from.children()) {
    const auto* childRect = dynamic_cast<const RectTransform*>(child);
    // activeSelf is tested rather than activeInHierarchy, so a copy built while the button's page
    // is hidden still gets its children. A child switched off itself is left out with everything
    // under it.
    if (childRect && child->gameObject()->activeSelf()) CopyLook(*childRect, rt);
  }
  return rt;
}

}  // namespace

// Returns the first match, so the result is certain only while a single button in the scene has
// this name.
Button* StartBattleTutorial::FindPlayButton() {
  for (Button* button : platform::SceneManager::FindObjectsOfType<Button>(true))
    if (button->gameObject()->name == kPlayButtonName) return button;
  return nullptr;
}

bool StartBattleTutorial::CanStartTutorial() { return SceneIs(kTutorialMenuScene); }

void StartBattleTutorial::Awake() {
  arrow = pointer;
  startBattleButton = FindPlayButton();
}

void StartBattleTutorial::StartTutorial() {
  HideTexts();
  SetBackground(0);
  if (circle2) circle2->gameObject()->SetActive(false);
  if (invisibleButton) invisibleButton->gameObject()->SetActive(false);
  if (!startBattleButton) {
    // Nothing to press: ending keeps the player from being held by a tutorial with no button.
    platform::Debug::LogError(std::string("StartBattleTutorial: no \"") + kPlayButtonName +
                              "\" button in the scene; the tutorial ends");
    Pressed();
    return;
  }
  startBattleTutorialButton = BuildCopy();
  Place();
  // The copy was created after the hand, so the hand moves to the end of its siblings to be drawn
  // over it.
  if (arrow) arrow->SetAsLastSibling();
  PulsePointer(false);
}

Button* StartBattleTutorial::BuildCopy() {
  auto* real = dynamic_cast<const RectTransform*>(startBattleButton->transform());
  if (!real) return nullptr;
  RectTransform* look = CopyLook(*real, transform());
  // Centred, sized by Place: the children keep their places relative to the button's rect.
  look->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  look->SetPivot({0.5f, 0.5f});
  // The scale and rotation CopyLook took from the original are reset on the root alone; the
  // children keep theirs.
  look->SetLocalScale({1, 1, 1});
  look->SetLocalEulerAngles({0, 0, 0});
  auto* copy = look->gameObject()->AddComponent<Button>();
  copy->colors = startBattleButton->colors;
  Image* face = look->gameObject()->GetComponent<Image>();
  // A button whose picture sits on a child has no Image here. A fully transparent one gives the
  // copy an area that can be pressed.
  if (!face) {
    face = look->gameObject()->AddComponent<Image>();
    face->SetColor({1, 1, 1, 0});
  }
  face->raycastTarget = true;
  copy->targetGraphic = platform::Ref<platform::Graphic>(face);
  // The real button is held through a Ref and checked at press time, so if it is gone the
  // forwarding is skipped and the press still ends the tutorial.
  platform::Ref<Button> target(startBattleButton);
  copy->onClick.AddListener([target] {
    if (Button* button = target.Get()) button->onClick.Invoke();
  });
  // Added after the forwarding listener, because Pressed ends the tutorial and destroys the object
  // this copy belongs to.
  copy->onClick.AddListener([this] { Pressed(); });
  return copy;
}

void StartBattleTutorial::Place() {
  auto* real = startBattleButton ? dynamic_cast<const RectTransform*>(startBattleButton->transform()) : nullptr;
  if (!real) return;
  // While the real button is hidden, the copy, ring and hand are switched off and not moved; they
  // are placed again when it returns.
  const bool shown = real->gameObject()->activeInHierarchy();
  const Vector2 size = SizeOf(real);
  if (startBattleTutorialButton) {
    auto* copy = static_cast<RectTransform*>(startBattleTutorialButton->transform());
    if (shown) PlaceOn(copy, real, size);
    copy->gameObject()->SetActive(shown);
  }
  if (circle) {
    // The margin is added to the whole size: a 300 × 120 button asks for a 380 × 200 ring.
    if (shown) PlaceOn(circle, real, size + Vector2(kCircleMargin, kCircleMargin));
    circle->gameObject()->SetActive(shown);
  }
  if (arrow) {
    if (shown) PointAt(real, 0);
    arrow->gameObject()->SetActive(shown);
  }
}

void StartBattleTutorial::LateUpdate() {
  // The end check keeps the parts from being placed or shown again between the end of the tutorial
  // and the object's destruction.
  if (!Ended() && startBattleTutorialButton) Place();
}

Button* StartBattleTutorial::HighlightedButton() const {
  Button* copy = startBattleTutorialButton;
  if (Ended() || !copy || !copy->gameObject()->activeInHierarchy() || !copy->interactable()) return nullptr;
  return copy;
}

void StartBattleTutorial::Pressed() { EndTutorial(); }
