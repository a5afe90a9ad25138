/*
 * Sets up the hint on the card screen, then leaves the pick to that screen. The text is placed and
 * typed out at once, while a routine waits before it puts the hand on the first card and slides it
 * to the second. The start check and the routine share one finder for the screen. The slide
 * repeats without end, so its handle is kept and killed when the object is destroyed.
 */
#include "tutorials/pick_card_tutorial.h"

#include "battle/game_manager.h"
#include "platform/app/screen.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "screens/ui_manager.h"
#include "skills/card_selection_ui.h"

namespace {

// Reference units (1080 × 1920, from the bottom) of the text's centre: the strip under the card
// screen's reroll buttons, so the text covers neither the cards nor the buttons.
constexpr float kTextCentreFromBottom = 175;

}  // namespace

// The game manager's own reference is preferred; the scene search runs only when a link in that
// chain is null.
CardSelectionUI* PickCardTutorial::FindCardSelection() {
  if (GameManager* gm = GameManager::Instance(); gm && gm->uiManager && gm->uiManager->cardSelectionUI)
    return gm->uiManager->cardSelectionUI;
  return platform::SceneManager::FindObjectOfType<CardSelectionUI>(true);
}

bool PickCardTutorial::CanStartTutorial() {
  if (!SceneIs(kTutorialGameScene)) {
    platform::Debug::Log("Not in GameScene");
    return false;
  }
  CardSelectionUI* screen = FindCardSelection();
  if (!screen) {
    platform::Debug::Log("CardSelectionUI not found");
    return false;
  }
  if (!screen->gameObject()->activeInHierarchy()) {
    platform::Debug::Log("CardSelectionUI not active");
    return false;
  }
  return true;
}

void PickCardTutorial::Awake() {
  if (!tutorialText && !textSteps.empty()) tutorialText = textSteps[0];
}

void PickCardTutorial::StartTutorial() {
  // The dim catches every press, even when clear: off, so the cards below take the pick.
  if (background) background->gameObject()->SetActive(false);
  if (invisibleButton) invisibleButton->gameObject()->SetActive(false);
  if (tutorialText) {
    const float scale = platform::Canvas::ScaleFor(static_cast<float>(platform::Screen::width),
                                                   static_cast<float>(platform::Screen::height));
    platform::Vector3 place = tutorialText->transform()->position();
    place.x = static_cast<float>(platform::Screen::width) * 0.5f;
    // The height is in reference units, so the canvas scale turns it into screen pixels: at a
    // scale of 0.5, 175 becomes 87.5. The old z is kept.
    place.y = kTextCentreFromBottom * scale;
    tutorialText->transform()->SetPosition(place);
    AnimateTutorialText(tutorialText);
  }
  if (pointer) {
    // Hidden first, so the hand does not show during the delay.
    pointer->gameObject()->SetActive(false);
    StartRoutine(_ShowPointer());
  }
}

platform::Routine PickCardTutorial::_ShowPointer() {
  co_await platform::RealSeconds{kPointerDelay};
  platform::Debug::Log("Pointer active");
  // Looked up after the wait, so the card rects are read from the screen as it is now.
  const CardSelectionUI* screen = FindCardSelection();
  const platform::RectTransform* first = screen ? screen->cards[0].rectTransform : nullptr;
  const platform::RectTransform* second = screen ? screen->cards[1].rectTransform : nullptr;
  if (!first) co_return;
  PointAt(first);
  // A single card dealt: the hand stays on it.
  if (!second || !second->gameObject()->activeInHierarchy()) co_return;
  // Only x is tweened, so the hand keeps the height PointAt gave it. The -1 makes the
  // back-and-forth endless.
  slide_ = platform::DOMoveX(pointer, CentreOf(second).x, kSlideSeconds)
               .SetEase(platform::Ease::InOutSine)
               .SetLoops(-1, platform::LoopType::Yoyo)
               .SetUpdate(true)
               .handle();
}

void PickCardTutorial::OnDestroy() {
  slide_.Kill();
  GuidedTutorial::OnDestroy();
}
