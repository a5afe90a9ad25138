#include "skills/card_selection_prefab.h"

#include "platform/core/game_object.h"
#include "skills/card_selection_ui.h"

// STUB: the card screen helper fills this file in.

namespace skills {

CardSelectionUI* BuildCardSelectionScreen() {
  platform::GameObject* go = platform::GameObject::Create("CardSelectionUI");
  go->SetActive(false);
  return go->AddComponent<CardSelectionUI>();
}

void BuildHudSkillIcons(platform::Transform*, SkillsManager&) {}

}  // namespace skills
