#pragma once
// TowerDragBehaviour: lets the player drag a tower sideways to another slot of the castle. A
// half-transparent ghost follows the finger; passing over another slot moves the tower there at
// once, swapping with the tower already in it, with a short arc. Works while the card screen is
// closed and the game runs, or while the move-towers tutorial alone holds the game paused.
#include "platform/core/object.h"
#include "platform/routines/routine.h"
#include "platform/tween/animation_curve.h"
#include "platform/ui/event_handlers.h"
#include "toolkit/cached_references.h"

class Tower;

class TowerDragBehaviour : public com::Velmo::Tools::CachedReferences,
                           public platform::IDragHandler,
                           public platform::IPointerUpHandler {
 public:
  static constexpr const char* kTutorialPauseReason = "move_towers_tutorial";
  static constexpr float kMaxDragHeight = 1.5f;
  static constexpr float kSwapTime = 0.15f;
  static constexpr float kGhostReturnTime = 0.1f;

  platform::GameObject* dragGhost = nullptr;
  platform::AnimationCurve swapCurve;
  bool canInitializeDrag = true;

  Tower* GetTower();
  bool CanDrag() const;
  void CompareTowerPosition();
  bool IsGhostInRange(const platform::Transform& slot) const;
  platform::Routine _SwapTower(Tower* tower, int newSlot, platform::Vector2 swapDirection);
  platform::Routine _DragGhost();

  void OnDrag(platform::PointerEventData& data) override;
  void OnPointerUp(platform::PointerEventData& data) override;

 private:
  Tower* tower_ = nullptr;
};
