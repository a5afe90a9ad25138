#include "screens/end_game_canvas.h"

#include "platform/core/debug.h"

void EndGameCanvas::Show(bool isVictory, const std::vector<GameReward>& rewards) {
  shown = true;
  victory = isVictory;
  rewardList = rewards;
  platform::Debug::Log(isVictory ? "Battle over: Victory" : "Battle over: Defeat");
  OnShown.Invoke(isVictory);
}
