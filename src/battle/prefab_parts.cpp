#include "battle/prefab_parts.h"

#include <map>
#include <memory>
#include <string>

#include "content/asset_ref.h"
#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace battle {

using namespace platform;

void FitTo(SpriteRenderer* renderer, Vector2 size) {
  Vector2 unit{1, 1};
  // The sprite must be assigned before this call, because its drawn size sets the scale: a 4 by 2
  // picture fitted to 2 by 1 gets 0.5 on both axes. A picture with a zero side counts as one unit,
  // which avoids a division by zero.
  if (renderer->sprite) {
    const Vector2 drawn = renderer->sprite->worldSize();
    if (drawn.x > 0 && drawn.y > 0) unit = drawn;
  }
  renderer->transform()->SetLocalScale({size.x / unit.x, size.y / unit.y, 1});
}

SpriteRenderer* AddPicture(const char* name, Transform* parent, Vector3 localPosition, int order,
                           std::string_view sprite) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(localPosition);
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sortingOrder = order;
  if (!sprite.empty()) renderer->sprite = SpriteRef{std::string(sprite)}.LoadForDrawing();
  return renderer;
}

ParticleSystem* AddOneShotBurst(const char* name, Transform* parent, int count, float duration) {
  auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = duration;
  ps->rateOverTime = 0;
  ps->bursts = {ParticleSystem::Burst{0, count, 1, 0.01f}};
  // The cap equals the burst, so one burst fits whole.
  ps->maxParticles = count;
  return ps;
}

const AudioClip* PlayableClip(const ClipRef& ref) {
  if (ref.empty()) return nullptr;
  if (!Application::isHeadless) return ref.Get();
  static std::map<std::string, std::unique_ptr<AudioClip>> silent;
  // The reference is to the map's own slot, so filling it below stores the clip. Later calls with
  // the same name return the same pointer.
  std::unique_ptr<AudioClip>& clip = silent[ref.name];
  if (!clip) clip = std::make_unique<AudioClip>(ref.name);
  return clip.get();
}

}  // namespace battle
