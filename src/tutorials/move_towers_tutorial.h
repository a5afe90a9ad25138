#pragma once
// MoveTowersTutorial: once the battle is past level 2, the game pauses under
// "move_towers_tutorial" (the one reason under which towers may still be dragged) while a hand
// shows the castle's first tower going to another slot; once the player has dragged it, the
// battle runs on for 1.5 s of real time, then a closing text holds the game under
// "move_towers_tutorial_end" until a press anywhere ends the tutorial.
//
// The dim stays clear of the pointer during the drag (the tower under it takes the press). The
// pause reasons are released when the tutorial goes, however it goes.
#include "platform/routines/routine.h"
#include "tutorials/guided_tutorial.h"

class Tower;

class MoveTowersTutorial : public GuidedTutorial {
 public:
  static constexpr const char* kPauseReason = "move_towers_tutorial";
  static constexpr const char* kEndPauseReason = "move_towers_tutorial_end";
  static constexpr int kLevelAbove = 2;  // battle level-ups before it shows
  static constexpr float kDim = 0.8f;
  static constexpr float kPointerLift = 50;       // canvas units above a slot
  static constexpr float kPointerSeconds = 1.0f;  // one pass from slot to slot, real time
  static constexpr float kRunOnSeconds = 1.5f;    // real time between the drag and the closing text

  Tower* tower = nullptr;  // the castle's first tower
  // Slots are handles: a castle that changes size replaces its slots.
  platform::Ref<platform::Transform> originalSlot;  // its slot when the tutorial showed it
  platform::Ref<platform::Transform> targetSlot;    // the slot the hand shows it going to

  // In "GameScene", no tutorial running and the castle holds a tower.
  bool CanStartTutorial() override;
  void StartTutorial() override;

  // While the drag is asked for: drags the tower to the target slot with the pointer, as a player
  // does (the drag runs over a few frames); afterwards presses the closing button.
  bool PerformHighlightedAction() override;

  // The tutorial waits for the player to drag the tower.
  bool WaitingForDrag() const { return waitingForDrag_; }

  void OnDestroy() override;

 private:
  platform::Routine _Tutorial();
  platform::Routine _DragTower();
  bool TowerMoved() const;
  void Finish();

  platform::Ref<Tower> towerRef_;
  platform::TweenHandle slide_;
  bool waitingForDrag_ = false;
  bool dragRunning_ = false;
};
