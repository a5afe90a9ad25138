/*
 * Fills one map island from a battle, taking the world's picture and the best reward from the
 * level manager. Each picture, label or marker is optional and skipped when null; with no battle
 * or no manager the earlier visuals stay.
 */
#include "screens/menu/progress_map_island.h"

#include <string>

#include "content/level_data_scriptable.h"
#include "content/world_data_scriptable.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"

using namespace platform;

void ProgressMapIsland::Initialize(const LevelDataScriptable* level) {
  shownLevel = level;
  LevelManager* levels = LevelManager::Instance();
  if (!level || !levels) return;
  const int worldIndex = level->WorldIndex();
  const int levelIndex = level->LevelIndex();
  // An index outside the list gives no world, and the island's picture is left as it was.
  const WorldDataScriptable* world =
      worldIndex >= 0 && worldIndex < static_cast<int>(levels->worlds.size()) ? levels->worlds[worldIndex] : nullptr;
  if (islandImage && world && world->worldIsland) islandImage->sprite = world->worldIsland.Load();
  if (reward) {
    const Sprite* picture = levels->GetBestRewardSprite(worldIndex, levelIndex, false);
    reward->sprite = picture && !picture->name().empty() ? Sprite::Load(picture->name()) : nullptr;
    reward->gameObject()->SetActive(picture != nullptr);
  }
  // Both indices count from 0: world 0, level 4 reads "1-5".
  if (battleText) battleText->SetText(std::to_string(worldIndex + 1) + "-" + std::to_string(levelIndex + 1));
  if (difficultBattle) difficultBattle->SetActive(level->difficultBattle);
}
