#pragma once
// LevelManager: the ordered list of worlds and every question about progress through them:
// selection and game mode, the battle order, world and hunt unlocking, losses in a row and
// first-try wins, backgrounds and music, and the content check of the level data.
//
// Levels, worlds and hunts are matched by identity: callers pass the UniqueID object held by the
// content record itself; an equal text in another id object does not match. Selection and mode
// live in memory only and are recomputed at each start (SelectLastWorld).
//
// One live instance for the whole run (created in the first scene, survives scene loads, a later
// duplicate destroys itself). Start-up happens when the object is first enabled: `worlds` may be
// set on an inactive object before that; if left empty it is filled from the content database.
#include <string>
#include <utility>
#include <vector>

#include "content/asset_ref.h"
#include "platform/core/game_object.h"

namespace com::Velmo::Tools {
class UniqueID;
}
namespace platform {
class Sprite;
struct AudioClip;
}  // namespace platform
class WorldDataScriptable;
class LevelDataScriptable;
struct Wave;
struct Hunt;
struct EnemyData;

class LevelManager : public platform::Behaviour {
 public:
  using UniqueID = com::Velmo::Tools::UniqueID;
  enum class GameMode { Normal = 0, Hunt = 1 };
  struct HuntRef {
    int world = 0;
    int hunt = 0;
  };

  // The live instance, found in the loaded scenes on first use; logs "LevelManager not found in
  // the scene." and gives null when there is none.
  static LevelManager* Instance();

  // All worlds in play order; not owned (the content database owns the records).
  std::vector<const WorldDataScriptable*> worlds;
  // Icons offered to the best-reward pictures of the menu map.
  // When left empty at start-up they come from the content settings.
  SpriteRef chestIcon;
  SpriteRef gemsIcon;

  // Selection and mode.
  GameMode CurrentGameMode() const { return _currentGameMode; }
  void SelectGameMode(bool normal) { _currentGameMode = normal ? GameMode::Normal : GameMode::Hunt; }
  void SetGameMode(GameMode mode) { _currentGameMode = mode; }
  int SelectedWorld() const { return selectedWorld; }
  HuntRef SelectedHunt() const { return selectedHunt; }
  int SelectedWorldInGamemode() const;
  const WorldDataScriptable* GetSelectedWorld() const;
  const Hunt* GetSelectedHunt() const;
  const WorldDataScriptable* GetSelectedWorldInGamemode() const;
  void SetSelectedWorld(int index);
  void MoveSelectedWorldNext();
  void MoveSelectedWorldPrevious();
  void SetSelectedHunt(const Hunt& hunt);
  // Selects the first world not completed, or the last world when all are.
  void SelectLastWorld();
  bool FirstFiveLevels() const;

  // Battle order and records.
  std::vector<const LevelDataScriptable*> GetNextBattles(int length) const;
  const LevelDataScriptable* GetLastCompletedLevel() const;
  // Logs "No world unlocked" and gives null when none is.
  const WorldDataScriptable* GetLastUnlockedWorld() const;
  int GetMaxWorldUnlockedIndex() const;
  const WorldDataScriptable* GetMaxWorldUnlocked() const;
  // Each completed world (but the last) unlocks the next.
  void UpdateWorldUnlocked() const;
  static int GetLossesInARow(const UniqueID& levelID);
  static void SetLossesInARow(const UniqueID& levelID, int value);
  static bool WonFirstTime(const UniqueID& levelID);
  static void SetWonFirstTime(const UniqueID& levelID);
  // Levels just before this one (crossing into earlier worlds) won at the first try, counted
  // back to the first that was not; −1 with an error for an id that is no world level.
  int PastFirstTimeWins(const UniqueID& levelID) const;
  const WorldDataScriptable* GetWorldByLevel(const UniqueID& levelID) const;
  int GetWorldIndex(const UniqueID& worldID) const;
  int GetWorldIndexByLevel(const UniqueID& levelID) const;
  int GetLevelIndex(const UniqueID& levelID) const;
  // The world level or hunt level whose wave list holds that very wave object.
  const LevelDataScriptable* GetLevelByWave(const Wave& wave) const;
  bool IsFirstUseOfEnemy(const EnemyData* enemyTemplate, int worldIndex, int levelIndex, int waveIndex) const;

  // Hunts.
  bool HuntUnlocked(const Hunt& hunt) const;
  const WorldDataScriptable* GetWorldByHunt(const UniqueID& huntID) const;
  const Hunt* PreviousHunt(const Hunt& hunt) const;
  bool PreviousHuntCompleted(const Hunt& hunt) const;
  bool PreviousHuntUnlocked(const Hunt& hunt) const;
  std::vector<const Hunt*> GetUnlockedHunts() const;
  std::vector<const WorldDataScriptable*> GetLockedHunts() const;
  std::vector<const Hunt*> GetAllHunts() const;
  static int GetHuntStarsCompleted(const Hunt& hunt);
  // Also flushes the store to disk.
  static void SetHuntStarsCompleted(const Hunt& hunt, int stars);

  // Presentation and planning sums.
  // The world's background spread evenly over its levels (a hunt's over its hunts): index
  // floor(position × backgrounds / count). Null for an unknown id or a world without pictures.
  const platform::Sprite* GetBackground(const UniqueID& levelID) const;
  const SpriteRef* GetBackgroundRef(const UniqueID& levelID) const;
  // A hunt's own music with `isHunt`; else the world's music spread like the backgrounds.
  const platform::AudioClip* GetMusic(const UniqueID& levelID, bool isHunt) const;
  const ClipRef* GetMusicRef(const UniqueID& levelID, bool isHunt) const;
  const platform::Sprite* GetBestRewardSprite(int worldIndex, int levelIndex, bool disallowEnemies) const;
  int GetGemsSoFar(int progressionWorld, int progressionBattle) const;
  int GetGoldSoFar(int progressionWorld, int progressionBattle) const;
  int GetDupesSoFar(int progressionWorld, int progressionBattle) const;

  // The content check of the level data: logs each problem as an error and returns the
  // messages in order; logs "No errors found" (and returns nothing) when clean.
  std::vector<std::string> CheckForErrors() const;
  // The same check over any list of worlds, without a scene (the `check-content` command).
  static std::vector<std::string> CheckForErrors(const std::vector<const WorldDataScriptable*>& worlds);

  void OnEnable() override;
  void OnDestroy() override;

 private:
  int selectedWorld = 0;
  HuntRef selectedHunt;
  GameMode _currentGameMode = GameMode::Normal;
  bool started = false;
};
