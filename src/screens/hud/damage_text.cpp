#include "screens/hud/damage_text.h"

#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/hud/damage_numbers_manager.h"
#include "toolkit/velmo_utilities.h"

void DamageText::SetText(const std::string& value) {
  // Assigned into the labels' own strings: no allocation once they have held a text this long.
  if (text) text->text = value;
  if (shadow) shadow->text = value;
}

void DamageText::SetDamage(int value) {
  damage = value;
  SetText(std::to_string(value));  // short enough for the small-string buffer
}

void DamageText::SetColor(platform::Color color) {
  if (text) text->SetColor(color);
}

void DamageText::SetWorldPosition(platform::Vector3 position) {
  worldPosition = position;
  Place();
}

void DamageText::ReleasedToPool() {
  if (manager) manager->Forget(this);
}

void DamageText::OnDestroy() {
  if (manager) manager->Forget(this);
  manager = nullptr;
}

void DamageText::Update() {
  const float dt = platform::Time::deltaTime;
  worldPosition += direction * (speed * dt);
  lifeTime -= dt;
  if (lifeTime <= 0 && !inPool) {
    if (objectPool)
      objectPool->Release(this);
    else {
      // Made outside a pool (tools): leave the field all the same.
      gameObject()->SetActive(false);
      if (manager) manager->Forget(this);
    }
  }
}

void DamageText::LateUpdate() { Place(); }

void DamageText::Place() {
  if (!manager || !manager->camera || !manager->canvas) return;
  const platform::Vector3 at =
      com::Velmo::Tools::VelmoUtilities::WorldToCanvasSpace(worldPosition, manager->camera, manager->canvas);
  transform()->SetPosition(at);
}
