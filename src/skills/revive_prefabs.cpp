#include "skills/revive_prefabs.h"

#include "platform/core/game_object.h"
#include "skills/opportunity_rv.h"
#include "skills/revive_animation.h"
#include "skills/revive_canvas.h"

// STUB: the revive helper fills this file in.

namespace skills {

platform::Prefab RevivePrefab() {
  return platform::Prefab("ReviveCanvas", [](platform::Transform* parent) {
    platform::GameObject* go = platform::GameObject::Create("ReviveCanvas", parent);
    go->AddComponent<ReviveCanvas>();
    return go;
  });
}

ReviveAnimation* BuildReviveAnimation(platform::Transform* hud) {
  platform::GameObject* go = platform::GameObject::Create("ReviveAnimation", hud);
  auto* animation = go->AddComponent<ReviveAnimation>();
  go->SetActive(false);
  return animation;
}

OpportunityRV* BuildOpportunityRV(platform::Transform* hud) {
  platform::GameObject* go = platform::GameObject::Create("OpportunityRV", hud);
  auto* offer = go->AddComponent<OpportunityRV>();
  go->SetActive(false);
  return offer;
}

}  // namespace skills
