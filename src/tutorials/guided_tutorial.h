#pragma once
// GuidedTutorial: the screen parts the guided tutorials share, and the moves they make with them.
// The tutorial screen is its own overlay canvas (kTutorialSortingOrder) built by
// BuildTutorialScreen (tutorial_prefab.h):
//   background        the dim (TutorialDim): a full-screen catcher of presses, drawn in the dim
//                     colour everywhere but round holes over the shown circles;
//   circle, circle2   highlight rings, placed on a target and sized in canvas units;
//   pointer           the hand; its tip is its pivot, so placing it on a target points at it;
//   invisibleButton   a transparent button (on invisibleButtonRect) that forwards to the real one;
//   textSteps         the texts, one object each (a panel with a Text), shown one at a time.
// Sizes are canvas units of the tutorial canvas; every canvas of the game scales alike, so a
// target's size in its own canvas is its size here.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "platform/tween/tween.h"
#include "tutorials/tutorial_object.h"

namespace platform {
class Button;
class Canvas;
class Image;
class RectTransform;
}  // namespace platform

inline constexpr int kTutorialSortingOrder = 52;  // above the card screen and the end screen, below settings
inline constexpr const char* kTutorialMenuScene = "MenuScene";
inline constexpr const char* kTutorialGameScene = "GameScene";

// The dim behind a tutorial step. Its colour is (0, 0, 0, a); every shown ring in `holes` leaves a
// round hole, so the control being explained stays visible. It takes every press that reaches it.
class TutorialDim : public platform::Behaviour {
 public:
  platform::Image* catcher = nullptr;           // full screen, clear, a raycast target
  std::vector<platform::RectTransform*> holes;  // rings (in the same canvas) that cut the dim
  std::vector<platform::Image*> pieces;         // the drawn rectangles, made as needed
  std::vector<platform::Image*> holeImages;     // one round cut-out per hole

  void SetColor(platform::Color value);
  platform::Color color() const { return color_; }
  void LateUpdate() override;
  // Lays the pieces out now (LateUpdate does it every frame).
  void Layout();

 private:
  platform::Image* Piece(size_t index);
  platform::Color color_{0, 0, 0, 0};
};

class GuidedTutorial : public TutorialObject {
 public:
  platform::Canvas* canvas = nullptr;
  TutorialDim* background = nullptr;
  platform::RectTransform* circle = nullptr;
  platform::RectTransform* circle2 = nullptr;
  platform::RectTransform* pointer = nullptr;
  platform::Button* invisibleButton = nullptr;
  platform::RectTransform* invisibleButtonRect = nullptr;
  std::vector<platform::GameObject*> textSteps;

  // The active scene's name is `name`.
  static bool SceneIs(const char* name);

  // Hides every text (stopping their typewriters), makes the background clear, hides the pointer and removes the
  // invisible button's listeners.
  void CleanUp();
  void HideTexts();
  void SetBackground(float alpha);
  // Shows textSteps[k] and runs the typewriter on it. The text stands in the half of the screen
  // away from the shown ring (or the pointer), so it never covers what it explains.
  void ShowText(int k);

  // `target`'s centre in the tutorial canvas's world (screen pixels).
  static platform::Vector3 CentreOf(const platform::RectTransform* target);
  // `target`'s size in canvas units.
  static platform::Vector2 SizeOf(const platform::RectTransform* target);
  // Moves `what` onto `target`'s centre, `size` canvas units large; shows it.
  void PlaceOn(platform::RectTransform* what, const platform::RectTransform* target, platform::Vector2 size);
  // The pointer's tip on `target`, turned `degrees` (0: upright); shows it.
  void PointAt(const platform::RectTransform* target, float degrees = 0);
  // Lays the invisible button on `target`: its place and size, its listeners replaced by one that
  // raises `target`'s press; returns the button so that a step can add its own listeners after.
  platform::Button* LayInvisibleButtonOn(platform::Button* target);
  // The invisible button covering `size` (the whole screen for a huge size), centred on the screen.
  platform::Button* LayInvisibleButtonOverScreen(platform::Vector2 size);
  // The pointer grows to 1.2 and back over 1 s each way, ease-in-out-sine, forever.
  void PulsePointer(bool unscaled);

  // Holds the game paused under `reason` until ReleasePause, or until this tutorial goes: a scene
  // change must not leave the next scene paused. Holding a held reason again does nothing.
  void HoldPause(const char* reason);
  void ReleasePause(const char* reason);
  static void Hide(platform::Component* part);
  // Hides the texts, the pointer, the background, the invisible button and the ring.
  void HideScreen();
  // Waits until the battle's level is above `levelAbove`, then (frame by frame) until the battle
  // runs, then `seconds` of game time.
  platform::Routine _WaitForRunningBattle(int levelAbove, float seconds);
  // The battle's level (0 outside a battle).
  static int BattleLevel();
  // Where a power button's ring goes: its first child (the icon), else the button itself.
  static const platform::RectTransform* IconOf(const platform::Button* button);

  // The invisible button while it is shown and has somewhere to forward to.
  platform::Button* HighlightedButton() const override;

  void OnDestroy() override;

 protected:
  platform::TweenHandle pulse_;
  // The typewriters ShowText started; hiding the texts stops them, so that a reveal never shows
  // a text again after its step.
  std::vector<platform::RoutineHandle> typewriters_;
  // Each text step's authored text, kept at its first showing: a stopped reveal leaves its text
  // half transparent, and the next showing starts again from this.
  std::vector<std::string> authoredTexts_;
  std::vector<std::string> heldPauses_;
};
