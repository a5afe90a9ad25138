#include "tutorials/daily_reward_tutorial.h"

// STUB
bool DailyRewardTutorial::CanStartTutorial() { return false; }

// STUB
void DailyRewardTutorial::StartTutorial() {}
