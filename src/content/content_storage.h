/*
 * Keeps the records in vectors of unique_ptr and, beside them, maps of raw pointers for lookup by
 * text key. Growing a vector moves only the unique_ptrs, so a record's address stays valid for the
 * maps until that record is destroyed. The two sides are not tied together: adding or removing a
 * record means updating both its vector and its map.
 */
#pragma once
// The owning side of ContentDatabase, shared by the database and its loader only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/active_power_data.h"
#include "content/chest_data.h"
#include "content/content_database.h"
#include "content/enemy_data.h"
#include "content/item_data.h"
#include "content/level_data_scriptable.h"
#include "content/passive_skill_card_data.h"
#include "content/talent_data.h"
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"

// Index does not own: erasing a vector element frees the record and leaves its map entry dangling.
struct ContentDatabase::Storage {
  template <class T>
  using Index = std::unordered_map<std::string, T*>;

  std::vector<std::unique_ptr<WorldDataScriptable>> worlds;
  std::vector<std::unique_ptr<LevelDataScriptable>> levels;
  std::vector<std::unique_ptr<EnemyData>> enemies;
  std::vector<std::unique_ptr<TowerData>> towers;
  std::vector<std::unique_ptr<SkillCardData>> cards;
  std::vector<std::unique_ptr<ActivePowerData>> powers;
  std::vector<std::unique_ptr<TalentData>> talents;
  std::vector<std::unique_ptr<Item>> items;
  std::vector<std::unique_ptr<ChestData>> chests;
  std::vector<std::unique_ptr<DailyOfferOptionScriptable>> offers;

  // Keyed by the id text in its standard form (items by resourcesName, powers by boosterName).
  Index<WorldDataScriptable> worldById;
  Index<LevelDataScriptable> levelById;
  Index<EnemyData> enemyById;
  Index<TowerData> towerById;
  Index<SkillCardData> cardById;
  Index<ActivePowerData> powerByName;
  Index<TalentData> talentById;
  Index<Item> itemByName;
  Index<ChestData> chestById;
  Index<DailyOfferOptionScriptable> offerById;
};
