#pragma once
// Small content built in code for the progression tests: worlds of levels, waves and hunts, tower
// and passive cards, talent lines and item templates, owned by the fixture at stable addresses.
// The managers are created on inactive objects, given this content, then activated, so their
// start-up runs over it and never loads the shipped content.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "content/enemy_data.h"
#include "content/hunt.h"
#include "content/item_data.h"
#include "content/level_data_scriptable.h"
#include "content/passive_skill_card_data.h"
#include "content/talent_data.h"
#include "content/tower_skill_card_data.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "platform/core/game_object.h"
#include "progression/player_data.h"
#include "progression/world_time_api.h"
#include "support/test_world.h"

namespace wktest {

struct ContentFixture {
  std::deque<EnemyData> enemies;
  std::deque<LevelDataScriptable> levels;
  std::deque<WorldDataScriptable> worldRecords;
  std::vector<const WorldDataScriptable*> worlds;
  const EnemyData* plain = nullptr;  // the kind of every wave built here

  EnemyData& AddEnemy(const std::string& name, bool elite = false) {
    EnemyData& e = enemies.emplace_back();
    e.enemyName = name;
    e.isElite = elite;
    return e;
  }
  // A level of `waveCount` plain waves of one enemy, 20 s each.
  LevelDataScriptable& AddLevel(int waveCount = 2) {
    if (!plain) plain = &AddEnemy("grunt");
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
};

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

// Base fixture: an empty content database (nothing falls back to the shipped content), a fixed
// clock and no item templates unless a test adds them.
class ProgressionTest : public WorldTest {
 protected:
  void SetUp() override {
    ContentDatabase::SetInstance(std::make_unique<ContentDatabase>());
    WorldTimeAPI::SetFixedNow(now);
    PlayerData::SetItemTemplateLookup([this](const std::string& name) -> const Item* {
      for (const Item& item : itemTemplates)
        if (item.data.resourcesName == name) return &item;
      return nullptr;
    });
  }
  void TearDown() override {
    PlayerData::SetItemTemplateLookup({});
    WorldTimeAPI::SetSource({});
    ContentDatabase::SetInstance(nullptr);
  }
  void SetNow(WorldTimeAPI::TimePoint t) {
    now = t;
    WorldTimeAPI::SetFixedNow(now);
  }
  void Advance(std::chrono::seconds by) { SetNow(now + by); }

  WorldTimeAPI::TimePoint now = std::chrono::sys_days{std::chrono::year{2024} / 3 / 14} + std::chrono::hours(12);
  std::deque<Item> itemTemplates;
  ContentFixture content;
};

}  // namespace wktest
