#pragma once
// DamageText: one pooled floating number or text over the battlefield. It keeps a world position
// that rises by direction × speed each second of game time and, each LateUpdate, places its label
// on the HUD canvas over the camera's view of that point (the engine has no world-space text).
// When its life runs out it goes back to its pool. The label is laid out only when its text or
// colour changes, never per frame.
#include <string>

#include "platform/core/math.h"
#include "toolkit/velmo_object_pooler.h"

namespace platform {
class Text;
}  // namespace platform
class DamageNumbersManager;

class DamageText : public com::Velmo::Tools::VelmoObjectPooler<DamageText>::PooledObject {
 public:
  static constexpr float kLifeTime = 0.5f;

  platform::Text* text = nullptr;
  platform::Text* shadow = nullptr;  // a dark copy under the label; may be null
  float speed = 0.5f;                // world units per second
  float lifeTime = kLifeTime;        // seconds left
  platform::Vector3 direction{0, 1, 0};
  int damage = 0;  // the last number shown
  // The world point the label sits over.
  platform::Vector3 worldPosition;
  // The manager that handed it out; it places the label through the manager's camera and canvas.
  DamageNumbersManager* manager = nullptr;

  void SetText(const std::string& value);
  void SetDamage(int value);
  void SetDirection(platform::Vector3 value) { direction = value; }
  void SetColor(platform::Color color);
  void SetSpeed(float value) { speed = value; }
  void SetLifeTime(float value) { lifeTime = value; }
  void SetWorldPosition(platform::Vector3 position);

  void GotFromPool() override { lifeTime = kLifeTime; }
  void ReleasedToPool() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // Puts the label over worldPosition (nothing without a camera or canvas).
  void Place();
};
