#pragma once
// DamageNumbersManager: floating numbers and texts over the battlefield (damage, "+1g", "+1xp"),
// pooled DamageText labels on the HUD canvas that follow the camera's view of their world points.
// A warm battle allocates nothing per number: labels come from the pool, and a label is laid out
// only when it gets a new text or colour.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "screens/hud/damage_text.h"
#include "toolkit/velmo_object_pooler.h"

namespace platform {
class Camera;
class Canvas;
}  // namespace platform

class DamageNumbersManager : public platform::Behaviour {
 public:
  com::Velmo::Tools::VelmoObjectPooler<DamageText> pooler;
  // The most labels on the field at once: past it the oldest label is reused for the new number,
  // so a storm of hits (hundreds of shots a frame) neither builds labels nor floods the screen.
  int maxOnField = 80;
  // Where the labels are projected: the battle's camera and the canvas the labels are on.
  platform::Camera* camera = nullptr;
  platform::Canvas* canvas = nullptr;

  DamageNumbersManager();

  void CreateDamageText(platform::Vector3 position, int damage, platform::Color color);
  void CreateFloatingText(platform::Vector3 position, const std::string& text, platform::Color color);

  // The labels on the field, oldest first.
  const std::vector<DamageText*>& ActiveTexts() const { return active_; }

  void Awake() override;
  // Makes the pool's first labels up front, so the first hits of a battle build nothing.
  void Start() override;

 private:
  friend class DamageText;
  DamageText* Take(platform::Vector3 position, platform::Color color);
  void Forget(DamageText* text);
  std::vector<DamageText*> active_;
};
