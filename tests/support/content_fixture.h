#pragma once
// Content built in code for tests: worlds of levels, waves and hunts over one plain enemy kind,
// owned by the fixture at stable addresses (records refer to one another by address), and
// managers created inactive, configured, then activated so that their start-up runs over it.
#include <deque>
#include <string>
#include <vector>

#include "content/enemy_data.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "platform/core/game_object.h"
#include "progression/level_manager.h"

namespace wktest {

// Creates T on a new inactive object, lets `configure` fill it, then activates it.
template <class T, class F>
T* MakeManager(const std::string& name, F&& configure) {
  platform::GameObject* go = platform::GameObject::Create(name);
  go->SetActive(false);
  T* manager = go->AddComponent<T>();
  configure(*manager);
  go->SetActive(true);
  return manager;
}

struct ContentFixture {
  std::deque<EnemyData> enemies;
  std::deque<LevelDataScriptable> levels;
  std::deque<WorldDataScriptable> worldRecords;
  std::vector<const WorldDataScriptable*> worlds;
  EnemyData* plain = nullptr;  // the kind of every wave built here

  EnemyData& AddEnemy(const std::string& name, bool elite = false) {
    EnemyData& e = enemies.emplace_back();
    e.enemyName = name;
    e.isElite = elite;
    return e;
  }
  // The enemy of every wave built here, made on first use.
  EnemyData& Plain() {
    if (!plain) plain = &AddEnemy("grunt");
    return *plain;
  }
  // A level of `waveCount` plain waves of one enemy, 20 s each.
  LevelDataScriptable& AddLevel(int waveCount = 2) {
    Plain();
    LevelDataScriptable& level = levels.emplace_back();
    level.waves.resize(waveCount);
    for (Wave& w : level.waves) {
      w.count = 4;
      w.groupSize = {1, 3};
      w.duration = 20;
      w.enemies = {plain};
    }
    return level;
  }
  // The fixture owns every record; worlds list them as const.
  static LevelDataScriptable& Edit(const LevelDataScriptable* level) {
    return const_cast<LevelDataScriptable&>(*level);
  }
  WorldDataScriptable& AddWorld(int levelCount, int huntCount = 0) {
    WorldDataScriptable& world = worldRecords.emplace_back();
    world.worldName = "World " + std::to_string(worldRecords.size());
    for (int i = 0; i < levelCount; ++i) world.levels.push_back(&AddLevel());
    for (int i = 0; i < huntCount; ++i) {
      Hunt hunt;
      hunt.bossName = world.worldName + " boss " + std::to_string(i);
      hunt.huntLevelData = &AddLevel();
      world.hunts.push_back(hunt);
    }
    worlds.push_back(&world);
    return world;
  }
  // A LevelManager over these worlds: created inactive, given them, then activated so that its
  // start-up runs over them and never loads the shipped content.
  LevelManager* StartLevelManager() {
    return MakeManager<LevelManager>("LevelManager", [this](LevelManager& m) { m.worlds = worlds; });
  }
};

}  // namespace wktest
