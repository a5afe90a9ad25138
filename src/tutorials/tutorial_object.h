#pragma once
// TutorialObject: the base of every guided tutorial. A tutorial lives on an object template that
// TutorialsManager keeps (built inactive, never awake); starting it builds a live copy in the
// active scene, whose Awake finds the controls it guides ("on creation"), then StartTutorial()
// runs. The copy ends itself with EndTutorial() (which reports to the manager and destroys the
// copy), or someone ends it from outside (the card screen ends the card-picking tutorial).
//
// Virtual slots, in order: FeaturesUnlocked, StartTutorial, EndTutorial, CanStartTutorial.
// CanStartTutorial is asked of the template, so it reads only the scene and the managers, never
// fields that Awake fills.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "toolkit/unique_id.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class TutorialObject : public platform::Behaviour {
 public:
  using UniqueID = com::Velmo::Tools::UniqueID;

  // Real seconds between two typewriter steps.
  static constexpr float kTypewriterStepSeconds = 0.015f;
  static constexpr const char* kHiddenColour = "#00000000";

  UniqueID tutorialID;
  bool savesProgress = true;  // a checkpoint of the main chain (see TutorialsManager::ResetTempTutorials)
  // What live copies are built from; set on the template by TutorialsManager::AddTutorial.
  platform::Prefab prefab;

  // Feature ids that completing the tutorial unlocks (base: none).
  virtual const std::vector<std::string>& FeaturesUnlocked() const;
  virtual void StartTutorial() {}
  // Reports the end to the manager (TutorialEnded), then destroys this object. Once: a second call
  // (two presses in the frame before the object goes) does nothing.
  virtual void EndTutorial();
  bool Ended() const { return ended_; }
  virtual bool CanStartTutorial() { return true; }

  // For the autoplay bot: the control this tutorial asks the player to press now (active and
  // clickable), null while it waits for something else.
  virtual platform::Button* HighlightedButton() const { return nullptr; }
  // For the autoplay bot: does what the tutorial asks of the player now, as the player would (base:
  // presses HighlightedButton(); a tutorial that asks for a drag or a drop overrides it). False
  // while it asks for nothing.
  virtual bool PerformHighlightedAction();

  // The typewriter on the text inside `tutorialText`: hidden, then shown with every character
  // transparent, then revealed from the left one character per kTypewriterStepSeconds of real time
  // (a whole "<color…>…</color>" span, or any other tag, in one step), ending on the full text.
  platform::RoutineHandle AnimateTutorialText(platform::GameObject* tutorialText);

  // One typewriter step. `position` is where the reveal stands; returns false (with `out` = the full
  // text) when everything is shown, else advances `position` past a tag at it and writes the frame
  // (shown part + the rest in transparent colour). The caller adds 1 to `position` after each frame.
  // Positions never split a UTF-8 character.
  static bool TypewriterStep(const std::string& full, size_t& position, std::string& out);
  // The full text made transparent (the first frame, before the reveal starts).
  static std::string HiddenText(const std::string& full);

 private:
  platform::Routine _AnimateText(platform::Text* text, platform::GameObject* holder);
  bool ended_ = false;
};
