#pragma once
// TowerDragBehaviour: lets the player drag a tower sideways to another slot of the castle. A
// half-transparent ghost follows the finger; passing over another slot moves the tower there at
// once, swapping with the tower already in it, with a short arc. Works while the card screen is
// closed and the game runs, or while the move-towers tutorial alone holds the game paused.
//
// Pointer events come from the EventSystem through the tower's touch area. The behaviour also
// takes the press (an empty OnPointerDown): the EventSystem sends OnPointerUp only to the object
// that took the press, and the release is what allows the next drag.
#include "platform/core/object.h"
#include "platform/routines/routine.h"
#include "platform/tween/animation_curve.h"
#include "platform/ui/event_handlers.h"
#include "toolkit/cached_references.h"

namespace platform {
class SpriteRenderer;
}
class Tower;

class TowerDragBehaviour : public com::Velmo::Tools::CachedReferences,
                           public platform::IPointerDownHandler,
                           public platform::IDragHandler,
                           public platform::IPointerUpHandler {
 public:
  static constexpr const char* kTutorialPauseReason = "move_towers_tutorial";
  // Heights above the row of the tower's slot at the start of the drag (the castle's slots stand
  // at different heights on different battlefields; the pointer starts on the tower itself).
  static constexpr float kMaxDragHeight = 1.5f;
  static constexpr float kGhostMinHeight = -2.5f;
  static constexpr float kGhostMaxHeight = 0.7f;
  static constexpr float kSlotHalfWidth = 0.5f;
  static constexpr float kSwapArcHeight = 0.35f;
  static constexpr int kGhostSortingOrder = 100;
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

  void OnPointerDown(platform::PointerEventData& data) override;
  void OnDrag(platform::PointerEventData& data) override;
  void OnPointerUp(platform::PointerEventData& data) override;
  void OnDisable() override;

  // The picture of the tower's current level: the first sprite under its active level child.
  static platform::SpriteRenderer* LevelPicture(const Tower& tower);

 private:
  // The pointer in world space (depth 0); false without a camera.
  static bool PointerWorldPosition(platform::Vector3& out);

  Tower* tower_ = nullptr;
  float dragRowY_ = 0;  // world height the drag heights are measured from
  // Swap animations running on this tower's picture: it is shown again when the last one ends.
  int swapsRunning_ = 0;
};
