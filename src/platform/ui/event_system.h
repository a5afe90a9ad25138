#pragma once
// EventSystem: sends this frame's pointer events to the UI, then to the world.
//
// It runs as the Input phase hook of the Application (installed once, by the first Canvas or by
// Install(); hooks survive Application::Initialize). For each pointer event of the frame, in order:
//   Down  the top-most UI graphic with raycastTarget under the pointer takes it: canvases by
//         sortingOrder (highest first), then later siblings and children before earlier ones,
//         skipping inactive objects, disabled graphics, branches under a CanvasGroup with
//         blocksRaycasts off and parts clipped by a ScrollRect viewport. With no UI hit, the world
//         colliders under the pointer (Camera::main()->ScreenToWorldPoint, Physics2D::OverlapPointAll)
//         are tried, nearest to the camera first. From the hit object the event bubbles up to the
//         first object with an enabled IPointerDownHandler (the click and drag handlers are looked
//         up the same way).
//   Move  once the pointer is dragThreshold reference pixels (scaled like the canvas) from where it
//         went down, the drag handler gets OnBeginDrag, then OnDrag on every move; a drag cancels
//         the click.
//   Up    OnPointerUp to the pressed object; OnPointerClick when the release is over the object
//         that took the press and no drag began; OnEndDrag if dragging.
// Before routing, every canvas is fitted to the screen and dirty layouts are rebuilt.
#include <span>

#include "platform/app/input.h"
#include "platform/core/math.h"

namespace platform {

class GameObject;

class EventSystem {
 public:
  // Adds the Input hook, the layout pass at the end of the frame and the UI render pass; idempotent.
  static void Install();
  static bool enabled;         // false: pointer events are dropped (cut-scenes, tutorials)
  static float dragThreshold;  // in reference pixels, 10 by default

  // The UI object hit at a screen point (the graphic's object), or nullptr.
  static GameObject* RaycastUI(Vector2 screenPoint);
  // The world object whose collider is under a screen point, nearest the camera first; nullptr if none.
  static GameObject* RaycastWorld(Vector2 screenPoint);
  // Whether a UI element lies under the pointer's current position (or under `screenPoint`).
  static bool IsPointerOverUI();
  static bool IsPointerOverUI(Vector2 screenPoint);
  // Whether any pointer is pressed on a UI element now.
  static bool IsPressOnUI();

  // Routes events as the Input phase does (tests may call it with a hand-made list).
  static void Process(std::span<const PointerEvent> events);
  // Forgets the pointers' presses and drags (their handlers get no further events).
  static void Reset();
};

}  // namespace platform
