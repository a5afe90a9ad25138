// Tween manager cost per frame.
//   RunningFloatTweens: 64,000 endless float value tweens on a float array, one Tweens::Update per
//     iteration; target at most 10 ns per tween update and no allocation once warm. The 4,000 run
//     is the same with everything in cache, for comparison.
//   ShortMovesPerFrame: 1,000 DOMove tweens on 1,000 transforms, each shorter than the frame, so
//     every iteration starts, runs, completes and recycles all of them.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 90.0f;

void SetFrameStep() {
  Time::deltaTime = kFrame;
  Time::unscaledDeltaTime = kFrame;
}

void RunningFloatTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Tweens::Reset();
  Tweens::Reserve(count);
  std::vector<float> values(count, 0.0f);
  for (int i = 0; i < count; ++i) {
    float* v = &values[i];
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + static_cast<float>(i % 7), 30.0f + (i % 5))
        .SetLoops(-1, LoopType::Yoyo);
  }
  SetFrameStep();
  for (int i = 0; i < 10; ++i) Tweens::Update();  // warm: every tween has started

  const uint64_t allocsBefore = bench::AllocationCount();
  for (auto _ : state) {
    Tweens::Update();
    benchmark::ClobberMemory();
  }
  const uint64_t allocs = bench::AllocationCount() - allocsBefore;
  benchmark::DoNotOptimize(values.data());

  const double updates = static_cast<double>(state.iterations()) * count;
  state.SetItemsProcessed(static_cast<int64_t>(updates));
  state.counters["ns_per_tween"] =
      benchmark::Counter(updates, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["active"] = Tweens::ActiveCount();
  Tweens::Reset();
}
BENCHMARK(RunningFloatTweens)->Arg(64000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void ShortMovesPerFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Application::Initialize("Bench");
  Tweens::Reserve(count);
  std::vector<Transform*> transforms;
  transforms.reserve(count);
  for (int i = 0; i < count; ++i) transforms.push_back(GameObject::Create("mover")->transform());
  int completed = 0;
  auto frame = [&] {
    for (int i = 0; i < count; ++i) {
      Vector3 to(static_cast<float>(i % 10), static_cast<float>(completed % 3), 0.0f);
      DOMove(transforms[i], to, kFrame * 0.5f).OnComplete([&completed] { ++completed; });
    }
    Tweens::Update();
  };
  SetFrameStep();
  for (int i = 0; i < 10; ++i) frame();  // warm

  const uint64_t allocsBefore = bench::AllocationCount();
  completed = 0;
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
  }
  const uint64_t allocs = bench::AllocationCount() - allocsBefore;
  if (completed != static_cast<int>(state.iterations()) * count) state.SkipWithError("tweens did not complete");

  const double tweens = static_cast<double>(state.iterations()) * count;
  state.SetItemsProcessed(static_cast<int64_t>(tweens));
  state.counters["ns_per_tween"] =
      benchmark::Counter(tweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  Application::Shutdown();
}
BENCHMARK(ShortMovesPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
