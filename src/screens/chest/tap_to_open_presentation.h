#pragma once
// TapToOpenPresentation: the tap-to-open flow the full-screen presentations share (the chest and
// the new-tower and new-passive presentations).
//
// On Start the prompt hides, the music is held under the presentation's own id (muted or
// lowered, as the kind says) and the appear sound and effect play. Each tap stops the running
// effects, puts the model back in its rest pose and lights one more pip; taps 1-4 play the click
// effect, a little harder each time, with a light haptic; the fifth plays the open sounds and
// effect with a success haptic and a creak 3.3 s later. Reveal follows once the open effect has
// played (at once without one). The tap after the kind sets completedAnimation closes it: the
// button sound, the music restored and the presentation destroyed. A presentation destroyed
// early (a scene load) restores the music too.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "toolkit/cached_references.h"
#include "toolkit/unique_id.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform
namespace wardkeep {
struct ChestPresentation;
}  // namespace wardkeep
class ChestClickTrigger;
class ChestFeedback;
class TowersManager;

class TapToOpenPresentation : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kCreakDelay = 3.3f;
  // The unlock presentations: from the card's pop-in to the tap-to-continue prompt.
  static constexpr float kPromptDelay = 0.5f;

  ChestClickTrigger* clickTrigger = nullptr;
  ChestFeedback* appearFeedback = nullptr;
  ChestFeedback* clickFeedback = nullptr;
  ChestFeedback* openFeedback = nullptr;
  int clickCount = 0;
  platform::GameObject* tapToContinue = nullptr;
  platform::Text* tapToContinueTxt = nullptr;
  platform::GameObject* tapHint = nullptr;
  std::vector<platform::Image*> tapPips;
  bool showingItems = false;
  bool completedAnimation = false;
  const platform::AudioClip* onAppearSFX = nullptr;
  const platform::AudioClip* onOpenSFX = nullptr;
  const platform::AudioClip* creakSFX = nullptr;
  const platform::AudioClip* closeSFX = nullptr;  // the button sound of the closing tap
  com::Velmo::Tools::UniqueID uniqueID;           // new per presentation: the music-holding reason

  // Takes the trigger, effects, hint, pips and prompt of built shared parts (not the model:
  // each kind names its own).
  void Attach(const wardkeep::ChestPresentation& parts);
  void Clicked();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  // What each kind does its own way.
  virtual platform::RectTransform* Model() const = 0;  // put back in its rest pose on each tap
  virtual const platform::AudioClip* TapSound() const = 0;
  virtual bool MutesMusic() const { return false; }  // otherwise it lowers the music
  virtual void OnTap() {}                            // taps 1-4, after the click effect
  virtual void OnOpen() {}                           // the fifth tap, after the open effect
  virtual void Reveal() = 0;                         // what follows the open effect
  virtual void OnTapDuringReveal() {}                // a tap once showingItems is set
  virtual void StoreUnlock() {}                      // the unlock presentations store what they show

  // True the first time only: Reveal runs once, however it is reached.
  bool BeginReveal();
  void ReleaseMusic();
  // Restores the music and destroys the presentation.
  void Close();

  // The unlock presentations: stores the unlock once through `unlock`; without anything loaded
  // (`name` null) or without a TowersManager it logs why, as `who`, and stores nothing.
  void StoreUnlockOnce(const char* who, const char* kind, const std::string* name,
                       platform::InplaceFunction<void(TowersManager&), 32> unlock);
  // The unlock presentations' reveal, once: stores the unlock and pops `card` in a frame later;
  // kPromptDelay after, the prompt shows and the reveal is complete.
  void RevealCard(platform::GameObject* card);
  // Stores the unlock at once and closes.
  void StoreAndClose();

  bool _unlockStored = false;

 private:
  platform::Routine _PopInCard(platform::GameObject* card);

  platform::EventToken _clickToken = 0;
  platform::EventToken _openToken = 0;
  bool _musicHeld = false;
  bool _revealStarted = false;
};
