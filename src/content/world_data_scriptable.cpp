/*
 * Stores a world's progress as flags keyed by worldID and derives the current level, background
 * and music on each call, keeping no copy of the state. SetActualLevelCompleted marks the first
 * unfinished level and calls UpdateCompleted, which sets the world's flag once no level is left
 * and then calls LevelManager. Code that completes a level directly has to call UpdateCompleted
 * itself. Hunts are held apart from levels and play no part in world completion.
 */
#include "content/world_data_scriptable.h"

#include "content/level_data_scriptable.h"
#include "content/persisted_flag.h"
#include "progression/level_manager.h"

using com::Velmo::Tools::UniqueID;

bool WorldDataScriptable::WorldUnlocked() const { return PersistedFlag::Read("WorldUnlocked_" + worldID.ToString()); }

void WorldDataScriptable::SetWorldUnlocked(bool value) const {
  PersistedFlag::Write("WorldUnlocked_" + worldID.ToString(), value);
}

bool WorldDataScriptable::WorldCompleted() const { return PersistedFlag::Read("WorldCompleted_" + worldID.ToString()); }

void WorldDataScriptable::SetWorldCompleted(bool value) const {
  PersistedFlag::Write("WorldCompleted_" + worldID.ToString(), value);
}

bool WorldDataScriptable::CompletedPresentation() const {
  return PersistedFlag::Read("CompletedPresentation_" + worldID.ToString());
}

void WorldDataScriptable::SetCompletedPresentation(bool value) const {
  PersistedFlag::Write("CompletedPresentation_" + worldID.ToString(), value);
}

int WorldDataScriptable::WorldIndex() const {
  LevelManager* levelManager = LevelManager::Instance();
  // Without a LevelManager the index is -1, so WorldNumber gives 0.
  return levelManager ? levelManager->GetWorldIndex(worldID) : -1;
}

const LevelDataScriptable* WorldDataScriptable::GetActualLevel() const {
  for (const LevelDataScriptable* level : levels) {
    if (level && !level->Completed()) return level;
  }
  return levels.empty() ? nullptr : levels.back();
}

int WorldDataScriptable::GetActualLevelIndex() const {
  const LevelDataScriptable* actual = GetActualLevel();
  for (size_t i = 0; i < levels.size(); ++i) {
    // Compares pointers, not IDs. A world without levels skips the loop and gives -1.
    if (levels[i] == actual) return static_cast<int>(i);
  }
  return -1;
}

int WorldDataScriptable::GetLevelIndex(const UniqueID& levelID) const {
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] && levels[i]->levelID == levelID) return static_cast<int>(i);
  }
  return -1;
}

int WorldDataScriptable::GetHuntIndex(const UniqueID& huntID) const {
  for (size_t i = 0; i < hunts.size(); ++i) {
    if (hunts[i].huntLevelData && hunts[i].huntLevelData->levelID == huntID) return static_cast<int>(i);
  }
  return -1;
}

bool WorldDataScriptable::IsLevelAHunt(const UniqueID& levelID) const { return GetHuntIndex(levelID) >= 0; }

void WorldDataScriptable::UpdateCompleted() const {
  for (const LevelDataScriptable* level : levels) {
    // Null entries do not hold completion back, and a world without levels passes straight through
    // as completed.
    if (level && !level->Completed()) return;
  }
  // The flag is written before LevelManager is called, so it already holds when the next world is
  // considered.
  SetWorldCompleted(true);
  if (LevelManager* levelManager = LevelManager::Instance()) levelManager->UpdateWorldUnlocked();
}

void WorldDataScriptable::SetActualLevelCompleted() const {
  for (const LevelDataScriptable* level : levels) {
    if (level && !level->Completed()) {
      level->SetCompleted(true);
      // Stops after one level, so each call advances the world by a single step. When every level
      // is already done, only the update below runs.
      break;
    }
  }
  UpdateCompleted();
}

void WorldDataScriptable::ResetProgression() const {
  for (const LevelDataScriptable* level : levels) {
    if (level) level->SetCompleted(false);
  }
  for (const Hunt& hunt : hunts) {
    if (hunt.huntLevelData) hunt.huntLevelData->SetCompleted(false);
  }
  SetWorldCompleted(false);
  SetWorldUnlocked(false);
  SetCompletedPresentation(false);
  // Comes last, so that the selection is made after all the flags of this world are cleared.
  if (LevelManager* levelManager = LevelManager::Instance()) levelManager->SelectLastWorld();
}

const platform::Sprite* WorldDataScriptable::CurrentWorldBackground() const {
  // Until the world is completed the picture follows the current level; afterwards it is the last
  // entry of worldBackgrounds. CurrentWorldMusic chooses in the same way.
  if (!WorldCompleted()) {
    const LevelDataScriptable* level = GetActualLevel();
    return level ? level->Background() : nullptr;
  }
  return worldBackgrounds.empty() ? nullptr : worldBackgrounds.back().Get();
}

const platform::AudioClip* WorldDataScriptable::CurrentWorldMusic() const {
  if (!WorldCompleted()) {
    const LevelDataScriptable* level = GetActualLevel();
    return level ? level->Music() : nullptr;
  }
  return worldMusic.empty() ? nullptr : worldMusic.back().Get();
}
