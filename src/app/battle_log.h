#pragma once
// BattleLog: the run's account of its battles (--battles N). It prints one line per battle the
// moment its end screen shows ("Battle 1-2: Victory at wave 10/10 after 55.0 s"), and once N
// battles are over and the menu is back it ends the run. It lives for the whole run.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

class BattleLog : public platform::Behaviour {
 public:
  int battlesWanted = 0;  // 0: count and print, never end the run
  int battlesPlayed = 0;
  int victories = 0;
  std::vector<std::string> lines;

  // A new persistent log object.
  static BattleLog* Create(int battlesWanted);
  // The run's log; null when there is none.
  static BattleLog* Instance();

  bool Done() const { return battlesWanted > 0 && battlesPlayed >= battlesWanted; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void BattleShown(bool victory);
  void SceneLoaded(const std::string& name);
  platform::EventToken shownToken_ = 0;
  platform::EventToken sceneToken_ = 0;
};
