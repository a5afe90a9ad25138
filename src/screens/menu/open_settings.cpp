/*
 * Looks the options panel up at each call, so no reference to it is kept here.
 */
#include "screens/menu/open_settings.h"

#include "platform/core/debug.h"
#include "screens/options_panel.h"

void OpenSettings::OpenSettingsPanel() {
  if (OptionsPanel* panel = OptionsPanel::Instance()) {
    panel->Pause();
    return;
  }
  platform::Debug::LogError("OpenSettings: the scene has no options panel");
}
