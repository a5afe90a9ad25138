/*
 * Shows one hunt and turns a press of its start button into a paid scene change. SetData keeps the
 * hunt's address, rebinds the button and draws the stars. RefreshAdmission stores the quoted price
 * in shown_, and TryStartHunt charges only when a freshly computed price still equals that quote.
 * Once the fee is taken starting_ is set and nothing here clears it, so the quote freezes and
 * later presses return early.
 */
#include "screens/menu/selected_hunt_popup.h"

#include "content/asset_ref.h"
#include "content/hunt.h"
#include "content/world_data_scriptable.h"
#include "platform/audio/audio.h"
#include "platform/core/debug.h"
#include "platform/core/prefab.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "screens/canvas_close_effect.h"
#include "toolkit/cached_references.h"

using namespace platform;
using com::Velmo::Tools::CachedReferences;

namespace {
constexpr const char* kGameScene = "GameScene";
}

bool SelectedHuntPopup::Active() const { return popupParent && popupParent->activeSelf(); }

SelectedHuntPopup::Admission SelectedHuntPopup::AdmissionFor(const Hunt& hunt) {
  if (hunt.CanPayAdmissionFee()) return {true, hunt.admissionCurrency, hunt.ActualBossAdmissionFee(), true};
  return {false, CurrencyType::Gems, hunt.AlternativeAdmissionFee(), hunt.CanPayAlternativeAdmissionFee()};
}

// A ticket fee of 2 reads as the currency's glyph and "x2"; a gem fee of 50 reads as the gem glyph
// and "50", with no "x".
std::string SelectedHuntPopup::AdmissionText(const Admission& admission) {
  if (admission.ticket)
    return CachedReferences::CurrencyGlyph(admission.currency) + "x" + std::to_string(admission.amount);
  return CachedReferences::CurrencyGlyph(CurrencyType::Gems) + std::to_string(admission.amount);
}

void SelectedHuntPopup::SetData(const Hunt& data) {
  // Only the address is kept and a later press reads through it, so the hunt must outlive its time
  // in the pop-up.
  hunt_ = &data;
  worldData = data.WorldData();
  huntIndex = worldData ? worldData->GetHuntIndex(data.HuntID()) : -1;
  if (bossImage) {
    bossImage->sprite = data.bossIcon.LoadForDrawing();
    bossImage->SetEnabled(bossImage->sprite != nullptr);
  }
  if (bossName) bossName->SetText("Hunt for the\n<size=160%>" + data.bossName);
  if (description) description->SetText(data.bossDescription);
  if (startButton) {
    startButton->SetInteractable(!starting_);
    // The same button serves each hunt shown; without the clearing, every SetData would add a
    // listener and one press would run TryStartHunt several times.
    startButton->onClick.RemoveAllListeners();
    startButton->onClick.AddListener([this] { TryStartHunt(); });
  }
  shown_ = {};
  RefreshAdmission();

  const int stars = data.StarsCompleted();
  for (size_t i = 0; i < starFills.size(); ++i) {
    Image* star = starFills[i];
    if (!star) continue;
    const int index = static_cast<int>(i);
    // An earlier SetData may have left an endless fade on this star, which would go on changing
    // the alpha after the reset to white. With 1 star won, star 0 is solid, star 1 blinks and star
    // 2 is hidden.
    DOKill(star);
    star->SetColor(Color::white());
    star->gameObject()->SetActive(index <= stars);
    // The star to earn next blinks.
    if (index == stars)
      DOFade(star, 0, kBlinkDuration).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
  }
}

void SelectedHuntPopup::RefreshAdmission() {
  if (!hunt_ || starting_) return;
  shown_ = AdmissionFor(*hunt_);
  if (admissionFee) admissionFee->SetText(AdmissionText(shown_));
}

void SelectedHuntPopup::TryStartHunt() {
  if (!hunt_ || starting_) return;
  PlayerData* wallet = PlayerData::Instance();
  LevelManager* levels = LevelManager::Instance();
  if (!wallet || !levels) {
    Debug::LogError("SelectedHuntPopup: no wallet or LevelManager; the hunt " + hunt_->bossName + " does not start");
    return;
  }
  const Hunt& hunt = *hunt_;
  if (!hunt.Unlocked()) {
    // Nothing to sell for a locked hunt: the gem fallback below would take gems for nothing.
    Debug::LogWarning("SelectedHuntPopup: the hunt " + hunt.bossName + " is locked");
    return;
  }
  if (!hunt.CanStart()) {
    // Neither fee is payable: short of gems, so this opens the gem quick shop and charges nothing.
    wallet->SpendGems(hunt.AlternativeAdmissionFee());
    return;
  }
  const Admission now = AdmissionFor(hunt);
  // If a ticket was quoted but has since been spent, the price falls back to gems: this press only
  // redraws the button, and the next one pays.
  if (now.ticket != shown_.ticket || now.currency != shown_.currency || now.amount != shown_.amount) {
    // The wallet changed since the price was shown: show the price that would be charged.
    RefreshAdmission();
    return;
  }
  // Checked before the payment, so a missing scene costs the player nothing.
  if (!SceneManager::HasScene(kGameScene)) {
    Debug::LogError("SelectedHuntPopup: no \"GameScene\" to start the hunt in");
    return;
  }
  CachedReferences::PlaySFX(AudioClip::Load("click"), false);
  // The last step that can refuse. starting_ is set only after it, so a failed payment leaves the
  // button usable.
  if (!wallet->RemoveCurrency(now.currency, now.amount)) {
    Debug::LogError("SelectedHuntPopup: the admission of " + hunt.bossName + " could not be paid");
    return;
  }
  starting_ = true;
  if (startButton) startButton->SetInteractable(false);
  levels->SetGameMode(LevelManager::GameMode::Hunt);
  levels->SetSelectedHunt(hunt);
  // The load waits on the closing circle, so that hiding the page cannot strand a paid hunt.
  wardkeep::CloseAndLoadScene(kGameScene, kStartDelay);
}
