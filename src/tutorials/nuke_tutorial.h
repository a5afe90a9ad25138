#pragma once
// NukeTutorial: on the last wave of a battle past level 3, once more than 10 enemies crowd the
// field, it unlocks the nuke, makes it ready, and holds the game under "nuke_tutorial" with the
// nuke's button highlighted until the player fires it (the nuke runs on real time, so it goes off
// while the game stands still). 1.5 s of game time after, a closing text holds the game under
// "nuke_tutorial_end" until a press anywhere ends the tutorial. A battle that never gets there
// never shows it; it is offered again in the next one.
//
// The pause reasons are released when the tutorial goes, however it goes.
#include <string>
#include <vector>

#include "platform/routines/routine.h"
#include "progression/features/feature_ids.h"
#include "tutorials/guided_tutorial.h"

class NukePower;

class NukeTutorial : public GuidedTutorial {
 public:
  static constexpr const char* kFeature = kNukeFeature;
  static constexpr const char* kPauseReason = "nuke_tutorial";
  static constexpr const char* kEndPauseReason = "nuke_tutorial_end";
  static constexpr int kLevelAbove = 3;   // battle level-ups before it shows
  static constexpr int kCrowdAbove = 10;  // enemies on the field on the last wave
  static constexpr float kDim = 0.8f;
  static constexpr float kRingSize = 150;
  static constexpr float kAfterNukeSeconds = 1.5f;  // game time

  NukePower* nukePower = nullptr;

  const std::vector<std::string>& FeaturesUnlocked() const override;
  // In "GameScene" and no tutorial running.
  bool CanStartTutorial() override;
  void StartTutorial() override;

  // The step the tutorial stands at: 0 before it shows, 3 while the nuke is asked for, 5 on the
  // closing text (for tests and logs).
  int Step() const { return step_; }

 private:
  platform::Routine _Tutorial();
  // The nuke costs a ticket: a player without one is given it, so the asked-for press fires.
  void EnsureTicket();
  bool Channeling() const;
  void Finish();

  platform::Ref<NukePower> powerRef_;
  int step_ = 0;
};
