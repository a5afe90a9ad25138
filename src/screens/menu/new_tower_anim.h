#pragma once
// NewTowerAnim: the full-screen presentation of a tower the progression has unlocked. Two builders
// hammer at a covered building site; the fifth tap blows the cover away and ShowTower reveals the
// tower with its name and description; the tap after that restores the music and closes it.
//
// The unlock is stored only by ShowTower (when the open effect has played) or InstaFinish, so a
// presentation destroyed before that (a scene load) leaves the tower locked and the progression
// offers it again at the next menu load. The taps follow TapToOpenPresentation, the music muted
// meanwhile.
#include <string>

#include "platform/tween/tween.h"
#include "screens/chest/tap_to_open_presentation.h"

class TowerSkillCardData;

class NewTowerAnim : public TapToOpenPresentation {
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

  platform::RectTransform* buildAnim = nullptr;  // the covered building site
  platform::GameObject* towerObj = nullptr;      // the revealed tower, hidden until ShowTower
  const platform::AudioClip* onTapSFX1 = nullptr;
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
  void ShowTower();
  // Stores the unlock at once and destroys the presentation.
  void InstaFinish();
  bool UnlockStored() const { return _unlockStored; }

 protected:
  platform::RectTransform* Model() const override { return buildAnim; }
  const platform::AudioClip* TapSound() const override { return onTapSFX1; }
  bool MutesMusic() const override { return true; }
  void OnTap() override;
  void OnOpen() override;
  void Reveal() override { ShowTower(); }
  void StoreUnlock() override;
};
