#pragma once
// WorldDataScriptable: one world of numbered battles and boss hunts. Persisted flags:
// "WorldUnlocked_", "WorldCompleted_" and "CompletedPresentation_" + worldID text (1 = true).
// Setters write the preference store only and are callable on const records.
#include <string>
#include <vector>

#include "content/asset_ref.h"
#include "content/hunt.h"
#include "toolkit/unique_id.h"

namespace platform {
class Sprite;
struct AudioClip;
}  // namespace platform
class LevelDataScriptable;

class WorldDataScriptable {
 public:
  using Hunt = ::Hunt;

  std::string worldName;
  com::Velmo::Tools::UniqueID worldID;
  std::vector<SpriteRef> worldBackgrounds;
  std::vector<ClipRef> worldMusic;
  SpriteRef worldIsland;
  std::vector<const LevelDataScriptable*> levels;  // not owned; the content database owns levels
  std::vector<Hunt> hunts;                         // never resized once loaded
  float minDiffMultiplier = 1;
  float maxDiffMultiplier = 1;

  bool WorldUnlocked() const;
  void SetWorldUnlocked(bool value) const;
  bool WorldCompleted() const;
  void SetWorldCompleted(bool value) const;
  bool CompletedPresentation() const;
  void SetCompletedPresentation(bool value) const;

  int WorldIndex() const;
  int WorldNumber() const { return WorldIndex() + 1; }
  // The first level not completed; the last level when all are; null for a world without levels.
  const LevelDataScriptable* GetActualLevel() const;
  int GetActualLevelIndex() const;
  int GetLevelIndex(const com::Velmo::Tools::UniqueID& levelID) const;
  int GetHuntIndex(const com::Velmo::Tools::UniqueID& huntID) const;
  bool IsLevelAHunt(const com::Velmo::Tools::UniqueID& levelID) const;
  // Marks the world completed when every level is, then lets LevelManager unlock the next world.
  void UpdateCompleted() const;
  void SetActualLevelCompleted() const;
  void ResetProgression() const;
  const platform::Sprite* CurrentWorldBackground() const;
  const platform::AudioClip* CurrentWorldMusic() const;
};
