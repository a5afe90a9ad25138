/*
 * Keeps the music, sound and vibration switches, pauses the battle behind the options panel, and
 * takes the player from a battle back to the menu. A switch is flipped, saved to Prefs and applied
 * in one go by Toggle, while Awake loads the saved values. Pause and Unpause hold and release time
 * under kPauseReason, next to pauses held by others. BackToMenu settles the cost of leaving,
 * clears all pauses and loads the menu after a short delay; from then on leaving_ blocks Escape
 * and a second exit.
 */
#include "screens/options_panel.h"

#include <cstdint>

#include "battle/game_manager.h"
#include "content/asset_ref.h"
#include "content/content_database.h"
#include "platform/app/application.h"
#include "platform/app/input.h"
#include "platform/audio/haptics.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/routines/routine.h"
#include "platform/storage/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "screens/effects/sound_manager.h"
#include "screens/menu_scene.h"
#include "toolkit/cached_references.h"
#include "toolkit/time_manager.h"

using com::Velmo::Tools::TimeManager;

namespace {

constexpr int32_t kEscapeKey = 27;  // the key code of Escape (its ASCII control code)

// A setting never saved counts as on; a stored value other than 1 counts as off.
bool StoredOn(const char* key) { return platform::Prefs::GetInt(key, 1) == 1; }

void SetShown(platform::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

// Searches again once the remembered panel is gone or about to be destroyed. The search takes in
// inactive objects, and the panel found is switched on so that it can start up; its first OnEnable
// closes it, so looking it up does not open the options.
OptionsPanel* OptionsPanel::Instance() {
  if (instance_ && !instance_->IsDestroyPending()) return instance_;
  instance_ = platform::SceneManager::FindObjectOfType<OptionsPanel>(true);
  if (instance_) instance_->gameObject()->SetActive(true);
  return instance_;
}

void OptionsPanel::Awake() {
  musicOption.active = StoredOn(kMusicKey);
  sfxOption.active = StoredOn(kSfxKey);
  vibrateOption.active = StoredOn(kVibrateKey);
  UpdateOptionsPanel();
  UpdateSettings();
}

// Only the first enable closes the panels and drops a pause held under this panel's reason. Later
// enables leave the state alone.
void OptionsPanel::OnEnable() {
  if (!firstEnable_) return;
  firstEnable_ = false;
  Unpause(true);
}

void OptionsPanel::OnDestroy() {
  // Another panel may have taken the place by now, and its pointer must survive the end of this
  // one.
  if (instance_ == this) instance_ = nullptr;
}

void OptionsPanel::Update() {
  if (!platform::Input::GetKeyDown(kEscapeKey) || leaving_) return;
  // Checked before TimeManager::Paused(), which also counts this panel's own pause: the other way
  // round, Escape could open the panel but not close it.
  if (paused) {
    Unpause();
    return;
  }
  if (!exitBattlePanel) return;  // only a battle's panel answers Escape
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameTechnicallyOver) return;
  if (TimeManager::Paused()) return;  // someone else's pause: the card screen, revive, a power
  Pause();
}

// ---- settings ----

void OptionsPanel::UpdateToggle(ToggleOption& opt) {
  if (opt.buttonImage) opt.buttonImage->SetColor(opt.active ? greenButton : redButton);
  SetShown(opt.enabledTick, opt.active);
}

void OptionsPanel::UpdateOptionsPanel() {
  UpdateToggle(musicOption);
  UpdateToggle(sfxOption);
  UpdateToggle(vibrateOption);
}

void OptionsPanel::ApplySettings(bool music, bool sfx, bool vibrate) {
  // Comes before the check for a sound manager, so vibration is set even where there is none.
  platform::Haptics::SetEnabled(vibrate);
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  if (music)
    sound->RestoreMusic(kSoundReason);
  else
    sound->MuteMusic(kSoundReason);
  if (sfx)
    sound->RestoreSFX(kSoundReason);
  else
    sound->MuteSFX(kSoundReason);
}

void OptionsPanel::UpdateSettings() { ApplySettings(musicOption.active, sfxOption.active, vibrateOption.active); }

// Reads the saved values and not the switches' fields, so it does not depend on Awake having
// filled them.
void OptionsPanel::ApplyStoredSettings() {
  ApplySettings(StoredOn(kMusicKey), StoredOn(kSfxKey), StoredOn(kVibrateKey));
}

void OptionsPanel::Toggle(ToggleOption& opt, const char* key) {
  opt.active = !opt.active;
  UpdateToggle(opt);
  platform::Prefs::SetInt(key, opt.active ? 1 : 0);
  // The new settings are applied before the haptic and the click below, so this feedback already
  // follows them.
  UpdateSettings();
  platform::Haptics::PlayPreset(platform::HapticPreset::Selection);
  com::Velmo::Tools::CachedReferences::PlaySFX(ClipRef{"toggle"}.Get(), false);
}

void OptionsPanel::ToggleMusic() { Toggle(musicOption, kMusicKey); }
void OptionsPanel::ToggleSFX() { Toggle(sfxOption, kSfxKey); }
void OptionsPanel::ToggleVibrate() { Toggle(vibrateOption, kVibrateKey); }

// ---- pause ----

void OptionsPanel::Pause() {
  paused = true;
  // One hold however often it is pressed: Unpause releases the panel's pause in one go.
  if (!TimeManager::HasReasonForPause(kPauseReason)) TimeManager::AddReasonForPause(kPauseReason);
  SetShown(optionsPanel, true);
  SetShown(exitBattlePanel, false);
  if (background) {
    background->gameObject()->SetActive(true);
    // A fade-out left from a quick Unpause would end by switching the background off under the
    // open panel.
    platform::DOKill(background);
    background->raycastTarget = true;
    background->SetColor({0, 0, 0, 0});
    platform::DOFade(background, kBackgroundAlpha, kFadeInSeconds).SetUpdate(true);
  }
  UpdateOptionsPanel();
}

// Releases only the holds under this panel's reason, so time stays stopped if something else has
// paused it. The loop drops repeated holds as well. With immediate set, or with the background
// already off, there is no fade.
void OptionsPanel::Unpause(bool immediate) {
  paused = false;
  while (TimeManager::HasReasonForPause(kPauseReason)) TimeManager::RemoveReasonForPause(kPauseReason);
  SetShown(optionsPanel, false);
  SetShown(exitBattlePanel, false);
  if (!background) return;
  platform::DOKill(background);
  platform::GameObject* backgroundObject = background->gameObject();
  if (immediate || !backgroundObject->activeSelf()) {
    backgroundObject->SetActive(false);
    return;
  }
  // The fading dim no longer holds the pointer: the battle is running again under it.
  background->raycastTarget = false;
  // The fade ignores game time, which another pause may still be holding. The object goes off only
  // at the end, as doing so earlier would cut the fade short.
  platform::DOFade(background, 0, kFadeOutSeconds).SetUpdate(true).OnComplete([backgroundObject] {
    backgroundObject->SetActive(false);
  });
}

void OptionsPanel::TogglePause() {
  paused = !paused;
  platform::Time::timeScale = paused ? 0.0f : 1.0f;
  SetShown(optionsPanel, paused);
  if (paused) UpdateOptionsPanel();
}

// ---- leaving a battle ----

void OptionsPanel::OpenExitBattlePanel() {
  // Swapping the two panels leaves the pause and the paused flag alone, so when this was opened
  // from a pause the battle stays held, and Escape closes both panels and resumes.
  SetShown(exitBattlePanel, true);
  SetShown(optionsPanel, false);
  const LevelManager::GameMode mode = GameManager::GameMode();
  // The picture shows what leaving costs: a heart in a normal battle, a boss ticket in a hunt, and
  // neither in another mode.
  SetShown(loseHeartImg, mode == LevelManager::GameMode::Normal);
  SetShown(loseBossTicketImg, mode == LevelManager::GameMode::Hunt);
}

void OptionsPanel::CloseExitBattlePanel() {
  SetShown(exitBattlePanel, false);
  SetShown(optionsPanel, true);
  UpdateOptionsPanel();
}

void OptionsPanel::BackToMenu() {
  // A second press during the closing delay must not take another life or start a second load.
  if (leaving_) return;
  leaving_ = true;
  if (GameManager* gm = GameManager::Instance()) {
    // A battle already decided has had its outcome booked (a defeat took its life already).
    if (!gm->gameTechnicallyOver && GameManager::GameMode() == LevelManager::GameMode::Normal) {
      if (PlayerData* player = PlayerData::Instance()) player->LoseLife();
    }
    // Set after the check above, which would otherwise see the battle as over and skip the loss of
    // a life.
    gm->gameTechnicallyOver = true;
  }
  // Clears the pauses of others too, since the closing effect plays over a running game. Unpause
  // then only has the panels and the background left to hide.
  TimeManager::RemoveAllReasonsForPause();
  Unpause(true);
  if (closeEffect) platform::Instantiate(closeEffect);
  StartRoutine(_LoadMenuAfterDelay());
}

platform::Routine OptionsPanel::_LoadMenuAfterDelay() {
  // Real time: the battle runs on under the closing circle, and a pause that comes meanwhile (the
  // card screen of a last level-up) would otherwise hold the game under the circle for good.
  co_await platform::RealSeconds{kLeaveDelaySeconds};
  platform::SceneManager::LoadScene(wardkeep::kMenuSceneName);
}

void OptionsPanel::OpenPrivacyPolicy() {
  const std::string& url = ContentDatabase::Instance().settings.privacyPolicyUrl;
  // The address comes from content settings, so its form is checked before it is handed to the
  // system.
  if (!platform::Application::IsWebAddress(url)) {
    platform::Debug::LogError("OptionsPanel.OpenPrivacyPolicy: the privacy policy address \"" + url +
                              "\" is not an http:// or https:// address; not opened");
    return;
  }
  platform::Application::OpenURL(url);
}
