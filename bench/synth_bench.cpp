// Synthesiser cost: what a window run pays the first time it loads a made clip (the render happens
// once per clip and process, on the thread that loads it).
//   RenderClip/<name>: one shipped sound of content/sounds.json, rendered whole; the counter
//     audioSeconds is its length, so time per audio second is comparable between clips.
//   RenderEveryClip: every shipped sound in turn (the whole library once per iteration).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/sound_library.h"
#include "platform/core/assets.h"

namespace {

const SoundLibrary& Library() {
  static const std::unique_ptr<SoundLibrary> library =
      std::move(SoundLibrary::Load(platform::Assets::Path("content")).library);
  return *library;
}

void RenderClip(benchmark::State& state, const std::string& name) {
  double seconds = 0;
  Library().Defines(name, seconds);
  for (auto _ : state) {
    std::vector<float> samples = Library().Render(name);
    benchmark::DoNotOptimize(samples.data());
  }
  state.counters["audioSeconds"] = seconds;
}

void RenderEveryClip(benchmark::State& state) {
  const std::vector<std::string> names = Library().Names();
  double seconds = 0;
  for (const std::string& name : names) {
    double length = 0;
    Library().Defines(name, length);
    seconds += length;
  }
  for (auto _ : state) {
    for (const std::string& name : names) {
      std::vector<float> samples = Library().Render(name);
      benchmark::DoNotOptimize(samples.data());
    }
  }
  state.counters["clips"] = static_cast<double>(names.size());
  state.counters["audioSeconds"] = seconds;
}
BENCHMARK(RenderEveryClip)->Unit(benchmark::kMillisecond);

}  // namespace

// Its own main: the per-sound benchmarks are registered from the content, which is read only
// once the program runs (the data root is not settled during static initialisation).
int main(int argc, char** argv) {
  for (const std::string& name : Library().Names()) {
    benchmark::RegisterBenchmark(("RenderClip/" + name).c_str(), [name](benchmark::State& state) {
      RenderClip(state, name);
    })->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
