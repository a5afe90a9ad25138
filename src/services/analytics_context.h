#pragma once
// AnalyticsContext: the common parameters of the analytics events, read from LevelManager's
// selection. Without a LevelManager (its Instance logs the error) the mode is "" and the world
// and battle are 0.
#include <string>

#include "progression/level_manager.h"
#include "services/analytics.h"

class AnalyticsContext {
 public:
  // How "main_battle" counts a hunt: its position in its world's hunt list from 1 or from 0.
  enum class HuntNumbering { OneBased, ZeroBased };

  // "Normal", "Hunt"; "" for any other value.
  static std::string GameModeName(LevelManager::GameMode mode);

  // The battle being prepared or played: the mode's name; "main_world" the 1-based world of the
  // mode (the hunt's world in Hunt mode); "main_battle" in Normal mode 1 + the world's first
  // uncompleted battle (the last battle when all are), in Hunt mode the hunt's position counted
  // as `numbering` says, −1 for any other mode; "main_wave" = 1 + `currentWaveIndex`.
  static Analytics::GameContext Current(int currentWaveIndex, HuntNumbering numbering);
  static Analytics::GameContext Current(const LevelManager& levels, int currentWaveIndex, HuntNumbering numbering);

  struct Progress {
    int mainWorld = 0;
    int mainBattle = 0;
  };
  // The upgrade events' position: the 1-based last unlocked world and 1 + its first uncompleted
  // battle. Zeros when no world is unlocked (LevelManager logs it).
  static Progress LastUnlocked();
  static Progress LastUnlocked(const LevelManager& levels);
  // The wave step's position: 1 + the selected world, 1 + its first uncompleted battle.
  static Progress SelectedWorld(const LevelManager& levels);
};
