#pragma once
// StartBattleTutorial: the first tutorial, on the menu. A ring and the pulsing hand mark the battle
// page's start button (the scene object "PlayButton"), and a copy of that button lies over it on the
// tutorial's canvas, above the rest of the menu. The copy is what the player presses: its press
// raises the real button's press and ends the tutorial, so the battle starts and the tutorial is
// stored complete in one press. No text and no dim (the clear background still keeps presses off
// the rest of the menu).
#include "tutorials/guided_tutorial.h"

class StartBattleTutorial : public GuidedTutorial {
 public:
  static constexpr const char* kPlayButtonName = "PlayButton";
  // The ring stands this far outside the button on each axis, in canvas units.
  static constexpr float kCircleMargin = 80;

  platform::Button* startBattleButton = nullptr;          // the real one, found on creation
  platform::Button* startBattleTutorialButton = nullptr;  // the copy, built on start
  platform::RectTransform* arrow = nullptr;               // the hand (the screen's pointer)

  bool CanStartTutorial() override;
  void StartTutorial() override;
  // The copy while it is shown: that is what the player is asked to press.
  platform::Button* HighlightedButton() const override;

  // The scene's button on the object named kPlayButtonName (inactive ones included), or null.
  static platform::Button* FindPlayButton();

  void Awake() override;
  // The copy, ring and hand follow the real button (shown only while it is).
  void LateUpdate() override;

 private:
  platform::Button* BuildCopy();
  void Place();
  void Pressed();
};
