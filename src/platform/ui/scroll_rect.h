#pragma once
// ScrollRect: a content rect that the pointer drags inside a viewport (its own rect unless set).
// The viewport clips what is drawn and hit under it. Clamped movement keeps the content covering
// the viewport (content smaller than the viewport sits at its top / left); inertia lets the content
// glide after a drag, slowing by decelerationRate per second. It runs on real time, so it scrolls
// while the game is paused.
//
// Normalised positions: 0..1 along each axis, verticalNormalizedPosition 1 is the top and 0 the
// bottom, horizontalNormalizedPosition 0 the left end. Content not larger than the viewport has
// nothing to scroll and reads 1 (vertical, at the top) or 0 (horizontal, at the left).
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"

namespace platform {

class RectTransform;
class Transform;

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's rect
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Vector2 velocity;
  Event<Vector2> onValueChanged;  // the normalised position, after each change

  RectTransform* viewRect() const;
  bool dragging() const { return dragging_; }
  void StopMovement() { velocity = {}; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);

  // The content's rect in the viewport's local space.
  Rect ContentBounds() const;

  // Whether `t` is the viewport of an enabled ScrollRect (its branch is clipped to it).
  static bool ClipsAt(const Transform* t);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 private:
  // How far the content must move to be back in bounds after moving by `delta` (view space).
  Vector2 CalculateOffset(Vector2 delta) const;
  void MoveContent(Vector2 viewDelta);
  Vector2 ContentViewPosition() const;
  void SetNormalized(int axis, float value);

  bool dragging_ = false;
  Vector2 pointerStart_, contentStart_, prevPosition_, lastNormalized_{-1, -1};
};

}  // namespace platform
