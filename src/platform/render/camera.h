#pragma once
// Camera: the orthographic 2D camera. It sits at its transform's position looking along +Z and
// shows `orthographicSize` world units above and below its centre, over the `rect` part of the
// screen (viewport units, 0..1). Its rotation and scale are not used.
//
// Spaces: world units; viewport 0..1 over the camera's rect, (0,0) bottom left; screen pixels of
// Screen::width × Screen::height, origin bottom left, y up. A point's z in viewport and screen
// space is its distance in front of the camera (world z − camera z), and converting back puts it
// at that distance.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace platform {

class Camera : public Behaviour {
 public:
  ~Camera() override;

  // The first enabled camera (creation order) on an active object tagged "MainCamera", else the
  // first enabled camera; nullptr when there is none.
  static Camera* main();

  float orthographicSize = 5.0f;  // half the view height, world units
  Rect rect{0, 0, 1, 1};          // viewport rectangle on the screen
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // The camera's rectangle in screen pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;         // pixel width / pixel height
  float pixelsPerUnit() const;  // screen pixels per world unit
  // The world rectangle the camera shows.
  Rect worldRect() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
