// STUB: to be replaced by the experience implementation.
#include "battle/player_experience_handler.h"

#include "content/experience_curve.h"

void PlayerExperienceHandler::AddExperience(float, bool, platform::Vector3) {}
void PlayerExperienceHandler::LevelUp() {}
int PlayerExperienceHandler::GetLevelFromExp(float) { return 0; }
void PlayerExperienceHandler::Awake() {}
void PlayerExperienceHandler::OnEnable() {}
void PlayerExperienceHandler::UpdateBar() {}
