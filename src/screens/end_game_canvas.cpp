#include "screens/end_game_canvas.h"

#include "battle/game_manager.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"

void EndGameCanvas::Show(bool isVictory, const std::vector<GameReward>& rewards) {
  shown = true;
  victory = isVictory;
  rewardList = rewards;
  if (topVictory) topVictory->SetActive(isVictory);
  if (topDefeat) topDefeat->SetActive(!isVictory);
  const GameManager* gm = GameManager::Instance();
  const std::string name = gm ? gm->battleName : std::string();
  if (infoTextVictory) infoTextVictory->SetText(name);
  if (infoTextDefeat) infoTextDefeat->SetText(name);
  if (menuBtn) {
    menuBtn->onClick.RemoveAllListeners();
    menuBtn->onClick.AddListener([this] { ReturnToMenu(); });
  }
  platform::Debug::Log(isVictory ? "Battle over: Victory" : "Battle over: Defeat");
  OnShown.Invoke(isVictory);
}

void EndGameCanvas::ReturnToMenu() {
  if (menuBtn) menuBtn->SetInteractable(false);
  if (!platform::SceneManager::HasScene("GameScene")) {
    platform::Debug::LogError("EndGameCanvas: no scene to return to");
    return;
  }
  platform::SceneManager::LoadScene("GameScene");
}

void EndGameCanvas::ClickedDoubleReward() {
  if (doubleRewardPaid_) return;
  const GameManager* gm = GameManager::Instance();
  PlayerData* wallet = PlayerData::Instance();
  if (!gm || !wallet) {
    platform::Debug::LogError("EndGameCanvas: no battle or wallet to pay the double reward into");
    return;
  }
  doubleRewardPaid_ = true;
  const int gold = gm->CurrentGoldGained();
  if (gold > 0) wallet->AddCurrency(CurrencyType::Gold, gold);
}
