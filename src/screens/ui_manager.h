#pragma once
// UIManager: the battle's holder of screen templates; others reach it as
// GameManager::Instance()->uiManager. On creation it hides the card selection screen, which
// opens only when a draft deals cards.
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"

class CardSelectionUI;

class UIManager : public platform::Behaviour {
 public:
  CardSelectionUI* cardSelectionUI = nullptr;
  platform::Prefab gameOverScreen;  // builds an object carrying an EndGameCanvas
  platform::Prefab reviveScreen;    // builds an object carrying a ReviveCanvas

  void Awake() override;
};
