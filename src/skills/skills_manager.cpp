#include "skills/skills_manager.h"

#include "battle/game_manager.h"
#include "platform/core/scene.h"

SkillsManager* SkillsManager::Instance() { return platform::SceneManager::FindObjectOfType<SkillsManager>(); }

void SkillsManager::AddSkillSelectionCommand() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameTechnicallyOver) return;
  ++pendingSkillSelections;
}

int SkillsManager::GetCurrentSkillLevel(const SkillCardData& card) const {
  auto it = currentSkills.find(&card);
  return it == currentSkills.end() ? -1 : it->second;
}
