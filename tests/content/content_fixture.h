#pragma once
// Records built in code for the content tests, owned at stable addresses, and a LevelManager over
// them (created inactive, given the worlds, then activated so its start-up runs over them).
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "content/enemy_data.h"
#include "content/level_data_scriptable.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "platform/core/game_object.h"
#include "progression/level_manager.h"
#include "support/test_world.h"

namespace wktest {

class ContentTest : public WorldTest {
 protected:
  void SetUp() override { ContentDatabase::SetInstance(std::make_unique<ContentDatabase>()); }
  void TearDown() override { ContentDatabase::SetInstance(nullptr); }

  EnemyData& AddEnemy(const std::string& name, bool elite = false) {
    EnemyData& e = enemies.emplace_back();
    e.enemyName = name;
    e.isElite = elite;
    return e;
  }
  // `waveCount` plain waves of 20 s, 4 groups of 1..3 enemies.
  LevelDataScriptable& AddLevel(int waveCount = 2) {
    LevelDataScriptable& level = levels.emplace_back();
    level.waves.resize(waveCount);
    for (Wave& w : level.waves) {
      w.count = 4;
      w.groupSize = {1, 3};
      w.duration = 20;
      w.enemies = {&grunt};
    }
    return level;
  }
  WorldDataScriptable& AddWorld(int levelCount, int huntCount = 0) {
    WorldDataScriptable& world = worldRecords.emplace_back();
    world.worldName = "World " + std::to_string(worldRecords.size());
    for (int i = 0; i < levelCount; ++i) world.levels.push_back(&AddLevel());
    for (int i = 0; i < huntCount; ++i) {
      Hunt hunt;
      hunt.bossName = "Boss " + std::to_string(i);
      hunt.huntLevelData = &AddLevel();
      world.hunts.push_back(hunt);
    }
    worlds.push_back(&world);
    return world;
  }
  LevelManager* StartLevelManager() {
    platform::GameObject* go = platform::GameObject::Create("LevelManager");
    go->SetActive(false);
    LevelManager* manager = go->AddComponent<LevelManager>();
    manager->worlds = worlds;
    go->SetActive(true);
    return manager;
  }

  EnemyData grunt;  // the enemy of the waves AddLevel makes
  std::deque<EnemyData> enemies;
  std::deque<LevelDataScriptable> levels;
  std::deque<WorldDataScriptable> worldRecords;
  std::vector<const WorldDataScriptable*> worlds;
};

}  // namespace wktest
