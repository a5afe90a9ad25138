#pragma once
// What the battle benchmarks share: a headless run (in-memory store, a throwaway data folder,
// seed 1), a level whose first wave fills the field with walkers that never die, and the run-long
// managers a battle needs.
#include <filesystem>
#include <string>

#include "content/enemy_data.h"
#include "content/level_data_scriptable.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "progression/talents_manager.h"
#include "toolkit/time_manager.h"

namespace bench {

class HeadlessRun {
 public:
  explicit HeadlessRun(const std::string& folderName) : dataDir_(std::filesystem::temp_directory_path() / folderName) {
    platform::Application::Initialize("Bench");
    platform::Application::isHeadless = true;
    platform::Prefs::OpenInMemory();
    std::filesystem::create_directories(dataDir_);
    platform::DataFolder::Set(dataDir_.string());
    platform::Random::InitState(1);
  }
  ~HeadlessRun() {
    platform::Application::Shutdown();
    platform::DataFolder::Set("");
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

 private:
  std::filesystem::path dataDir_;
};

// A world of one level: `groups` groups of 5 walkers every 0.1 s (half of them shooting from
// `range`), then a quiet wave that never ends.
struct Crowd {
  EnemyData grunt, archer;
  LevelDataScriptable level;
  WorldDataScriptable world;
  float fillTime = 0;

  void Make(int groups, int health, float speed, float stepInterval, float range) {
    grunt.enemyName = "grunt";
    grunt.health = health;
    grunt.damage = 1;
    grunt.speed = speed;
    grunt.intervalBetweeenSteps = stepInterval;
    archer = grunt;
    archer.enemyName = "archer";
    archer.ranged = true;
    archer.range = range;
    Wave filling;
    filling.count = groups;
    filling.groupSize = {5, 5};
    filling.duration = 0.1f * filling.count;
    filling.enemies = {&grunt, &archer};
    Wave quiet = filling;
    quiet.count = 1;
    quiet.groupSize = {1, 1};
    quiet.duration = 100000;
    level.waves = {filling, quiet};
    world.worldName = "Bench";
    world.levels = {&level};
    fillTime = filling.duration;
  }
};

// TimeManager, PlayerData, a LevelManager over `world` and TalentsManager, as a battle finds them.
inline void StartRunManagers(WorldDataScriptable& world) {
  using platform::GameObject;
  GameObject::Create("TimeManager")->AddComponent<com::Velmo::Tools::TimeManager>();
  GameObject::Create("PlayerData")->AddComponent<PlayerData>();
  GameObject* lm = GameObject::Create("LevelManager");
  lm->SetActive(false);
  lm->AddComponent<LevelManager>()->worlds = {&world};
  lm->SetActive(true);
  GameObject::Create("TalentsManager")->AddComponent<TalentsManager>();
}

}  // namespace bench
