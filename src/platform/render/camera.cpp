/*
 * Converts points between world, viewport and screen pixel spaces, and picks the main camera from
 * a shared list of enabled ones. Enabling adds a camera to that list; disabling or destroying
 * removes it. The conversions take their scale from the pixel rectangle and the orthographic size,
 * and those between world and screen go through viewport space.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <vector>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"

namespace platform {
namespace {

// Allocated once and not freed, so a camera destroyed during static destruction can still erase
// itself.
std::vector<Camera*>& Enabled() {
  static auto* cameras = new std::vector<Camera*>();
  return *cameras;
}

// A zero or negative size becomes 1e-5, because the view height is a divisor.
float SafeSize(float orthographicSize) { return std::max(orthographicSize, 1e-5f); }

}  // namespace

Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() {
  auto& cams = Enabled();
  if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// The list is in order of enabling, so instance ids decide: with ids 7 and 3 enabled in that
// order, 3 wins.
Camera* Camera::main() {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (Camera* c : Enabled()) {
    if (c->IsDestroyPending() || c->gameObject()->IsDestroyPending()) continue;
    if (!first || c->GetInstanceID() < first->GetInstanceID()) first = c;
    if (c->CompareTag("MainCamera") && (!tagged || c->GetInstanceID() < tagged->GetInstanceID())) tagged = c;
  }
  return tagged ? tagged : first;
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // The floor of 1e-3 pixels keeps aspect and ScreenToViewportPoint from dividing by zero.
  return {rect.x * w, rect.y * h, std::max(rect.width * w, 1e-3f), std::max(rect.height * h, 1e-3f)};
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.width / r.height;
}

// A rectangle 1080 pixels high with size 5 shows 10 units, giving 108 pixels per unit.
float Camera::pixelsPerUnit() const { return pixelRect().height / (2.0f * SafeSize(orthographicSize)); }

Rect Camera::worldRect() const {
  Vector3 c = transform()->position();
  float halfH = SafeSize(orthographicSize), halfW = halfH * aspect();
  return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = transform()->position();
  float viewH = 2.0f * SafeSize(orthographicSize), viewW = viewH * aspect();
  return {(world.x - c.x) / viewW + 0.5f, (world.y - c.y) / viewH + 0.5f, world.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector3 c = transform()->position();
  float viewH = 2.0f * SafeSize(orthographicSize), viewW = viewH * aspect();
  return {c.x + (viewport.x - 0.5f) * viewW, c.y + (viewport.y - 0.5f) * viewH, c.z + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  Rect r = pixelRect();
  return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

}  // namespace platform
