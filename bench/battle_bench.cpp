// A battle frame headless: the real "GameScene" builder over content made here, with the field
// filling up with enemies that walk down and attack the castle (which never falls). Measures the
// whole frame (managers, enemies' routines and tweens, status count-downs, overlap queries) at a
// given number of live enemies.
// Counters: enemies (live when measuring), allocs/frame (heap allocations per frame once warm).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/game_scene.h"
#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "bench_battle.h"
#include "content/battlefield_data.h"
#include "content/content_database.h"
#include "platform/app/application.h"

namespace {

using namespace platform;

constexpr double kStep = 1.0 / 90;

struct Battle {
  explicit Battle(int enemyCount) : run("wardkeep-battle-bench") {
    ContentDatabase::SetInstance(std::make_unique<ContentDatabase>());
    // Walkers that never die: they reach the walls and keep attacking.
    crowd.Make(enemyCount / 5, 1000000, 1.5f, 0.2f, 4);
    field.castle.health = 1e9f;
    field.castle.colliderSize = {6, 1.6f};
    CastleSizeLevelData size;
    size.towerPositions = {{0, 0.8f}};
    field.castle.sizeLevels = {size, size};
    for (SpawnSet& set : field.spawnSets) set.points = {{-3, 14}, {0, 14}, {3, 14}};
    bench::StartRunManagers(crowd.world);
    scene = wardkeep::BuildGameScene(field);
    // Fill the field, then let the first arrivals reach the castle.
    Application::StepSeconds(crowd.fillTime + 12, kStep);
  }
  ~Battle() {
    Application::Shutdown();  // before the records the scene points to go
    ContentDatabase::SetInstance(nullptr);
  }

  bench::HeadlessRun run;
  bench::Crowd crowd;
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
