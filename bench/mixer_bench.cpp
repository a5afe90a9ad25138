// Software mixer cost on the audio thread.
//   MixFullVoiceTable: 32 looping effect voices at mixed pitches plus looping music, one 1024-frame
//     device block per iteration (21 ms of sound at 48 kHz); target well under 1 ms per block and
//     no allocation (the callback must never allocate).
//   EnqueueAndMix: 8 one-shot requests per block from the game side, then the block, so requests,
//     voice stealing and buffer release are all on the path.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"

namespace {

using platform::AudioClip;
using platform::AudioTrack;
using platform::Mixer;

constexpr int kBlock = 1024;

AudioClip Tone(int frames) {
  std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) samples[2 * i] = samples[2 * i + 1] = static_cast<float>(i % 100) / 400.0f;
  return AudioClip::FromSamples("tone", std::move(samples));
}

void MixFullVoiceTable(benchmark::State& state) {
  Mixer mixer;
  AudioClip clip = Tone(24000);
  for (int i = 0; i < mixer.maxVoices(); ++i) {
    mixer.PlayLooped(clip, 0.75f + 0.05f * static_cast<float>(i % 10), 1.0e5f, AudioTrack::SFX);
  }
  mixer.PlayMusic(clip, true);
  std::vector<float> out(2 * kBlock);
  mixer.Mix(out.data(), kBlock);
  uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    mixer.Mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs/block"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocations) /
                                                      static_cast<double>(state.iterations()));
  state.counters["voices"] = mixer.ActiveVoiceCount();
}
BENCHMARK(MixFullVoiceTable)->Unit(benchmark::kMicrosecond);

void EnqueueAndMix(benchmark::State& state) {
  Mixer mixer;
  AudioClip clip = Tone(4800);
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) mixer.PlayOneShot(clip, 0.9f + 0.025f * static_cast<float>(i), AudioTrack::SFX);
    mixer.Mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(EnqueueAndMix)->Unit(benchmark::kMicrosecond);

}  // namespace
