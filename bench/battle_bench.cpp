// A battle frame headless: the real "GameScene" builder over content made here, with the field
// filling up with enemies that walk down and attack the castle (which never falls). Measures the
// whole frame (managers, enemies' routines and tweens, status count-downs, overlap queries) at a
// given number of live enemies.
// Counters: enemies (live when measuring), allocs/frame (heap allocations per frame once warm).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "alloc_counter.h"
#include "app/game_scene.h"
#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "content/battlefield_data.h"
#include "content/content_database.h"
#include "content/enemy_data.h"
#include "content/level_data_scriptable.h"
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

namespace {

using namespace platform;

constexpr double kStep = 1.0 / 90;

struct Battle {
  explicit Battle(int enemyCount) {
    Application::Initialize("Bench");
    Application::isHeadless = true;
    Prefs::OpenInMemory();
    dataDir = std::filesystem::temp_directory_path() / "wardkeep-battle-bench";
    std::filesystem::create_directories(dataDir);
    DataFolder::Set(dataDir.string());
    Random::InitState(1);
    ContentDatabase::SetInstance(std::make_unique<ContentDatabase>());

    // A walker that never dies: it reaches the walls and keeps attacking.
    grunt.enemyName = "grunt";
    grunt.health = 1000000;
    grunt.damage = 1;
    grunt.speed = 1.5f;
    grunt.intervalBetweeenSteps = 0.2f;
    archer = grunt;
    archer.enemyName = "archer";
    archer.ranged = true;
    archer.range = 4;
    // Groups of 5 every 0.1 s until the count is reached, then a long quiet wave.
    Wave filling;
    filling.count = enemyCount / 5;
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

    field.castle.health = 1e9f;
    field.castle.colliderSize = {6, 1.6f};
    CastleSizeLevelData size;
    size.towerPositions = {{0, 0.8f}};
    field.castle.sizeLevels = {size, size};
    for (SpawnSet& set : field.spawnSets) set.points = {{-3, 14}, {0, 14}, {3, 14}};

    GameObject::Create("TimeManager")->AddComponent<com::Velmo::Tools::TimeManager>();
    GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    GameObject* lm = GameObject::Create("LevelManager");
    lm->SetActive(false);
    lm->AddComponent<LevelManager>()->worlds = {&world};
    lm->SetActive(true);
    GameObject::Create("TalentsManager")->AddComponent<TalentsManager>();
    scene = wardkeep::BuildGameScene(field);
    // Fill the field, then let the first arrivals reach the castle.
    Application::StepSeconds(filling.duration + 12, kStep);
  }
  ~Battle() {
    Application::Shutdown();
    ContentDatabase::SetInstance(nullptr);
    DataFolder::Set("");
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  std::filesystem::path dataDir;
  EnemyData grunt, archer;
  LevelDataScriptable level;
  WorldDataScriptable world;
  BattlefieldData field;
  wardkeep::GameSceneObjects scene;
};

void BattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  for (int i = 0; i < 90; ++i) Application::Step(kStep);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) Application::Step(kStep);
  state.counters["enemies"] = static_cast<double>(battle.scene.enemyManager->enemies.size());
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / state.iterations());
}
BENCHMARK(BattleFrame)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
