// Routine phase costs: resuming a large population of waiting routines, and starting many
// delayed-action routines per frame. Frames advance the clocks as Application::Step does and run
// the routine phase alone, so the figures are the scheduler's and the coroutines' own.
// Counters: ns_per_resume / ns_per_start (time per item), allocs_per_frame (heap allocations of
// the whole process per frame once warm; should be 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "platform/app/application.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/inplace_function.h"
#include "platform/core/time.h"
#include "platform/routines/routine.h"

namespace {

using platform::Routine;

constexpr double kStep = 1.0 / 90;

struct Owner : platform::Behaviour {};

uint64_t g_resumes = 0;

void StepFrame() {
  platform::Time::unscaledTimeAsDouble += kStep;
  platform::Time::timeAsDouble += kStep * platform::Time::timeScale;
  ++platform::Time::frameCount;
  platform::RoutineScheduler::Tick();
}

std::vector<Owner*> MakeOwners(int count) {
  std::vector<Owner*> owners;
  for (int i = 0; i < count; ++i) owners.push_back(platform::GameObject::Create("Owner")->AddComponent<Owner>());
  return owners;
}

Routine _EveryFrame() {
  for (;;) {
    co_await platform::NextFrame{};
    ++g_resumes;
  }
}

Routine _Every(double seconds) {
  for (;;) {
    co_await platform::Seconds{seconds};
    ++g_resumes;
  }
}

Routine _EveryNthCheck(int n) {
  for (;;) {
    int checks = 0;
    co_await platform::Until{[&checks, n] { return ++checks >= n; }};
    ++g_resumes;
  }
}

// 10,000 routines, a third each on NextFrame, Seconds (0.02-0.11 s) and Until (every 2-5 checks).
void BM_ResumeMixed(benchmark::State& state) {
  platform::Application::Initialize();
  const int routines = static_cast<int>(state.range(0));
  std::vector<Owner*> owners = MakeOwners(100);
  for (int i = 0; i < routines; ++i) {
    Owner* owner = owners[static_cast<size_t>(i) % owners.size()];
    switch (i % 3) {
      case 0:
        owner->StartRoutine(_EveryFrame());
        break;
      case 1:
        owner->StartRoutine(_Every(0.02 + 0.01 * (i % 10)));
        break;
      case 2:
        owner->StartRoutine(_EveryNthCheck(2 + i % 4));
        break;
    }
  }
  for (int i = 0; i < 100; ++i) StepFrame();  // warm

  const uint64_t resumesBefore = g_resumes;
  const uint64_t allocsBefore = bench::AllocationCount();
  for (auto _ : state) StepFrame();
  const auto frames = static_cast<double>(state.iterations());
  const auto resumes = static_cast<double>(g_resumes - resumesBefore);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocsBefore) / frames;
  state.counters["resumes_per_frame"] = resumes / frames;
  state.counters["ns_per_resume"] =
      benchmark::Counter(resumes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  platform::Application::Shutdown();
}
BENCHMARK(BM_ResumeMixed)->Arg(10000)->Unit(benchmark::kMicrosecond);

using Action = platform::InplaceFunction<void()>;

uint64_t g_actions = 0;

Routine _DelayedAction(double seconds, Action action) {
  co_await platform::Seconds{seconds};
  if (action) action();
}

// Each frame starts `range(0)` delayed actions of 0.05-0.5 s; in steady state as many end per
// frame. ns_per_start times the StartRoutine calls alone; ns_per_action the whole frame (start,
// resume and end) per action.
void BM_StartDelayedActions(benchmark::State& state) {
  platform::Application::Initialize();
  const int perFrame = static_cast<int>(state.range(0));
  std::vector<Owner*> owners = MakeOwners(100);
  int64_t next = 0;
  double startSeconds = 0;
  auto startBatch = [&] {
    for (int i = 0; i < perFrame; ++i, ++next) {
      Owner* owner = owners[static_cast<size_t>(next) % owners.size()];
      owner->StartRoutine(_DelayedAction(0.05 + 0.05 * static_cast<double>(next % 10), [] { ++g_actions; }));
    }
  };
  for (int i = 0; i < 120; ++i) {  // warm: past the longest delay, so as many end as start
    startBatch();
    StepFrame();
  }

  const uint64_t actionsBefore = g_actions;
  const uint64_t allocsBefore = bench::AllocationCount();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    startBatch();
    startSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    StepFrame();
  }
  const auto frames = static_cast<double>(state.iterations());
  const double starts = frames * perFrame;
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocsBefore) / frames;
  state.counters["ns_per_start"] = startSeconds * 1e9 / starts;
  state.counters["ns_per_action"] =
      benchmark::Counter(starts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["actions_per_frame"] = static_cast<double>(g_actions - actionsBefore) / frames;
  state.counters["live_routines"] = platform::RoutineScheduler::Count();
  platform::Application::Shutdown();
}
BENCHMARK(BM_StartDelayedActions)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
