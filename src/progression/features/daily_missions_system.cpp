/*
 * Finds and caches the scene's missions object together with its UI, and logs or resets the
 * missions it holds.
 */
#include "progression/features/daily_missions_system.h"

#include <utility>

#include "platform/core/debug.h"
#include "platform/core/scene.h"

DailyMission::DailyMission(std::string missionName_, std::string missionDescription_, int missionGoal_)
    : missionName(std::move(missionName_)),
      missionDescription(std::move(missionDescription_)),
      missionGoal(missionGoal_) {}

DailyMissionsSystem* DailyMissionsSystem::Instance() {
  DailyMissionsSystem* live = instance.Get();
  // An object about to be destroyed counts as gone, so both references are cleared and the scenes
  // searched again.
  if (live && !live->IsDestroyPending()) return live;
  instance = nullptr;
  ui = nullptr;
  for (DailyMissionsSystem* found : platform::SceneManager::FindObjectsOfType<DailyMissionsSystem>(true)) {
    if (found->IsDestroyPending()) continue;
    instance = found;
    ui = found->GetComponent<DailyMissionsUI>();
    return found;
  }
  return nullptr;
}

DailyMissionsUI* DailyMissionsSystem::UI() {
  // Called for its side effect: it refreshes `ui` along with `instance`.
  Instance();
  return ui.Get();
}

void DailyMissionsSystem::CheckDailyMissions() const {
  // Nothing records what was logged, so a completed mission is logged again on each call.
  for (const DailyMission& mission : dailyMissions)
    if (mission.IsCompleted()) platform::Debug::Log("Daily Mission Completed: " + mission.missionName);
}

void DailyMissionsSystem::ResetDailyMissions() {
  for (DailyMission& mission : dailyMissions) mission.Reset();
}

void DailyMissionsSystem::OnDestroy() {
  // Destroying another copy leaves the cached one alone.
  if (instance.Get() == this) {
    instance.Reset();
    ui.Reset();
  }
}
