/*
 * Turns one GameReward into what a tile shows. LoadData first picks a picture and two flags by the
 * reward's type, then applies them to whichever widgets are set.
 */
#include "screens/end_game_reward.h"

#include <string>

#include "content/tower_skill_card_data.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/towers_manager.h"

void EndGameReward::LoadData(const GameReward& gameReward) {
  reward = gameReward;
  if (doubleRewardIndicator) doubleRewardIndicator->SetActive(false);
  bool showAmount = true;
  std::shared_ptr<platform::Sprite> picture;
  // Tells "keep the current picture" from "set this one, even if null": a missing gold sprite
  // clears the image, while an item leaves it alone.
  bool changePicture = true;
  switch (gameReward.rewardType) {
    case GameRewardType::Coins:
      picture = goldSprite;
      break;
    case GameRewardType::Gems:
      picture = gemsSprite;
      break;
    case GameRewardType::Experience:
      picture = expSprite;
      break;
    case GameRewardType::Item:
      changePicture = false;
      showAmount = false;
      break;
    case GameRewardType::TowerXP: {
      // Only the pointer is kept, so the ID must outlive the tile. A null ID or a missing manager
      // gives no card.
      towerID = gameReward.towerID;
      TowersManager* towers = TowersManager::Instance();
      const TowerSkillCardData* card = towers && towerID ? towers->GetTowerData(*towerID) : nullptr;
      // The icon where it can be drawn; a headless run (or a tower unknown here) keeps the picture.
      picture = card ? card->towerIcon.LoadForDrawing() : nullptr;
      changePicture = picture != nullptr;
      break;
    }
  }
  if (image && changePicture) image->sprite = picture;
  if (amountTxt) {
    amountTxt->gameObject()->SetActive(showAmount);
    if (showAmount) amountTxt->SetText(std::to_string(gameReward.amount));
  }
}
