#include "screens/options_panel.h"

#include "platform/core/scene.h"

// STUB: the options work fills these in.
OptionsPanel* OptionsPanel::Instance() { return instance_; }
void OptionsPanel::Pause() {}
void OptionsPanel::Unpause(bool) {}
void OptionsPanel::TogglePause() {}
void OptionsPanel::ToggleMusic() {}
void OptionsPanel::ToggleSFX() {}
void OptionsPanel::ToggleVibrate() {}
void OptionsPanel::OpenExitBattlePanel() {}
void OptionsPanel::BackToMenu() {}
void OptionsPanel::OpenPrivacyPolicy() {}
void OptionsPanel::UpdateOptionsPanel() {}
void OptionsPanel::UpdateSettings() {}
void OptionsPanel::UpdateToggle(ToggleOption&) {}
void OptionsPanel::ApplyStoredSettings() {}
void OptionsPanel::Awake() {}
void OptionsPanel::OnEnable() {}
void OptionsPanel::OnDestroy() {}

namespace wardkeep {
OptionsPanel* BuildOptionsPanel(bool) { return nullptr; }
platform::Button* AddOptionsButton(platform::Transform*, platform::Vector2, float) { return nullptr; }
}  // namespace wardkeep
