#pragma once
// StartButton: the battle tab's big button. Without a life it opens the battle tab's lives panel
// instead; otherwise it starts the selected world's battle: normal mode, the closing transition,
// and "GameScene" 0.2 s of real time later (GameScene builds LevelManager's selected world's first
// open level). A press while a start is under way does nothing.
#include "toolkit/cached_references.h"

class BattleTab;

class StartButton : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kStartDelay = 0.2f;  // real seconds from the press to the scene load

  void Pressed();
  void StartLevel();
  bool Starting() const { return starting_; }

 private:
  BattleTab* FindBattleTab() const;
  bool starting_ = false;
};
