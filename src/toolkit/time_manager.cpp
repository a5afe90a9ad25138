/*
 * Keeps the pause reasons and turns them into the engine's time scale. The static calls only edit
 * or read the list; Update alone applies it. Awake claims the single-instance slot that Update
 * checks, and OnDestroy releases it.
 */
#include "toolkit/time_manager.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "toolkit/single_instance.h"

namespace com::Velmo::Tools {

using platform::Time;

TimeManager* TimeManager::Instance() { return SingleInstance<TimeManager>::Find(); }

void TimeManager::Awake() { SingleInstance<TimeManager>::Claim(*this); }

void TimeManager::OnDestroy() { SingleInstance<TimeManager>::Release(*this); }

void TimeManager::Update() {
  // An instance that is not the holder, or is being destroyed, must not write the time scale or
  // raise the events.
  if (IsDestroyPending() || !SingleInstance<TimeManager>::Holds(*this)) return;
  if (reasonsForPause.empty()) {
    // The scale left by the previous frame reveals the change of state, so it is tested before
    // being overwritten; listeners still see 0 here.
    if (Time::timeScale == 0) OnUnpause.Invoke();
    Time::timeScale = normalTimescale;
  } else {
    if (Time::timeScale != 0) OnPause.Invoke();
    Time::timeScale = 0;
  }
}

void TimeManager::AddReasonForPause(const std::string& reason) { reasonsForPause.push_back(reason); }

void TimeManager::RemoveReasonForPause(const std::string& reason) {
  auto it = std::find(reasonsForPause.begin(), reasonsForPause.end(), reason);
  if (it != reasonsForPause.end()) reasonsForPause.erase(it);
}

void TimeManager::RemoveAllReasonsForPause() { reasonsForPause.clear(); }

std::string TimeManager::GetReasonForPause() { return reasonsForPause.empty() ? std::string() : reasonsForPause[0]; }

bool TimeManager::HasReasonForPause(const std::string& reason) {
  return std::find(reasonsForPause.begin(), reasonsForPause.end(), reason) != reasonsForPause.end();
}

}  // namespace com::Velmo::Tools
