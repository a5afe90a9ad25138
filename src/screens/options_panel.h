#pragma once
// OptionsPanel: the pause and options screen of a scene. It pauses the battle under the reason
// "OptionsPanel", switches music, sound effects and vibration (stored under "Settings_Music",
// "Settings_SFX", "Settings_Vibrate"; 1 = on, the default), and in a battle leads to the exit
// panel, whose BackToMenu leaves the battle (a world battle costs a life, a hunt none).
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/prefab.h"

namespace platform {
class Image;
class Button;
class Routine;
}  // namespace platform

struct ToggleOption {
  bool active = true;
  platform::Image* buttonImage = nullptr;
  platform::GameObject* enabledTick = nullptr;
};

class OptionsPanel : public platform::Behaviour {
 public:
  static constexpr const char* kMusicKey = "Settings_Music";
  static constexpr const char* kSfxKey = "Settings_SFX";
  static constexpr const char* kVibrateKey = "Settings_Vibrate";
  static constexpr const char* kPauseReason = "OptionsPanel";
  // The sound manager's mute reason of the player's settings.
  static constexpr const char* kSoundReason = "settings";
  static constexpr float kBackgroundAlpha = 0.5f;
  static constexpr float kFadeInSeconds = 0.5f;
  static constexpr float kFadeOutSeconds = 0.8f;
  static constexpr float kLeaveDelaySeconds = 0.2f;  // real time between the close effect and the load

  bool paused = false;
  platform::GameObject* optionsPanel = nullptr;
  platform::GameObject* exitBattlePanel = nullptr;  // absent outside a battle
  platform::Color greenButton{0.39f, 0.83f, 0.13f, 1};
  platform::Color redButton{0.92f, 0.09f, 0.09f, 1};
  ToggleOption musicOption;
  ToggleOption sfxOption;
  ToggleOption vibrateOption;
  platform::Image* background = nullptr;  // full-screen dimming
  platform::Prefab closeEffect;
  platform::GameObject* loseHeartImg = nullptr;
  platform::GameObject* loseBossTicketImg = nullptr;

  // The remembered panel, else the one found in the scene (inactive ones included), whose object
  // is then activated; null when the scene has none.
  static OptionsPanel* Instance();

  void Pause();
  void Unpause(bool immediate = false);
  void TogglePause();
  void ToggleMusic();
  void ToggleSFX();
  void ToggleVibrate();
  void OpenExitBattlePanel();
  // The exit panel's "Stay": back to the options panel, still paused.
  void CloseExitBattlePanel();
  // Leaves the battle for "MenuScene". Only the first call of a panel does anything, so a double
  // press never takes two lives; a battle already decided (won or lost) costs no further life.
  void BackToMenu();
  void OpenPrivacyPolicy();
  void UpdateOptionsPanel();
  void UpdateSettings();
  void UpdateToggle(ToggleOption& opt);

  // Reads the three settings and applies them (haptics switch, the sound manager's "settings"
  // reason) without a panel: the start of a run calls it so that a stored "off" holds from the
  // first frame.
  static void ApplyStoredSettings();

  void Awake() override;
  void OnEnable() override;
  // Desktop: Escape opens the pause panel in a battle and closes it again; it never opens over
  // another pause (card screen, revive, a power) or after the battle is decided.
  void Update() override;
  void OnDestroy() override;

  bool leaving() const { return leaving_; }

 private:
  static void ApplySettings(bool music, bool sfx, bool vibrate);
  void Toggle(ToggleOption& opt, const char* key);
  platform::Routine _LoadMenuAfterDelay();

  static inline OptionsPanel* instance_ = nullptr;
  bool firstEnable_ = true;
  bool leaving_ = false;
};

namespace wardkeep {

// Builds the scene's options panel on a canvas of its own (sorting 60) and returns it; with
// `inBattle` it has the exit-battle panel. The panel starts hidden.
OptionsPanel* BuildOptionsPanel(bool inBattle);

// A round pause button (a gear in the menu) at `centre` (1080 x 1920 reference, y down) on
// `parent`, pressing OptionsPanel::Instance()->Pause(). The icon is picked when the button starts:
// the pause bars in a scene with a battle controller, else the gear.
platform::Button* AddOptionsButton(platform::Transform* parent, platform::Vector2 centre, float size = 96);

}  // namespace wardkeep
