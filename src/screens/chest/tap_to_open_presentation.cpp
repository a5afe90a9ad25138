/*
 * Counts taps on a presentation and carries it from its appearance to its destruction. Awake
 * subscribes to the trigger and to the open effect, Start takes hold of the music, and Clicked
 * then raises clickCount until the open effect, or Clicked itself when there is none, calls
 * Reveal. From there two flags steer further taps: showingItems passes them to the subclass, and
 * completedAnimation turns the next one into a close. The trigger and the open effect must be set
 * before Awake, which subscribes only to what it finds.
 */
#include "screens/chest/tap_to_open_presentation.h"

#include <string>

#include "platform/audio/haptics.h"
#include "platform/core/debug.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/rect_transform.h"
#include "progression/towers_manager.h"
#include "screens/chest/chest_click_trigger.h"
#include "screens/chest/chest_feedback.h"
#include "screens/chest/chest_presentation.h"
#include "screens/effects/sound_manager.h"

using platform::HapticPreset;
using platform::Haptics;

void TapToOpenPresentation::Attach(const wardkeep::ChestPresentation& parts) {
  clickTrigger = parts.clickTrigger;
  appearFeedback = parts.appearFeedback;
  clickFeedback = parts.clickFeedback;
  openFeedback = parts.openFeedback;
  tapToContinue = parts.tapToContinue;
  tapToContinueTxt = parts.tapToContinueTxt;
  tapHint = parts.tapHint;
  tapPips = parts.tapPips;
}

void TapToOpenPresentation::Awake() {
  if (clickTrigger) _clickToken = clickTrigger->pointerDown.Subscribe([this] { Clicked(); });
  // The reveal follows the open effect, however long the template makes it.
  if (openFeedback) _openToken = openFeedback->played.Subscribe([this] { Reveal(); });
}

void TapToOpenPresentation::Start() {
  wardkeep::HideTapToContinue(tapToContinue, tapToContinueTxt);
  if (SoundManager* sound = SoundManager::Instance()) {
    // Either hold is taken under the same id that ReleaseMusic later gives back. The flag is set
    // only when a SoundManager took the hold, so nothing is restored that was never held.
    if (MutesMusic())
      sound->MuteMusic(uniqueID.ToString());
    else
      sound->LowerMusic(uniqueID.ToString());
    _musicHeld = true;
  }
  PlaySFX(onAppearSFX, 1.0f);
  if (appearFeedback) appearFeedback->Play();
}

void TapToOpenPresentation::OnDestroy() {
  ReleaseMusic();
  if (clickTrigger && _clickToken) clickTrigger->pointerDown.Unsubscribe(_clickToken);
  if (openFeedback && _openToken) openFeedback->played.Unsubscribe(_openToken);
}

void TapToOpenPresentation::ReleaseMusic() {
  if (!_musicHeld) return;
  // Cleared before the restore, so Close followed by OnDestroy gives the music back once.
  _musicHeld = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->RestoreMusic(uniqueID.ToString());
}

void TapToOpenPresentation::Close() {
  ReleaseMusic();
  platform::Destroy(gameObject());
}

bool TapToOpenPresentation::BeginReveal() {
  if (_revealStarted) return false;
  _revealStarted = true;
  return true;
}

void TapToOpenPresentation::Clicked() {
  // A closed presentation can still receive a tap while its destruction is pending; without this
  // check it would play the close again.
  if (gameObject()->IsDestroyPending()) return;
  if (appearFeedback) appearFeedback->Stop();
  if (clickFeedback) clickFeedback->Stop();
  // The count keeps rising after the opening tap, so later taps match neither branch below and
  // reach only the two flag checks.
  ++clickCount;
  // The model's rest pose: upright at its own size.
  if (platform::RectTransform* model = Model()) {
    model->SetLocalEulerAngles({0, 0, 0});
    model->SetLocalScale({1, 1, 1});
  }
  wardkeep::ShowTapProgress(tapPips, tapHint, clickCount);

  if (clickCount < wardkeep::kTapsToOpen) {
    if (clickFeedback) {
      // Taps 1 to 4 give intensities 1.25, 1.5, 1.75 and 2; the value passed with the tap sound
      // climbs from 1.1 to 1.4, then 1.5 on the opening tap.
      clickFeedback->intensity = 1 + 0.25f * static_cast<float>(clickCount);
      clickFeedback->Play();
    }
    OnTap();
    Haptics::PlayPreset(HapticPreset::LightImpact);
    PlaySFX(TapSound(), 1 + 0.1f * static_cast<float>(clickCount));
  } else if (clickCount == wardkeep::kTapsToOpen) {
    PlaySFX(TapSound(), 1.5f);
    PlaySFX(onOpenSFX, 1.0f);
    DelayedAction(kCreakDelay, [this] { PlaySFX(creakSFX, 1.0f); });
    // Without an effect no played event would arrive, so Reveal is called directly and then runs
    // before OnOpen.
    if (openFeedback)
      openFeedback->Play();
    else
      Reveal();
    OnOpen();
    Haptics::PlayPreset(HapticPreset::Success);
  }

  if (completedAnimation) {
    PlaySFX(closeSFX, 1.0f);
    Close();
    return;
  }
  if (showingItems) OnTapDuringReveal();
}

void TapToOpenPresentation::StoreUnlockOnce(const char* who, const char* kind, const std::string* name,
                                            platform::InplaceFunction<void(TowersManager&), 32> unlock) {
  // The flag is set only after `unlock` has run, so an attempt that failed for want of a name or a
  // manager can be repeated by a later call.
  if (_unlockStored) return;
  if (!name) {
    platform::Debug::LogError(std::string(who) + ": no " + kind + " was loaded; nothing to unlock");
    return;
  }
  TowersManager* towers = TowersManager::Instance();
  if (!towers) {
    platform::Debug::LogError(std::string(who) + ": no TowersManager to unlock " + *name);
    return;
  }
  unlock(*towers);
  _unlockStored = true;
}

void TapToOpenPresentation::RevealCard(platform::GameObject* card) {
  if (!BeginReveal()) return;
  showingItems = true;
  // Stored before the animation starts, so closing or destroying the presentation during the
  // pop-in does not lose the unlock.
  StoreUnlock();
  StartRoutine(_PopInCard(card));
}

void TapToOpenPresentation::StoreAndClose() {
  StoreUnlock();
  Close();
}

platform::Routine TapToOpenPresentation::_PopInCard(platform::GameObject* card) {
  co_await platform::NextFrame{};
  if (card) {
    card->SetActive(true);
    card->transform()->SetLocalScale({0.3f, 0.3f, 1});
    platform::DOScale(card->transform(), 1.0f, 0.45f).SetEase(platform::Ease::OutBack);
  }
  // The wait runs beside the 0.45 s scale tween, so the prompt comes about 0.05 s after the card
  // settles. A null card still gets here, which keeps the presentation closable.
  co_await platform::Seconds{kPromptDelay};
  wardkeep::ShowTapToContinue(tapToContinue, tapToContinueTxt);
  completedAnimation = true;
}
