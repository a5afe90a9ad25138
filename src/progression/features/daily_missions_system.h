#pragma once
// Daily missions: missions with a goal and a progress counter. The system is unfinished by
// design: missions live only in memory, start from the values set on the scene object, and
// nothing in the game advances them or shows them.
#include <deque>
#include <string>

#include "platform/core/game_object.h"
#include "toolkit/unique_id.h"

class DailyMission {
 public:
  std::string missionName;
  std::string missionDescription;
  int missionProgress = 0;
  int missionGoal = 0;
  com::Velmo::Tools::UniqueID uniqueID;  // a new id per mission

  DailyMission(std::string missionName, std::string missionDescription, int missionGoal);

  bool IsCompleted() const { return missionProgress >= missionGoal; }
  void Reset() { missionProgress = 0; }
  void AddProgress(int amount) { missionProgress += amount; }
};

// The missions' screen: no behaviour yet.
class DailyMissionsUI : public platform::Behaviour {};

class DailyMissionsSystem : public platform::Behaviour {
 public:
  // A deque keeps each mission (and its id) at a stable address as missions are added.
  std::deque<DailyMission> dailyMissions;

  // The live instance, found in the loaded scenes (inactive included) on first use together with
  // the DailyMissionsUI on its object; null when there is none.
  static DailyMissionsSystem* Instance();
  static DailyMissionsUI* UI();

  // Logs "Daily Mission Completed: " + name for every mission whose progress reached its goal.
  void CheckDailyMissions() const;
  void ResetDailyMissions();

  void OnDestroy() override;

 private:
  static inline platform::Ref<DailyMissionsSystem> instance;
  static inline platform::Ref<DailyMissionsUI> ui;
};
