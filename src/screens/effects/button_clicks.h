#pragma once
// ButtonClicks: the scene-wide button sound. When first enabled it adds PlayButtonPressedSound to
// the press of every button in the scene (inactive ones included) that does not carry a
// ButtonClickIgnore; buttons made later get no sound unless they call PlayButtonPressedSound.
// Scene builders add it last.
#include "platform/core/game_object.h"

namespace platform {
struct AudioClip;
}

class ButtonClicks : public platform::Behaviour {
 public:
  static inline ButtonClicks* instance = nullptr;
  const platform::AudioClip* buttonPressedSound = nullptr;  // the content's button clip when null

  // Plays the button clip at pitch 1; does nothing without a live ButtonClicks.
  static void PlayButtonPressedSound();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool wired_ = false;
};

// Marks a button that must stay silent (it plays its own sound).
class ButtonClickIgnore : public platform::Behaviour {};
