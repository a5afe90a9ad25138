#include "screens/menu/new_tower_anim.h"

#include <cmath>

#include "content/tower_skill_card_data.h"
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

namespace {

// The arm's angle through one swing (t 0..1): raise slowly, strike fast, settle back.
float SwingAngle(float t) {
  if (t < 0.45f) {
    const float u = t / 0.45f;
    return 75 * (1 - (1 - u) * (1 - u));
  }
  if (t < 0.58f) {
    const float u = (t - 0.45f) / 0.13f;
    return 75 - 105 * u * u;
  }
  const float u = (t - 0.58f) / 0.42f;
  return -30 * (1 - u);
}

}  // namespace

// ---- the builders ----

void NewTowerAnim::Builder::Start() {
  if (!body) return;
  // A slow breathing bob while nobody taps.
  _idle = platform::DOScale(body, platform::Vector3{1.03f, 0.97f, 1}, 0.7f)
              .SetEase(platform::Ease::InOutSine)
              .SetLoops(-1, platform::LoopType::Yoyo)
              .handle();
}

void NewTowerAnim::Builder::ChangeAnimation(const std::string& newState) {
  state = newState;
  if (newState == "build")
    Swing(1);
  else if (newState == "build_loop")
    Swing(-1);
  else
    platform::Tweens::Kill(_swing);
}

void NewTowerAnim::Builder::Swing(int loops) {
  platform::Tweens::Kill(_swing);
  ++swings;
  if (!arm) return;
  platform::RectTransform* a = arm;
  platform::RectTransform* b = body;
  const float f = facing;
  _swing = platform::Tweens::To(0.0f, 1.0f, kSwingDuration,
                                [a, b, f](float t) {
                                  a->SetLocalEulerAngles({0, 0, f * SwingAngle(t)});
                                  // The whole figure dips on the blow.
                                  if (b && t > 0.5f && t < 0.7f) {
                                    const float k = std::sin((t - 0.5f) / 0.2f * 3.14159265f) * 0.06f;
                                    b->SetLocalScale({1 + k, 1 - k, 1});
                                  }
                                })
               .SetEase(platform::Ease::Linear)
               .SetLoops(loops)
               .SetTarget(a)
               .handle();
}

// ---- the presentation ----

void NewTowerAnim::LoadTowerData(const TowerSkillCardData& tower) {
  towerData = &tower;
  towerID = &tower.skillID;
  SpriteRef picture = tower.towerIcon;
  if (tower.levels.size() >= 5)
    picture = tower.levels[4].towerLevelImage;
  else if (!tower.levels.empty())
    picture = tower.levels.back().towerLevelImage;
  if (towerImage) towerImage->sprite = picture.LoadForDrawing();
  if (towerName) towerName->SetText(tower.skillName);
  if (towerDescription) towerDescription->SetText(tower.levels.empty() ? std::string() : tower.levels[0].description);
  // A presentation without its parts (no template) can never be tapped open: rather than hold
  // the unlock back for ever, it stores it at once.
  if (!clickTrigger) InstaFinish();
}

void NewTowerAnim::Awake() {
  if (clickTrigger) _clickToken = clickTrigger->pointerDown.Subscribe([this] { Clicked(); });
  if (openFeedback) _openToken = openFeedback->played.Subscribe([this] { ShowTower(); });
}

void NewTowerAnim::Start() {
  wardkeep::HideTapToContinue(tapToContinue, tapToContinueTxt);
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->MuteMusic(uniqueID.ToString());
    _musicHeld = true;
  }
  PlaySFX(onAppearSFX, 1.0f);
  if (appearFeedback) appearFeedback->Play();
}

void NewTowerAnim::OnDestroy() {
  ReleaseMusic();
  if (clickTrigger && _clickToken) clickTrigger->pointerDown.Unsubscribe(_clickToken);
  if (openFeedback && _openToken) openFeedback->played.Unsubscribe(_openToken);
}

void NewTowerAnim::ReleaseMusic() {
  if (!_musicHeld) return;
  _musicHeld = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->RestoreMusic(uniqueID.ToString());
}

void NewTowerAnim::Clicked() {
  if (gameObject()->IsDestroyPending()) return;
  if (appearFeedback) appearFeedback->Stop();
  if (clickFeedback) clickFeedback->Stop();
  ++clickCount;
  if (buildAnim) {
    buildAnim->SetLocalEulerAngles({0, 0, 0});
    buildAnim->SetLocalScale({1, 1, 1});
  }
  wardkeep::ShowTapProgress(tapPips, tapHint, clickCount);

  if (clickCount < wardkeep::kTapsToOpen) {
    if (clickFeedback) {
      clickFeedback->intensity = 1 + 0.25f * static_cast<float>(clickCount);
      clickFeedback->Play();
    }
    if (Builder* builder = clickCount % 2 ? builder1 : builder0) builder->ChangeAnimation("build");
    Haptics::PlayPreset(HapticPreset::LightImpact);
    PlaySFX(onTapSFX1, 1 + 0.1f * static_cast<float>(clickCount));
  } else if (clickCount == wardkeep::kTapsToOpen) {
    PlaySFX(onTapSFX1, 1.5f);
    PlaySFX(onOpenSFX, 1.0f);
    DelayedAction(kCreakDelay, [this] { PlaySFX(creakSFX, 1.0f); });
    if (openFeedback)
      openFeedback->Play();
    else
      ShowTower();
    if (builder0) builder0->ChangeAnimation("build_loop");
    if (builder1) builder1->ChangeAnimation("build_loop");
    Haptics::PlayPreset(HapticPreset::Success);
  }

  if (completedAnimation) {
    PlaySFX(closeSFX, 1.0f);
    ReleaseMusic();
    platform::Destroy(gameObject());
  }
}

void NewTowerAnim::StoreUnlock() {
  if (_unlockStored) return;
  if (!towerID) {
    platform::Debug::LogError("NewTowerAnim: no tower was loaded; nothing to unlock");
    return;
  }
  TowersManager* towers = TowersManager::Instance();
  if (!towers) {
    platform::Debug::LogError("NewTowerAnim: no TowersManager to unlock " +
                              (towerData ? towerData->skillName : std::string("the tower")));
    return;
  }
  towers->UnlockTower(*towerID);
  _unlockStored = true;
}

void NewTowerAnim::ShowTower() {
  if (_showStarted) return;
  _showStarted = true;
  showingItems = true;
  StoreUnlock();
  StartRoutine(_ShowTower());
}

platform::Routine NewTowerAnim::_ShowTower() {
  co_await platform::NextFrame{};
  if (towerObj) {
    towerObj->SetActive(true);
    towerObj->transform()->SetLocalScale({0.3f, 0.3f, 1});
    platform::DOScale(towerObj->transform(), 1.0f, 0.45f).SetEase(platform::Ease::OutBack);
  }
  co_await platform::Seconds{kPromptDelay};
  wardkeep::ShowTapToContinue(tapToContinue, tapToContinueTxt);
  completedAnimation = true;
}

void NewTowerAnim::InstaFinish() {
  StoreUnlock();
  ReleaseMusic();
  platform::Destroy(gameObject());
}
