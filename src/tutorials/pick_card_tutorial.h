#pragma once
// PickCardTutorial: the battle's first card choice. Its text explains the draft while, a second
// later, the hand slides between the first two cards (real time: the card screen holds the game
// paused). Nothing is dimmed or blocked, so the card screen itself takes the pick; the pick ends
// the tutorial (CardSelectionUI::SelectCard calls EndTutorial), never the tutorial itself.
#include "platform/routines/routine.h"
#include "tutorials/guided_tutorial.h"

class CardSelectionUI;

class PickCardTutorial : public GuidedTutorial {
 public:
  static constexpr float kPointerDelay = 1.0f;  // real seconds before the hand shows
  static constexpr float kSlideSeconds = 1.0f;  // each way, real time

  platform::GameObject* tutorialText = nullptr;  // the one text (textSteps[0])

  // The battle's card screen (inactive included); null when the scene has none.
  static CardSelectionUI* FindCardSelection();

  // In "GameScene" with the card screen shown; each refusal is logged with its reason.
  bool CanStartTutorial() override;
  void StartTutorial() override;

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Routine _ShowPointer();
  platform::TweenHandle slide_;
};
