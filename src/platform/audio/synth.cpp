#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/debug.h"

namespace platform {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
// Pitch, filters and the envelope are worked out once per block of this many samples (the
// amplitude is then ramped across the block, so nothing steps audibly).
constexpr int kControlBlock = 32;
// Every effect fades in and out over at least this long, whatever its layers do.
constexpr double kEdgeFadeIn = 0.001, kEdgeFadeOut = 0.005;

// The same white noise on every machine: a linear congruential generator, -1..1.
struct Noise {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) * (1.0f / 8388608.0f) - 1.0f;
  }
};

// sin(2π·phase) for a phase in 0..1, by table with linear interpolation: far cheaper than sin()
// per sample and well below what anyone hears (error under 1e-6).
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) values_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  float operator()(double phase) const {
    const double x = phase * kSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return values_[i] + (values_[i + 1] - values_[i]) * f;
  }

 private:
  std::array<float, kSize + 1> values_;
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

// The step correction that takes the aliasing edge off a jump of 2 at phase 0 (t and dt in cycles).
float PolyBlep(double t, double dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    const double x = t / dt;
    return static_cast<float>(x + x - x * x - 1.0);
  }
  if (t > 1.0 - dt) {
    const double x = (t - 1.0) / dt;
    return static_cast<float>(x * x + x + x + 1.0);
  }
  return 0;
}

double Swept(double from, double to, double u, SynthSweep sweep) {
  if (to < 0 || to == from) return from;
  switch (sweep) {
    case SynthSweep::Linear:
      return from + (to - from) * u;
    case SynthSweep::Exponential:
      if (from > 0 && to > 0) return from * std::pow(to / from, u);
      return from + (to - from) * u;
    case SynthSweep::EaseIn:
      return from + (to - from) * u * u;
    case SynthSweep::EaseOut:
      return from + (to - from) * (1 - (1 - u) * (1 - u));
  }
  return from;
}

// A cutoff glides by a constant ratio, as pitch does.
double Cutoff(double from, double to, double u) {
  if (from <= 0) return 0;
  if (to <= 0 || to == from) return from;
  return from * std::pow(to / from, u);
}

// The one-pole coefficient of a cutoff (0: the filter passes nothing new; 1: everything).
double PoleCoefficient(double hz) { return 1.0 - std::exp(-kTwoPi * std::min(hz, kRate * 0.45) / kRate); }

double Envelope(const SynthEnvelope& e, double t, double length) {
  if (t <= 0 || t >= length) return 0;
  const double curve = e.curve > 0 ? e.curve : 1;
  double level;
  if (e.attack > 0 && t < e.attack) {
    level = t / e.attack;
  } else if (e.decay > 0 && t < static_cast<double>(e.attack) + e.decay) {
    const double x = std::clamp((t - e.attack) / e.decay, 0.0, 1.0);
    level = e.sustain + (1 - e.sustain) * (curve == 1 ? 1 - x : std::pow(1 - x, curve));
  } else {
    level = e.decay > 0 ? e.sustain : 1;
  }
  const double release = std::min<double>(e.release, length);
  if (release > 0 && t > length - release) {
    const double x = std::clamp((length - t) / release, 0.0, 1.0);
    level *= curve == 1 ? x : std::pow(x, curve);
  }
  return level;
}

// Adds one layer into `out` (interleaved stereo of `frames` frames) from frame `start`. With
// `wrap`, samples past the end continue at the start (a loop); without, they are cut.
void AddLayer(const SynthLayer& layer, int64_t start, float gain, std::vector<float>& out, int64_t frames, bool wrap) {
  const int64_t n = Synth::Frames(layer.length);
  if (n <= 0 || frames <= 0) return;
  const SineTable& sine = Sine();
  Noise noise{layer.seed};
  const float left = gain * layer.volume * std::min(1.0f, 1.0f - layer.pan);
  const float right = gain * layer.volume * std::min(1.0f, 1.0f + layer.pan);
  const double length = static_cast<double>(n) / kRate;
  double phase = 0;
  float low = 0, lower = 0, lowForHigh = 0;
  const bool pitched = layer.wave != SynthWave::Noise && layer.wave != SynthWave::Crackle;
  double amp = Envelope(layer.envelope, 0, length);
  // Filter coefficients cost an exp() each: worked out once unless the cutoff glides.
  const bool lowGlides = layer.lowPass > 0 && layer.lowPassEnd > 0 && layer.lowPassEnd != layer.lowPass;
  const bool highGlides = layer.highPass > 0 && layer.highPassEnd > 0 && layer.highPassEnd != layer.highPass;
  double lowA = 1, highA = 0;
  for (int64_t block = 0; block < n; block += kControlBlock) {
    const int64_t blockEnd = std::min<int64_t>(n, block + kControlBlock);
    const double t = static_cast<double>(block) / kRate;
    const double u = static_cast<double>(block) / static_cast<double>(n);
    double step = 0;
    if (pitched) {
      double hz = Swept(layer.frequency, layer.frequencyEnd, u, layer.sweep);
      double semitones = 0;
      if (layer.vibratoDepth != 0 && layer.vibratoRate > 0)
        semitones += layer.vibratoDepth * sine(std::fmod(layer.vibratoRate * t, 1.0));
      if (!layer.steps.empty() && layer.stepTime > 0) {
        auto index = static_cast<std::size_t>(t / layer.stepTime);
        index = layer.stepsRepeat ? index % layer.steps.size() : std::min(index, layer.steps.size() - 1);
        semitones += layer.steps[index];
      }
      if (layer.jumpSemitones != 0 && t >= layer.jumpAt) semitones += layer.jumpSemitones;
      if (semitones != 0) hz *= std::exp2(semitones / 12.0);
      step = std::clamp(hz, 0.0, kRate * 0.49) / kRate;
    }
    if (lowGlides || block == 0) {
      const double cutoff = Cutoff(layer.lowPass, layer.lowPassEnd, u);
      lowA = cutoff > 0 ? PoleCoefficient(cutoff) : 1;
    }
    if (highGlides || block == 0) {
      const double cutoff = Cutoff(layer.highPass, layer.highPassEnd, u);
      highA = cutoff > 0 ? PoleCoefficient(cutoff) : 0;
    }
    double tremolo = 1;
    if (layer.tremoloDepth > 0 && layer.tremoloRate > 0)
      tremolo = 1 - layer.tremoloDepth * 0.5 * (1 - sine(std::fmod(layer.tremoloRate * t, 1.0)));
    const double ampEnd = Envelope(layer.envelope, static_cast<double>(blockEnd) / kRate, length) * tremolo;
    const double ampStep = (ampEnd - amp) / static_cast<double>(blockEnd - block);
    // The block in three passes (source, filters, mix) keeps the per-sample loops free of branches
    // on the layer's settings.
    const int count = static_cast<int>(blockEnd - block);
    float v[kControlBlock];
    switch (layer.wave) {
      case SynthWave::Sine:
        for (int k = 0; k < count; ++k) {
          v[k] = sine(phase);
          phase += step;
          if (phase >= 1) phase -= 1;
        }
        break;
      case SynthWave::Square: {
        const double duty = std::clamp<double>(layer.duty, 0.01, 0.99);
        for (int k = 0; k < count; ++k) {
          double fall = phase + 1 - duty;
          if (fall >= 1) fall -= 1;
          v[k] = (phase < duty ? 1.0f : -1.0f) + PolyBlep(phase, step) - PolyBlep(fall, step);
          phase += step;
          if (phase >= 1) phase -= 1;
        }
        break;
      }
      case SynthWave::Saw:
        for (int k = 0; k < count; ++k) {
          v[k] = static_cast<float>(2 * phase - 1) - PolyBlep(phase, step);
          phase += step;
          if (phase >= 1) phase -= 1;
        }
        break;
      case SynthWave::Triangle:
        for (int k = 0; k < count; ++k) {
          double shifted = phase + 0.75;  // starts at 0, rising
          if (shifted >= 1) shifted -= 1;
          v[k] = static_cast<float>(1 - 4 * std::fabs(shifted - 0.5));
          phase += step;
          if (phase >= 1) phase -= 1;
        }
        break;
      case SynthWave::Noise:
        for (int k = 0; k < count; ++k) v[k] = noise.Next();
        break;
      case SynthWave::Crackle:
        for (int k = 0; k < count; ++k) {
          const float r = noise.Next();
          v[k] = std::fabs(r) > 1.0f - layer.density ? r : 0.0f;
        }
        break;
    }
    if (lowA < 1) {
      const float a = static_cast<float>(lowA);
      for (int k = 0; k < count; ++k) {
        low += a * (v[k] - low);
        lower += a * (low - lower);
        v[k] = lower;
      }
    }
    if (highA > 0) {
      const float a = static_cast<float>(highA);
      for (int k = 0; k < count; ++k) {
        lowForHigh += a * (v[k] - lowForHigh);
        v[k] -= lowForHigh;
      }
    }
    for (int k = 0; k < count; ++k) {
      const float sample = v[k] * static_cast<float>(amp);
      amp += ampStep;
      int64_t at = start + block + k;
      if (at >= frames) {
        if (!wrap) return;
        at %= frames;
      }
      out[2 * at] += sample * left;
      out[2 * at + 1] += sample * right;
    }
    amp = ampEnd;
  }
}

// Repeats after the first that an echo keeps before it falls under 1% of the sound.
int EchoRepeats(const SynthEcho& echo) {
  if (echo.delay <= 0 || echo.mix <= 0) return 0;
  const double feedback = std::clamp<double>(echo.feedback, 0, 0.95);
  if (feedback <= 0 || echo.mix <= 0.01) return 0;
  return std::min(32, static_cast<int>(std::ceil(std::log(0.01 / echo.mix) / std::log(feedback))));
}

// wet[i] = dry[i - D] + feedback × wet[i - D]; out = dry + mix × wet. Looped, indices wrap and
// the recursion runs over the loop until its tail has died away.
void ApplyEcho(const SynthEcho& echo, std::vector<float>& buffer, bool wrap) {
  const int64_t d = Synth::Frames(echo.delay);
  const int64_t frames = static_cast<int64_t>(buffer.size() / 2);
  if (echo.delay <= 0 || echo.mix <= 0 || d <= 0 || frames == 0) return;
  const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
  std::vector<float> wet(buffer.size(), 0.0f);
  const int passes = wrap ? 1 + static_cast<int>((EchoRepeats(echo) + 1) * d / frames + 1) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int64_t i = 0; i < frames; ++i) {
      int64_t from = i - d;
      if (from < 0) {
        if (!wrap) continue;
        from = ((from % frames) + frames) % frames;
      }
      for (int c = 0; c < 2; ++c) wet[2 * i + c] = buffer[2 * from + c] + feedback * wet[2 * from + c];
    }
  }
  for (std::size_t k = 0; k < buffer.size(); ++k) buffer[k] += echo.mix * wet[k];
}

// Volume, then a soft knee: straight up to 0.8, then bending towards 1 (never reached), so a loud
// boom saturates instead of clipping.
void Finish(std::vector<float>& buffer, float volume) {
  constexpr float kKnee = 0.8f, kRoom = 1.0f - kKnee;
  for (float& v : buffer) {
    const float x = v * volume, size = std::fabs(x);
    v = size <= kKnee ? x : std::copysign(kKnee + kRoom * std::tanh((size - kKnee) / kRoom), x);
  }
}

// A tune note's voice: its held part, then the instrument's release.
double NoteSeconds(const SynthTrack& track, const SynthNote& note, double secondsPerBeat) {
  return note.beats * secondsPerBeat * std::clamp<double>(track.gate, 0.01, 1.0) +
         std::max(0.0f, track.instrument.envelope.release);
}

// A looped effect's layer sounds for its length and then its release, which runs into the next pass.
double LoopedLayerSeconds(const SynthLayer& layer) {
  return static_cast<double>(layer.length) + std::max(0.0f, layer.envelope.release);
}

// False, with the reason logged, when a render would be past the hard limits (NaN included).
bool WithinLimits(const char* what, double seconds, double voiceSeconds) {
  if (seconds <= Synth::kMaxRenderSeconds && voiceSeconds <= Synth::kMaxVoiceSeconds) return true;
  std::ostringstream s;
  s << "Synth: " << what << " of " << seconds << " s (its voices " << voiceSeconds
    << " s in all) is past the limits of " << Synth::kMaxRenderSeconds << " s and " << Synth::kMaxVoiceSeconds
    << " s of voices; nothing rendered";
  Debug::LogError(s.str());
  return false;
}

}  // namespace

int64_t Synth::Frames(double seconds) {
  // Clamped so that no length, however wild, overflows the frame count.
  return seconds > 0 ? std::llround(std::min(seconds, 1e9) * kRate) : 0;
}

double Synth::Length(const SynthEffect& effect) {
  double end = 0;
  for (const SynthLayer& layer : effect.layers) end = std::max<double>(end, std::max(0.0f, layer.delay) + layer.length);
  if (effect.loop) return end;
  return end + effect.echo.delay * EchoRepeats(effect.echo);
}

double Synth::Length(const SynthTune& tune) {
  if (tune.tempo <= 0) return 0;
  return static_cast<double>(tune.bars) * tune.beatsPerBar * 60.0 / tune.tempo;
}

double Synth::VoiceSeconds(const SynthEffect& effect) {
  double total = 0;
  for (const SynthLayer& layer : effect.layers) total += effect.loop ? LoopedLayerSeconds(layer) : layer.length;
  return total;
}

double Synth::VoiceSeconds(const SynthTune& tune) {
  if (tune.tempo <= 0) return 0;
  const double secondsPerBeat = 60.0 / tune.tempo;
  double total = 0;
  for (const SynthTrack& track : tune.tracks)
    for (const SynthNote& note : track.notes) total += NoteSeconds(track, note, secondsPerBeat);
  return total;
}

std::vector<float> Synth::Render(const SynthEffect& effect) {
  if (!WithinLimits(effect.loop ? "a looped effect" : "an effect", Length(effect), VoiceSeconds(effect))) return {};
  const int64_t frames = Frames(Length(effect));
  std::vector<float> out(static_cast<std::size_t>(frames * 2), 0.0f);
  if (frames == 0) return out;
  if (effect.loop) {
    for (const SynthLayer& layer : effect.layers) {
      SynthLayer voice = layer;
      voice.length = static_cast<float>(LoopedLayerSeconds(layer));
      AddLayer(voice, Frames(std::max(0.0f, layer.delay)) % frames, 1.0f, out, frames, true);
    }
    ApplyEcho(effect.echo, out, true);
    Finish(out, effect.volume);
    return out;
  }
  for (const SynthLayer& layer : effect.layers)
    AddLayer(layer, Frames(std::max(0.0f, layer.delay)), 1.0f, out, frames, false);
  ApplyEcho(effect.echo, out, false);
  Finish(out, effect.volume);
  const int64_t in = std::max<int64_t>(1, Frames(kEdgeFadeIn)), outFade = std::max<int64_t>(1, Frames(kEdgeFadeOut));
  for (int64_t i = 0; i < frames; ++i) {
    const double g = std::min({1.0, static_cast<double>(i) / in, static_cast<double>(frames - 1 - i) / outFade});
    if (g >= 1) continue;
    out[2 * i] *= static_cast<float>(g);
    out[2 * i + 1] *= static_cast<float>(g);
  }
  return out;
}

std::vector<float> Synth::Render(const SynthTune& tune) {
  if (!WithinLimits("a tune", Length(tune), VoiceSeconds(tune))) return {};
  const int64_t frames = Frames(Length(tune));
  std::vector<float> out(static_cast<std::size_t>(frames * 2), 0.0f);
  if (frames == 0) return out;
  const double secondsPerBeat = 60.0 / tune.tempo;
  for (std::size_t t = 0; t < tune.tracks.size(); ++t) {
    const SynthTrack& track = tune.tracks[t];
    SynthLayer voice = track.instrument;
    for (std::size_t k = 0; k < track.notes.size(); ++k) {
      const SynthNote& note = track.notes[k];
      voice.length = static_cast<float>(NoteSeconds(track, note, secondsPerBeat));
      voice.frequency = note.frequency > 0 ? note.frequency : track.instrument.frequency;
      voice.frequencyEnd = track.slide != 0 ? voice.frequency * std::exp2(track.slide / 12.0f) : -1;
      voice.seed = track.instrument.seed + static_cast<uint32_t>(k) * 7919u + static_cast<uint32_t>(t) * 104729u;
      AddLayer(voice, Frames(note.beat * secondsPerBeat) % frames, 1.0f, out, frames, true);
    }
  }
  ApplyEcho(tune.echo, out, true);
  Finish(out, tune.volume);
  return out;
}

bool Synth::NoteFrequency(const std::string& name, float& hz) {
  static constexpr int kOffsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kOffsets[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  bool negative = false;
  if (i < name.size() && name[i] == '-') {
    negative = true;
    ++i;
  }
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  const int octave = (negative ? -1 : 1) * (name[i] - '0');
  if (octave < -1 || octave > 9) return false;
  const int midi = (octave + 1) * 12 + semitone;
  hz = static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
  return true;
}

}  // namespace platform
