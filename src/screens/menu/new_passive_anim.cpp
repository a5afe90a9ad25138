#include "screens/menu/new_passive_anim.h"

#include <string>

#include "content/passive_skill_card_data.h"
#include "platform/audio/haptics.h"
#include "platform/core/debug.h"
#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/towers_manager.h"
#include "screens/chest/chest_click_trigger.h"
#include "screens/chest/chest_feedback.h"
#include "screens/chest/chest_presentation.h"
#include "screens/effects/sound_manager.h"

using platform::HapticPreset;
using platform::Haptics;

void NewPassiveAnim::LoadPassiveData(const PassiveSkillCardData& skillData) {
  passiveData = &skillData;
  passiveID = &skillData.skillID;
  if (passiveImage)
    passiveImage->sprite = skillData.levels.empty() ? nullptr : skillData.levels[0].towerLevelImage.LoadForDrawing();
  if (passiveName) passiveName->SetText(skillData.skillName);
  if (passiveDescription) passiveDescription->SetText(skillData.lore);
  // A presentation without its parts (no template) can never be tapped open: rather than hold
  // the unlock back for ever, it stores it at once.
  if (!clickTrigger) InstaFinish();
}

void NewPassiveAnim::Awake() {
  if (clickTrigger) _clickToken = clickTrigger->pointerDown.Subscribe([this] { Clicked(); });
  if (openFeedback) _openToken = openFeedback->played.Subscribe([this] { ShowPassive(); });
}

void NewPassiveAnim::Start() {
  wardkeep::HideTapToContinue(tapToContinue, tapToContinueTxt);
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->MuteMusic(uniqueID.ToString());
    _musicHeld = true;
  }
  PlaySFX(onAppearSFX, 1.0f);
  if (appearFeedback) appearFeedback->Play();
}

void NewPassiveAnim::OnDestroy() {
  ReleaseMusic();
  if (clickTrigger && _clickToken) clickTrigger->pointerDown.Unsubscribe(_clickToken);
  if (openFeedback && _openToken) openFeedback->played.Unsubscribe(_openToken);
}

void NewPassiveAnim::ReleaseMusic() {
  if (!_musicHeld) return;
  _musicHeld = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->RestoreMusic(uniqueID.ToString());
}

void NewPassiveAnim::Clicked() {
  if (gameObject()->IsDestroyPending()) return;
  if (appearFeedback) appearFeedback->Stop();
  if (clickFeedback) clickFeedback->Stop();
  ++clickCount;
  if (chestObj) {
    chestObj->SetLocalEulerAngles({0, 0, 0});
    chestObj->SetLocalScale({1, 1, 1});
  }
  wardkeep::ShowTapProgress(tapPips, tapHint, clickCount);

  if (clickCount < wardkeep::kTapsToOpen) {
    if (clickFeedback) {
      clickFeedback->intensity = 1 + 0.25f * static_cast<float>(clickCount);
      clickFeedback->Play();
    }
    Haptics::PlayPreset(HapticPreset::LightImpact);
    PlaySFX(onTapSFX, 1 + 0.1f * static_cast<float>(clickCount));
  } else if (clickCount == wardkeep::kTapsToOpen) {
    PlaySFX(onTapSFX, 1.5f);
    PlaySFX(onOpenSFX, 1.0f);
    DelayedAction(kCreakDelay, [this] { PlaySFX(creakSFX, 1.0f); });
    if (openFeedback)
      openFeedback->Play();
    else
      ShowPassive();
    Haptics::PlayPreset(HapticPreset::Success);
  }

  if (completedAnimation) {
    PlaySFX(closeSFX, 1.0f);
    ReleaseMusic();
    platform::Destroy(gameObject());
  }
}

void NewPassiveAnim::StoreUnlock() {
  if (_unlockStored) return;
  if (!passiveData) {
    platform::Debug::LogError("NewPassiveAnim: no passive was loaded; nothing to unlock");
    return;
  }
  TowersManager* towers = TowersManager::Instance();
  if (!towers) {
    platform::Debug::LogError("NewPassiveAnim: no TowersManager to unlock " + passiveData->skillName);
    return;
  }
  towers->UnlockPassive(*passiveData);
  _unlockStored = true;
}

void NewPassiveAnim::ShowPassive() {
  if (_showStarted) return;
  _showStarted = true;
  showingItems = true;
  StoreUnlock();
  StartRoutine(_ShowPassive());
}

platform::Routine NewPassiveAnim::_ShowPassive() {
  co_await platform::NextFrame{};
  if (passiveObj) {
    passiveObj->SetActive(true);
    passiveObj->transform()->SetLocalScale({0.3f, 0.3f, 1});
    platform::DOScale(passiveObj->transform(), 1.0f, 0.45f).SetEase(platform::Ease::OutBack);
  }
  co_await platform::Seconds{kPromptDelay};
  wardkeep::ShowTapToContinue(tapToContinue, tapToContinueTxt);
  completedAnimation = true;
}

void NewPassiveAnim::InstaFinish() {
  StoreUnlock();
  ReleaseMusic();
  platform::Destroy(gameObject());
}
