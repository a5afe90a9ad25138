#pragma once
// PointerEventData: what a pointer handler is told. Positions are screen pixels (origin bottom
// left, y up), which under an overlay canvas are also world units of the UI.
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {

class GameObject;

struct PointerEventData {
  Vector2 position;       // now
  Vector2 delta;          // since the previous event of this pointer
  Vector2 pressPosition;  // where it went down
  int pointerId = 0;
  Ref<GameObject> pointerPress;           // the object that took the press (down or click handler)
  Ref<GameObject> pointerDrag;            // the object that takes the drag
  Ref<GameObject> pointerCurrentRaycast;  // what is under the pointer now (UI or a world collider)
  bool dragging = false;
  bool eligibleForClick = false;
  bool overUI = false;  // the press landed on a UI element
};

}  // namespace platform
