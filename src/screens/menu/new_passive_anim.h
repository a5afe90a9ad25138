#pragma once
// NewPassiveAnim: the full-screen presentation of a passive the progression has unlocked. A chest
// of light is tapped open; the fifth tap bursts it and ShowPassive reveals the passive with its
// name and lore; the tap after that restores the music and closes it.
//
// Like NewTowerAnim, the unlock is stored only by ShowPassive (when the open effect has played)
// or InstaFinish: a presentation destroyed before that leaves the passive locked, to be offered
// again at the next menu load. The music is muted under the presentation's own id meanwhile.
#include <vector>

#include "platform/core/event.h"
#include "toolkit/cached_references.h"
#include "toolkit/unique_id.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform
class ChestClickTrigger;
class ChestFeedback;
class PassiveSkillCardData;

class NewPassiveAnim : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kCreakDelay = 3.3f;
  static constexpr float kPromptDelay = 0.5f;

  ChestFeedback* appearFeedback = nullptr;
  ChestFeedback* clickFeedback = nullptr;
  ChestFeedback* openFeedback = nullptr;
  platform::RectTransform* chestObj = nullptr;
  ChestClickTrigger* clickTrigger = nullptr;
  int clickCount = 0;
  platform::GameObject* passiveObj = nullptr;  // the revealed passive, hidden until ShowPassive
  platform::GameObject* tapToContinue = nullptr;
  platform::Text* tapToContinueTxt = nullptr;
  platform::GameObject* tapHint = nullptr;
  std::vector<platform::Image*> tapPips;
  bool showingItems = false;
  bool completedAnimation = false;
  const platform::AudioClip* onAppearSFX = nullptr;
  const platform::AudioClip* onOpenSFX = nullptr;
  const platform::AudioClip* onTapSFX = nullptr;
  const platform::AudioClip* creakSFX = nullptr;
  const platform::AudioClip* closeSFX = nullptr;
  com::Velmo::Tools::UniqueID uniqueID;
  platform::Image* passiveImage = nullptr;
  platform::Text* passiveName = nullptr;
  platform::Text* passiveDescription = nullptr;
  const PassiveSkillCardData* passiveData = nullptr;
  const com::Velmo::Tools::UniqueID* passiveID = nullptr;

  // Fills the presentation: the first level's picture, the name, the lore and the id. Stores
  // nothing, except on a bare presentation (no parts to tap), which stores it at once and goes.
  void LoadPassiveData(const PassiveSkillCardData& skillData);
  void Clicked();
  void ShowPassive();
  // Stores the unlock at once and destroys the presentation.
  void InstaFinish();
  bool UnlockStored() const { return _unlockStored; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void StoreUnlock();
  void ReleaseMusic();
  platform::Routine _ShowPassive();

  platform::EventToken _clickToken = 0;
  platform::EventToken _openToken = 0;
  bool _musicHeld = false;
  bool _unlockStored = false;
  bool _showStarted = false;
};
