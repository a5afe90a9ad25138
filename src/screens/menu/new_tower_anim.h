#pragma once
// NewTowerAnim: the full-screen presentation of a tower the progression has unlocked. Two builders
// hammer at a covered building site; the fifth tap blows the cover away and ShowTower reveals the
// tower with its name and description; the tap after that restores the music and closes it.
//
// The unlock is stored only by ShowTower (when the open effect has played) or InstaFinish, so a
// presentation destroyed before that (a scene load) leaves the tower locked and the progression
// offers it again at the next menu load. The music is muted under the presentation's own id from
// Start until the closing tap (or its destruction).
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/tween/tween.h"
#include "toolkit/cached_references.h"
#include "toolkit/unique_id.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform
class ChestClickTrigger;
class ChestFeedback;
class TowerSkillCardData;

class NewTowerAnim : public com::Velmo::Tools::CachedReferences {
 public:
  // An animated builder: an idle bob, "build" (one hammer swing) and "build_loop" (swings for
  // ever). `state` names the animation playing.
  class Builder : public com::Velmo::Tools::CachedReferences {
   public:
    static constexpr float kSwingDuration = 0.42f;
    platform::RectTransform* body = nullptr;
    platform::RectTransform* arm = nullptr;  // pivots at the shoulder
    float facing = 1;                        // 1 faces right, -1 left (the swing turns the other way)
    std::string state = "idle";
    int swings = 0;  // swings started, for tests and the dust

    void ChangeAnimation(const std::string& newState);
    void Start() override;

   private:
    void Swing(int loops);
    platform::TweenHandle _swing;
    platform::TweenHandle _idle;
  };

  static constexpr float kCreakDelay = 3.3f;
  static constexpr float kPromptDelay = 0.5f;

  ChestFeedback* appearFeedback = nullptr;
  ChestFeedback* clickFeedback = nullptr;
  ChestFeedback* openFeedback = nullptr;
  platform::RectTransform* buildAnim = nullptr;  // the covered building site
  ChestClickTrigger* clickTrigger = nullptr;
  int clickCount = 0;
  platform::GameObject* towerObj = nullptr;  // the revealed tower, hidden until ShowTower
  platform::GameObject* tapToContinue = nullptr;
  platform::Text* tapToContinueTxt = nullptr;
  platform::GameObject* tapHint = nullptr;
  std::vector<platform::Image*> tapPips;
  bool showingItems = false;
  bool completedAnimation = false;
  const platform::AudioClip* onAppearSFX = nullptr;
  const platform::AudioClip* onOpenSFX = nullptr;
  const platform::AudioClip* onTapSFX1 = nullptr;
  const platform::AudioClip* creakSFX = nullptr;
  const platform::AudioClip* closeSFX = nullptr;  // the button sound of the closing tap
  com::Velmo::Tools::UniqueID uniqueID;           // new per presentation: the music-muting reason
  Builder* builder0 = nullptr;
  Builder* builder1 = nullptr;
  platform::Image* towerImage = nullptr;
  platform::Text* towerName = nullptr;
  platform::Text* towerDescription = nullptr;
  const TowerSkillCardData* towerData = nullptr;
  const com::Velmo::Tools::UniqueID* towerID = nullptr;

  // Fills the presentation: the tower's fifth-level picture (its last when it has fewer), name,
  // first-level description and id. Stores nothing, except on a bare presentation (no parts
  // to tap), which stores the unlock at once and goes.
  void LoadTowerData(const TowerSkillCardData& towerData);
  void Clicked();
  void ShowTower();
  // Stores the unlock at once and destroys the presentation.
  void InstaFinish();
  bool UnlockStored() const { return _unlockStored; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void StoreUnlock();
  void ReleaseMusic();
  platform::Routine _ShowTower();

  platform::EventToken _clickToken = 0;
  platform::EventToken _openToken = 0;
  bool _musicHeld = false;
  bool _unlockStored = false;
  bool _showStarted = false;
};
