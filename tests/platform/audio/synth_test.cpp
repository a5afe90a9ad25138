/*
 * Renders synthesized effects and tunes to interleaved stereo buffers and measures them, instead
 * of comparing them with stored audio. Small builders fill in layers and effects, and the helpers
 * turn a buffer into numbers: zero crossings for pitch, peaks for loudness and clicks, windowed
 * RMS for dips at a loop's seam. The tests cover buffer length, fades, sweeps, repeatability,
 * looping, refusal of oversized work and the parsing of note names.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "support/test_world.h"

namespace {

using platform::Synth;
using platform::SynthEffect;
using platform::SynthLayer;
using platform::SynthNote;
using platform::SynthSweep;
using platform::SynthTrack;
using platform::SynthTune;
using platform::SynthWave;

constexpr int kRate = platform::AudioClip::kSampleRate;

// Fields not set here keep the layer's defaults, so each test spells out only what it depends on.
// Tune instruments pass a length of 0, and the notes supply timing and pitch.
SynthLayer Layer(SynthWave wave, float frequency, float length) {
  SynthLayer layer;
  layer.wave = wave;
  layer.frequency = frequency;
  layer.length = length;
  return layer;
}

// Left-channel sign changes within [from, to) seconds.
int ZeroCrossings(const std::vector<float>& stereo, double from, double to) {
  int count = 0;
  const auto begin = static_cast<std::size_t>(from * kRate), end = static_cast<std::size_t>(to * kRate);
  for (std::size_t i = begin + 1; i < end && 2 * i < stereo.size(); ++i) {
    // Zero counts as not negative, so a stretch of silence adds no crossings. A steady tone
    // crosses twice per cycle: 300 Hz over 0.1 s gives about 60.
    if ((stereo[2 * (i - 1)] < 0) != (stereo[2 * i] < 0)) ++count;
  }
  return count;
}

// The bounds are indices into the float buffer, not frames, and both channels are included. An end
// past the buffer is cut to its size, which lets the default cover everything.
float Peak(const std::vector<float>& stereo, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  float peak = 0;
  for (std::size_t i = from; i < std::min(to, stereo.size()); ++i) peak = std::max(peak, std::fabs(stereo[i]));
  return peak;
}

SynthEffect Effect(std::vector<SynthLayer> layers) {
  SynthEffect e;
  e.layers = std::move(layers);
  return e;
}

struct EffectCase {
  const char* name;
  std::function<SynthEffect()> make;
  double seconds;  // the length it must have
};

TEST(SynthTest, EffectsLastTheirLengthAndStartAndEndInSilence) {
  const std::vector<EffectCase> cases = {
      {"sine", [] { return Effect({Layer(SynthWave::Sine, 440, 0.2f)}); }, 0.2},
      {"square without attack",
       [] {
         SynthLayer l = Layer(SynthWave::Square, 300, 0.1f);
         // With no attack or release of its own, a square wave would start at full level; the
         // near-silent edges checked below must then come from the renderer.
         l.envelope.attack = 0;
         l.envelope.release = 0;
         return Effect({l});
       },
       0.1},
      {"loud noise",
       [] {
         SynthLayer l = Layer(SynthWave::Noise, 0, 0.3f);
         l.volume = 3;  // clipped, and still faded at both ends
         l.envelope.attack = 0;
         return Effect({l});
       },
       0.3},
      {"delayed second layer",
       [] {
         SynthLayer late = Layer(SynthWave::Saw, 220, 0.25f);
         // The effect lasts until its latest layer ends, 0.4 + 0.25 = 0.65 s, with a silent gap
         // after the first layer stops at 0.1 s.
         late.delay = 0.4f;
         return Effect({Layer(SynthWave::Triangle, 660, 0.1f), late});
       },
       0.65},
      {"decay that ends where the hold starts",
       [] {
         SynthLayer l = Layer(SynthWave::Sine, 120, 0.3f);
         l.envelope = {0.001f, 0.22f, 0, 0.02f, 1.5f};  // float rounding at the decay's end once gave NaN
         return Effect({l});
       },
       0.3},
      {"echo tail",
       [] {
         SynthEffect e = Effect({Layer(SynthWave::Sine, 880, 0.1f)});
         // The sixth repeat is the last one counted: the factor is still 0.0156 at k = 5 and drops
         // to 0.0078 at k = 6.
         e.echo = {0.1f, 0.5f, 0.5f};  // 0.5 × 0.5^k falls under 1% after 6 repeats
         return e;
       },
       0.1 + 6 * 0.1},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SynthEffect effect = c.make();
    // Lengths are built from float parameters, so they match the decimal values only
    // approximately.
    EXPECT_NEAR(Synth::Length(effect), c.seconds, 1e-6);
    const std::vector<float> samples = Synth::Render(effect);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(2 * Synth::Frames(c.seconds)));
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); }));
    EXPECT_GT(Peak(samples), 0.05f) << "it makes a sound";
    EXPECT_LE(Peak(samples), 1.0f);
    // The first and last millisecond stay close to zero: no click when it starts or stops.
    const std::size_t ms = 2 * kRate / 1000;
    // Four floats are the first two stereo frames; the next check covers the last two.
    EXPECT_LT(Peak(samples, 0, 4), 0.02f);
    EXPECT_LT(Peak(samples, samples.size() - 4), 0.02f);
    // A quarter of a millisecond before the end, the fade may still be under way, so the limit is
    // 30% of the effect's own peak. The small constant keeps the bound from being too tight for
    // quiet effects.
    EXPECT_LT(Peak(samples, samples.size() - ms / 4), 0.3f * Peak(samples) + 1e-3f);
  }
}

// Cycles of a glide between two times, summed finely: twice that is the zero crossings.
double Cycles(const std::function<double(double)>& hz, double from, double to) {
  double cycles = 0;
  const int steps = 10000;
  // Samples the frequency at the middle of each step, which keeps the sum accurate while the pitch
  // is changing.
  for (int i = 0; i < steps; ++i) cycles += hz(from + (to - from) * (i + 0.5) / steps) * (to - from) / steps;
  return cycles;
}

TEST(SynthTest, ASweepStartsAndEndsAtItsFrequencies) {
  struct Case {
    SynthSweep sweep;
    // The layer lasts exactly one second, so time in seconds doubles as sweep progress. Each
    // formula gives 200 at u = 0 and 800 at u = 1.
    std::function<double(double)> hz;  // over u = t / 1 s
  };
  const std::vector<Case> cases = {
      {SynthSweep::Linear, [](double u) { return 200 + 600 * u; }},
      {SynthSweep::Exponential, [](double u) { return 200 * std::pow(4.0, u); }},
      {SynthSweep::EaseIn, [](double u) { return 200 + 600 * u * u; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sweep));
    SynthLayer layer = Layer(SynthWave::Sine, 200, 1.0f);
    layer.frequencyEnd = 800;
    layer.sweep = c.sweep;
    const std::vector<float> samples = Synth::Render(Effect({layer}));
    // For the linear sweep the mean frequency here is 236 Hz, so 0.1 s holds 23.6 cycles or about
    // 47 crossings. The margin of 3 allows for crossings at the window's edges.
    EXPECT_NEAR(ZeroCrossings(samples, 0.01, 0.11), 2 * Cycles(c.hz, 0.01, 0.11), 3);
    EXPECT_NEAR(ZeroCrossings(samples, 0.88, 0.98), 2 * Cycles(c.hz, 0.88, 0.98), 3);
  }
  // A pitch jump of an octave doubles the crossings from its moment on.
  SynthLayer jump = Layer(SynthWave::Square, 300, 0.4f);
  jump.jumpAt = 0.2f;
  // Twelve semitones double 300 Hz to 600 Hz, so a 0.1 s window goes from 60 crossings to 120.
  jump.jumpSemitones = 12;
  const std::vector<float> jumped = Synth::Render(Effect({jump}));
  EXPECT_NEAR(ZeroCrossings(jumped, 0.05, 0.15), 60, 3);
  EXPECT_NEAR(ZeroCrossings(jumped, 0.25, 0.35), 120, 3);
}

TEST(SynthTest, TheSameParametersGiveTheSameSamples) {
  // Combines both random waves with a filter sweep, vibrato, pitch steps and echo, so that state
  // left over from an earlier render in any of them would show up as a difference.
  auto make = [](uint32_t seed) {
    SynthLayer noise = Layer(SynthWave::Noise, 0, 0.2f);
    noise.lowPass = 2000;
    noise.lowPassEnd = 100;
    noise.seed = seed;
    SynthLayer crackle = Layer(SynthWave::Crackle, 0, 0.2f);
    crackle.seed = seed + 1;
    SynthLayer tone = Layer(SynthWave::Square, 500, 0.2f);
    tone.vibratoDepth = 1;
    tone.vibratoRate = 12;
    tone.steps = {0, 4, 7};
    tone.stepsRepeat = true;
    SynthEffect effect = Effect({noise, crackle, tone});
    effect.echo = {0.05f, 0.3f, 0.3f};
    return effect;
  };
  // Compares the floats exactly: two renders must agree sample for sample, not just sound alike.
  EXPECT_EQ(Synth::Render(make(9)), Synth::Render(make(9)));
  EXPECT_NE(Synth::Render(make(9)), Synth::Render(make(10))) << "the seed picks the noise";
}

TEST(SynthTest, ATuneLoopsForItsBarsAtItsTempo) {
  struct Case {
    float tempo;
    int bars, beatsPerBar;
  };
  for (const Case& c : {Case{120, 2, 4}, Case{132, 8, 4}, Case{90, 12, 3}, Case{150, 16, 4}}) {
    SynthTune tune;
    tune.tempo = c.tempo;
    tune.bars = c.bars;
    tune.beatsPerBar = c.beatsPerBar;
    SynthTrack track;
    track.instrument = Layer(SynthWave::Triangle, 0, 0);
    // One note on the first beat is enough, since the length follows from the bars and not from
    // where the notes end.
    track.notes = {{0, 1, 220}};
    tune.tracks = {track};
    // Beats times seconds per beat: 8 bars of 4 at 132 come to about 14.545 s. That is not a whole
    // number of frames, so the size check goes through the same rounding function.
    const double seconds = c.bars * c.beatsPerBar * 60.0 / c.tempo;
    EXPECT_NEAR(Synth::Length(tune), seconds, 1e-9);
    EXPECT_EQ(Synth::Render(tune).size(), static_cast<std::size_t>(2 * Synth::Frames(seconds)))
        << c.tempo << " bpm, " << c.bars << " bars";
  }
}

TEST(SynthTest, WhatSoundsPastATunesEndWrapsToItsStartSoTheSeamIsSmooth) {
  SynthTune tune;
  tune.tempo = 120;
  tune.bars = 1;
  tune.echo = {0.3f, 0.4f, 0.4f};
  SynthTrack track;
  track.instrument = Layer(SynthWave::Saw, 0, 0);
  track.instrument.lowPass = 3000;
  // The last note ends with the bar at 2 s, so its release has to carry on at the start of the
  // buffer.
  track.instrument.envelope.release = 0.4f;  // the last note's release runs past the loop
  track.gate = 1;
  // The first note begins at beat 1, which is 0.5 s at this tempo. Sound in the first 0.1 s can
  // therefore come only from what wrapped around.
  track.notes = {{1, 1, 330}, {3, 1, 440}};  // nothing starts on the first beat
  tune.tracks = {track};
  const std::vector<float> samples = Synth::Render(tune);
  const std::size_t frames = samples.size() / 2;
  ASSERT_EQ(frames, static_cast<std::size_t>(2 * kRate));
  EXPECT_GT(Peak(samples, 0, 2 * kRate / 10), 0.02f) << "the tail of the last note opens the loop";
  // The largest jump between neighbouring left samples sets the scale for the seam: going from the
  // last frame to the first must be no rougher than the waveform itself.
  float largestStep = 0;
  for (std::size_t i = 1; i < frames; ++i)
    largestStep = std::max(largestStep, std::fabs(samples[2 * i] - samples[2 * (i - 1)]));
  for (int c = 0; c < 2; ++c) {
    const float seam = std::fabs(samples[static_cast<std::size_t>(c)] - samples[2 * (frames - 1) + c]);
    EXPECT_LE(seam, largestStep) << "channel " << c;
  }
}

// The lowest left-channel RMS over 5 ms windows of the buffer played in a loop: among the windows
// across the seam, and among those well inside.
struct Quietest {
  // Starts far above any real RMS, so the first window measured replaces it.
  double seam = 1e9, inside = 1e9;
};
Quietest QuietestWindows(const std::vector<float>& stereo) {
  // A window is 240 frames and the margin ten windows, or 50 ms. The buffer must be longer than
  // both margins plus a window, about 0.105 s, or no inside window is measured.
  const std::size_t frames = stereo.size() / 2, window = kRate / 200, near = 10 * window;
  auto rms = [&](std::size_t from) {
    double sum = 0;
    // The index wraps, so a window that starts near the end continues at the beginning, as it
    // would in looped playback.
    for (std::size_t i = from; i < from + window; ++i) sum += std::pow(stereo[2 * (i % frames)], 2);
    return std::sqrt(sum / static_cast<double>(window));
  };
  Quietest q;
  for (std::size_t from = frames - near; from < frames + near; from += window / 5) q.seam = std::min(q.seam, rms(from));
  // The margin is added on the left instead of subtracted from the frame count, because the
  // unsigned subtraction would wrap around for a short buffer.
  for (std::size_t from = near; from + window + near < frames; from += window / 5)
    q.inside = std::min(q.inside, rms(from));
  return q;
}

TEST(SynthTest, ALoopedEffectWrapsWhatSoundsPastItsEndSoTheSeamIsContinuous) {
  struct Case {
    const char* name;
    std::function<SynthEffect()> make;
    double least;  // the seam's quietest window against the quietest inside
  };
  const std::vector<Case> cases = {
      {"a tone whose cycles fill the loop: release and attack add up to the full level",
       [] {
         // 480 Hz fits 240 whole cycles into 0.5 s, so the wrapped release meets the attack in
         // phase and the level holds.
         SynthLayer tone = Layer(SynthWave::Sine, 480, 0.5f);
         tone.envelope.attack = tone.envelope.release = 0.02f;
         return Effect({tone});
       },
       0.95},
      {"filtered noise: two unrelated passes crossfade",
       [] {
         // Unrelated noise adds in power: two passes at half level give about 0.71, not 1. That is
         // why this case accepts a deeper dip than the tones.
         SynthLayer noise = Layer(SynthWave::Noise, 0, 0.5f);
         noise.lowPass = 1800;
         noise.highPass = 110;
         noise.envelope.attack = noise.envelope.release = 0.01f;
         return Effect({noise});
       },
       0.6},
      {"a later layer with an echo, both wrapping",
       [] {
         SynthLayer bed = Layer(SynthWave::Triangle, 200, 0.5f);
         bed.envelope.attack = bed.envelope.release = 0.02f;
         SynthLayer blip = Layer(SynthWave::Square, 900, 0.1f);
         // The blip ends at 0.5 s together with the bed, so the loop length is unchanged. Its
         // first echo would start at 0.55 s and lands at 0.05 s instead.
         blip.delay = 0.4f;
         blip.volume = 0.5f;
         SynthEffect e = Effect({bed, blip});
         e.echo = {0.15f, 0.4f, 0.4f};
         return e;
       },
       0.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SynthEffect effect = c.make();
    effect.loop = true;
    EXPECT_NEAR(Synth::Length(effect), 0.5, 1e-6) << "as long as its layers: the echo wraps instead of adding a tail";
    const std::vector<float> samples = Synth::Render(effect);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(2 * Synth::Frames(0.5)));
    EXPECT_LE(Peak(samples), 1.0f);
    const std::size_t frames = samples.size() / 2;
    float largestStep = 0;
    for (std::size_t i = 1; i < frames; ++i)
      largestStep = std::max(largestStep, std::fabs(samples[2 * i] - samples[2 * (i - 1)]));
    EXPECT_LE(std::fabs(samples[0] - samples[2 * (frames - 1)]), largestStep);
    const Quietest looped = QuietestWindows(samples);
    EXPECT_GE(looped.seam, c.least * looped.inside);
    // Played in a loop, the same effect without the flag falls silent at every seam.
    effect.loop = false;
    // Without the loop flag an echo would lengthen the buffer with a tail, and the seam would no
    // longer be where the layers fade out and in.
    effect.echo = {};
    const Quietest once = QuietestWindows(Synth::Render(effect));
    // The fades last at least 10 ms, so a 5 ms window centred on the seam sees only their quietest
    // parts. This confirms that the measurement can detect a gap.
    EXPECT_LT(once.seam, 0.2 * once.inside);
  }
}

TEST(SynthTest, RenderRefusesWorkPastItsHardLimitsAndSaysSo) {
  auto tune = [](float tempo, int bars, int beatsPerBar, std::vector<SynthNote> notes) {
    SynthTune t;
    t.tempo = tempo;
    t.bars = bars;
    t.beatsPerBar = beatsPerBar;
    SynthTrack track;
    track.instrument = Layer(SynthWave::Sine, 220, 0);
    track.gate = 1;
    track.notes = std::move(notes);
    t.tracks = {track};
    return t;
  };
  struct Case {
    const char* name;
    std::function<std::vector<float>()> render;
  };
  const std::vector<Case> cases = {
      {"a 200-second layer", [] { return Synth::Render(Effect({Layer(SynthWave::Noise, 0, 200)})); }},
      {"a 160-second echo tail",
       [] {
         SynthEffect e = Effect({Layer(SynthWave::Noise, 0, 30)});
         e.echo = {5, 0.95f, 1};
         return Synth::Render(e);
       }},
      {"a length that is not a number",
       [] { return Synth::Render(Effect({Layer(SynthWave::Noise, 0, std::numeric_limits<float>::quiet_NaN())})); }},
      {"2000 looped layers of a second",
       [] {
         SynthEffect e = Effect(std::vector<SynthLayer>(2000, Layer(SynthWave::Sine, 300, 1)));
         // Looped, the effect is only one second long, so it is the summed work of 2000 layers
         // that must be refused, not the buffer's length.
         e.loop = true;
         return Synth::Render(e);
       }},
      {"a 12288-second tune",
       [&] {
         // 256 bars of 16 beats at 20 beats per minute: 4096 × 3 s = 12288 s.
         return Synth::Render(tune(20, 256, 16, {{0, 1, 220}}));
       }},
      {"1300 one-second notes at once",
       [&] {
         // At tempo 60 a beat lasts a second, so the tune is just 4 s long; the 1300 overlapping
         // notes are what exceed the limit.
         return Synth::Render(tune(60, 1, 4, std::vector<SynthNote>(1300, {0, 1, 220})));
       }},
  };
  for (const Case& c : cases) {
    wktest::LogCapture log;
    // A refusal gives an empty buffer, not a shortened one, so callers can tell it apart from a
    // finished render.
    EXPECT_TRUE(c.render().empty()) << c.name;
    EXPECT_TRUE(log.AnyErrorContains("Synth: ", "nothing rendered")) << c.name;
  }
}

TEST(SynthTest, NoteNamesGiveEqualTemperedFrequencies) {
  struct Case {
    const char* name;
    double hz;
  };
  // The scale is anchored at A4 = 440 Hz with a factor of 2^(1/12) per semitone: C4 lies nine
  // below, at 440 × 2^(-9/12) = 261.626. C-1 shows that a negative octave parses, and a5 that
  // lower case does.
  for (const Case& c : {Case{"A4", 440}, Case{"C4", 261.626}, Case{"C#3", 138.591}, Case{"Bb2", 116.541},
                        Case{"E2", 82.407}, Case{"C-1", 8.176}, Case{"a5", 880}}) {
    float hz = 0;
    ASSERT_TRUE(Synth::NoteFrequency(c.name, hz)) << c.name;
    EXPECT_NEAR(hz, c.hz, 0.01) << c.name;
  }
  // Covers an unknown letter, a missing octave or letter, trailing text, and octaves just outside
  // the range: C-2 fails where C-1 passes.
  for (const char* bad : {"H4", "C", "C10", "Cb", "C#", "4", "", "C4x", "C-2"}) {
    float hz = 0;
    EXPECT_FALSE(Synth::NoteFrequency(bad, hz)) << bad;
  }
}

}  // namespace
