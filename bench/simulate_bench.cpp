// The balancing simulator's speed: shipped battles played with the autoplay bot the way a worker of
// `wardkeep simulate` plays them (a fresh engine per run, the content kept loaded, the game's own
// 1/90 s step), with the strength of a player who has played every battle before once.
// Counters:
//   sim_s_per_s  simulated battle seconds per wall-clock second on one core (target: 2000 or more)
//   runs/s       runs a second through the worker pool at a given number of workers
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/battle_runner.h"
#include "app/game_scene.h"
#include "app/simulate_command.h"
#include "app/simulate_profile.h"
#include "content/content_database.h"
#include "platform/app/application.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "progression/level_manager.h"
#include "screens/menu_scene.h"

namespace {

using namespace wardkeep;

struct Battles {
  std::vector<BattleChoice> battles;
  std::vector<ResolvedProfile> strengths;
};

// 1-5, 1-15 and 2-10 (those the content has), each with its stage of the once-played profile.
const Battles& MidBattles() {
  static const Battles battles = [] {
    RegisterGameScene();
    RegisterMenuScene();
    platform::Debug::SetStderrEnabled(false);
    const ContentDatabase& content = ContentDatabase::Instance();
    Battles out;
    std::string error;
    for (const char* text : {"1-5", "1-15", "2-10"})
      if (std::optional<BattleChoice> b = ParseBattleChoice(text, false, error)) out.battles.push_back(*b);
    platform::Application::Initialize("Empty");
    platform::Prefs::OpenInMemory();
    platform::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    PlayerProfile profile;
    profile.stages = DeriveOnceStages(CollectOnceInputs(content));
    platform::Application::Shutdown();
    for (const BattleChoice& b : out.battles) out.strengths.push_back(profile.For(b, content));
    return out;
  }();
  return battles;
}

void SimulatedSecondsPerSecond(benchmark::State& state) {
  const Battles& b = MidBattles();
  double simulated = 0;
  uint32_t seed = 1;
  for (auto _ : state) {
    for (size_t i = 0; i < b.battles.size(); ++i) {
      const RunResult r = PlayOneRun(b.battles[i], b.strengths[i], seed++);
      simulated += r.seconds;
    }
  }
  state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(SimulatedSecondsPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// A fixed batch of 48 runs (16 of each battle) through the pool of forked workers.
void PoolThroughput(benchmark::State& state) {
  const Battles& b = MidBattles();
  const int workers = static_cast<int>(state.range(0));
  constexpr size_t kRuns = 48;
  size_t played = 0;
  for (auto _ : state) {
    const PoolResult pool = RunWorkerPool(kRuns, workers, [&b](size_t job) {
      const size_t i = job % b.battles.size();
      return PlayOneRun(b.battles[i], b.strengths[i], RunSeed(1, BattleName(b.battles[i]), static_cast<int>(job)));
    });
    for (const auto& r : pool.results) played += r.has_value();
  }
  state.counters["runs/s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}
BENCHMARK(PoolThroughput)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
