/*
 * Keeps the menu's battle page in step with the selected world, the castle talent and the wallet's
 * lives. LevelManager holds the selection: a move changes it there, and UpdateMenuSelectedWorld
 * then redraws the card and both arrows from what it reads back. Lives follow the wallet's change
 * event, which is subscribed only while the page is enabled, so a refill acts on the wallet and
 * the event handler brings the button and panel up to date.
 */
#include "screens/menu/battle_tab.h"

#include <cmath>
#include <string>

#include "content/talent_effect.h"
#include "content/world_data_scriptable.h"
#include "platform/app/screen.h"
#include "platform/audio/audio.h"
#include "platform/core/debug.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "progression/talents_manager.h"
#include "screens/menu/world_ui_updater.h"
#include "tutorials/tutorials_manager.h"

using platform::Debug;

void BattleTab::Start() {
  // The battle keeps the screen awake; the menu leaves it to the device again.
  platform::Screen::sleepTimeout = platform::Screen::SystemSetting;
  if (purchaseLivesPanel) purchaseLivesPanel->SetActive(false);
  UpdateMenuSelectedWorld();
  UpdateCastleImage();
  if (menuMusic) platform::Audio::Player().PlayMusic(*menuMusic, true);
  // The page's first showing in a menu visit offers the next tutorial. Start runs on the frame
  // after the scene was built, so the load has finished and the manager has re-opened the
  // unfinished part of its chain.
  if (TutorialsManager* tutorials = TutorialsManager::Instance()) tutorials->StartNextTutorial();
}

void BattleTab::OnEnable() {
  // The listener captures this page, so each subscription is paired with the Unsubscribe in
  // OnDisable through the token.
  walletToken_ = PlayerData::OnCurrencyUpdated.Subscribe(
      [this](CurrencyType type, int amount) { UpdateLivesRefillButton(type, amount); });
  // Lives may have changed while the page was disabled and not listening, so the button is set
  // from the wallet now.
  SetRefillClickable();
}

void BattleTab::OnDisable() {
  PlayerData::OnCurrencyUpdated.Unsubscribe(walletToken_);
  walletToken_ = 0;
}

void BattleTab::UpdateMenuSelectedWorld() {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  const WorldDataScriptable* world = levels->GetSelectedWorld();
  if (selectedLevelUI && world) {
    const int index = levels->SelectedWorld();
    // The first world has no predecessor, so index 0 passes null; the index test must come first
    // because it guards the read at index - 1.
    const platform::Sprite* previous =
        index > 0 && levels->worlds[index - 1] ? levels->worlds[index - 1]->CurrentWorldBackground() : nullptr;
    selectedLevelUI->UpdateWorld(world, previous);
  }
  UpdateWorldButtons();
}

void BattleTab::UpdateWorldButtons() {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  const int index = levels->SelectedWorld();
  const int count = static_cast<int>(levels->worlds.size());
  // The range test comes before the lookup, so a neighbour outside the list or a null entry counts
  // as locked. With three worlds and index 2 selected, next is hidden and previous depends on
  // world 1.
  auto unlocked = [&](int i) { return i >= 0 && i < count && levels->worlds[i] && levels->worlds[i]->WorldUnlocked(); };
  if (previousWorldButton) previousWorldButton->gameObject()->SetActive(index > 0 && unlocked(index - 1));
  if (nextWorldButton) nextWorldButton->gameObject()->SetActive(index < count - 1 && unlocked(index + 1));
}

void BattleTab::MoveNextWorld() {
  if (LevelManager* levels = LevelManager::Instance()) levels->MoveSelectedWorldNext();
  UpdateMenuSelectedWorld();
}

void BattleTab::MovePreviousWorld() {
  if (LevelManager* levels = LevelManager::Instance()) levels->MoveSelectedWorldPrevious();
  UpdateMenuSelectedWorld();
}

int BattleTab::CastleSpriteIndex() const {
  const TalentsManager* talents = TalentsManager::Instance();
  const float value = talents ? talents->GetTalentValue(TalentEffect::CastleSize) : 0.0f;
  // The fraction is dropped before the 1 is added: a value of 2.7 gives picture 3, and no talents
  // manager gives 0 and so picture 1.
  const int wanted = static_cast<int>(std::trunc(value)) + 1;
  const int last = static_cast<int>(castleSprites.size()) - 1;
  // No pictures at all gives -1 without an error, and UpdateCastleImage then leaves the image
  // alone.
  if (last < 0) return -1;
  // With five pictures the last index is 4, so a talent value of 4 wants 5, logs castle size 4 and
  // settles for picture 4.
  if (wanted < 0 || wanted > last) {
    Debug::LogError("No castle picture for castle size " + std::to_string(wanted - 1) +
                    " (pictures: " + std::to_string(castleSprites.size()) + ")");
    return wanted < 0 ? 0 : last;
  }
  return wanted;
}

void BattleTab::UpdateCastleImage() {
  const int index = CastleSpriteIndex();
  if (!castleImage || index < 0) return;
  const std::shared_ptr<platform::Sprite>& picture = castleSprites[index];
  if (!picture) return;
  castleImage->sprite = picture;
  // The rect is resized with every picture because the pictures may differ in size; one 700 wide
  // is drawn 200 wide.
  if (platform::RectTransform* rect = castleImage->rectTransform())
    rect->SetSizeDelta(picture->size() / kCastleSizeDivisor);
}

void BattleTab::OpenPurchaseLivesPanel() {
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet || wallet->LivesAreFull() || !purchaseLivesPanel) return;
  SetRefillClickable();
  purchaseLivesPanel->SetActive(true);
}

void BattleTab::ClosePurchaseLivesPanel() {
  if (purchaseLivesPanel) purchaseLivesPanel->SetActive(false);
}

void BattleTab::RefillLives() {
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet || wallet->LivesAreFull()) return;
  // The refill is handed over as the callback of the payment, so lives are filled by the wallet's
  // spending step and not directly here. It captures the wallet alone and needs nothing from this
  // page.
  wallet->SpendGems(kRefillPrice, [wallet] { wallet->RefillLives(); });
}

void BattleTab::UpdateLivesRefillButton(CurrencyType currencyType, int) {
  // The amount is ignored; fullness is asked of the wallet, which also knows the limit.
  if (currencyType != CurrencyType::Lives) return;
  SetRefillClickable();
  PlayerData* wallet = PlayerData::Instance();
  if (wallet && wallet->LivesAreFull()) ClosePurchaseLivesPanel();
}

void BattleTab::SetRefillClickable() {
  PlayerData* wallet = PlayerData::Instance();
  if (refillLivesButton) refillLivesButton->SetInteractable(wallet && !wallet->LivesAreFull());
}
