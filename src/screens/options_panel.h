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
}  // namespace platform

struct ToggleOption {
  bool active = true;
  platform::Image* buttonImage = nullptr;
  platform::GameObject* enabledTick = nullptr;
};

class OptionsPanel : public platform::Behaviour {
 public:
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
  void OnDestroy() override;

 private:
  static inline OptionsPanel* instance_ = nullptr;
  bool firstEnable_ = true;
};

namespace wardkeep {

// Builds the scene's options panel on a canvas of its own (sorting 60) and returns it; with
// `inBattle` it has the exit-battle panel. The panel starts hidden.
OptionsPanel* BuildOptionsPanel(bool inBattle);

// A round pause button (a gear in the menu) at `centre` (1080 x 1920 reference, y down) on
// `parent`, pressing OptionsPanel::Instance()->Pause().
platform::Button* AddOptionsButton(platform::Transform* parent, platform::Vector2 centre, float size = 96);

}  // namespace wardkeep
