#pragma once
// OpenSettings: a button's way to the scene's options panel.
#include "platform/core/behaviour.h"

class OpenSettings : public platform::Behaviour {
 public:
  // Pauses through the scene's options panel; logged when the scene has none.
  void OpenSettingsPanel();
};
