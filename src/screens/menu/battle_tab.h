#pragma once
// BattleTab: the menu's battle page. Shows the selected world's card (WorldUIUpdater) with the
// buttons to the neighbouring unlocked worlds, the castle picture that grows with the castle-size
// talent, and sells a refill of lives for gems in its lives panel. When first enabled it hands the
// screen's sleep back to the device, hides the lives panel, fills the card and the castle, plays
// the menu music looping and offers the next tutorial (TutorialsManager::StartNextTutorial). While
// enabled it follows the wallet's lives: the refill button is clickable iff lives are not full, and
// full lives close the panel.
#include <memory>
#include <vector>

#include "content/currency_type.h"
#include "platform/core/event.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
class Sprite;
struct AudioClip;
}  // namespace platform
class WorldUIUpdater;

class BattleTab : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr int kRefillPrice = 100;  // gems
  // The castle picture is drawn at its own size divided by this.
  static constexpr float kCastleSizeDivisor = 3.5f;

  WorldUIUpdater* selectedLevelUI = nullptr;
  platform::Button* previousWorldButton = nullptr;
  platform::Button* nextWorldButton = nullptr;
  platform::Image* castleImage = nullptr;
  // Indexed by the castle-size talent's whole value + 1; null entries leave the picture as it is
  // (a headless run loads no art).
  std::vector<std::shared_ptr<platform::Sprite>> castleSprites;
  const platform::AudioClip* menuMusic = nullptr;
  platform::Button* battleButton = nullptr;  // the start button (a StartButton on its object)
  platform::GameObject* purchaseLivesPanel = nullptr;
  platform::Button* refillLivesButton = nullptr;

  // The card of the selected world (with the previous world's picture for a new world's
  // presentation), then the world buttons.
  void UpdateMenuSelectedWorld();
  void UpdateCastleImage();
  // Previous shown iff there is a world before the selected one and it is unlocked; next likewise.
  void UpdateWorldButtons();
  void MoveNextWorld();
  void MovePreviousWorld();
  // Shows the lives panel, only when lives are not full.
  void OpenPurchaseLivesPanel();
  void ClosePurchaseLivesPanel();
  // Pays kRefillPrice gems and fills the lives; short of gems the gem quick shop opens instead.
  // With full lives nothing is charged.
  void RefillLives();
  // The wallet's change event: for Lives, the refill button's state and closing the panel.
  void UpdateLivesRefillButton(CurrencyType currencyType, int newAmount);
  // The index into castleSprites the castle-size talent picks (clamped, with an error when the
  // talent asks for a picture there is none of).
  int CastleSpriteIndex() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetRefillClickable();
  platform::EventToken walletToken_ = 0;
};
