#pragma once
// NewPassiveAnim: the full-screen presentation of a passive the progression has unlocked. A chest
// of light is tapped open; the fifth tap bursts it and ShowPassive reveals the passive with its
// name and lore; the tap after that restores the music and closes it.
//
// Like NewTowerAnim, the unlock is stored only by ShowPassive (when the open effect has played)
// or InstaFinish: a presentation destroyed before that leaves the passive locked, to be offered
// again at the next menu load. The taps follow TapToOpenPresentation, the music muted meanwhile.
#include "screens/chest/tap_to_open_presentation.h"

class PassiveSkillCardData;

class NewPassiveAnim : public TapToOpenPresentation {
 public:
  platform::RectTransform* chestObj = nullptr;
  platform::GameObject* passiveObj = nullptr;  // the revealed passive, hidden until ShowPassive
  const platform::AudioClip* onTapSFX = nullptr;
  platform::Image* passiveImage = nullptr;
  platform::Text* passiveName = nullptr;
  platform::Text* passiveDescription = nullptr;
  const PassiveSkillCardData* passiveData = nullptr;
  const com::Velmo::Tools::UniqueID* passiveID = nullptr;

  // Fills the presentation: the first level's picture, the name, the lore and the id. Stores
  // nothing, except on a bare presentation (no parts to tap), which stores it at once and goes.
  void LoadPassiveData(const PassiveSkillCardData& skillData);
  void ShowPassive();
  // Stores the unlock at once and destroys the presentation.
  void InstaFinish();
  bool UnlockStored() const { return _unlockStored; }

 protected:
  platform::RectTransform* Model() const override { return chestObj; }
  const platform::AudioClip* TapSound() const override { return onTapSFX; }
  bool MutesMusic() const override { return true; }
  void Reveal() override { ShowPassive(); }
  void StoreUnlock() override;
};
