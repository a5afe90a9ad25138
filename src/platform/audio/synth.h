#pragma once
// The sound synthesiser: effects and looping tunes made from a handful of numbers, rendered as
// interleaved float32 stereo at AudioClip::kSampleRate. Rendering is deterministic (noise comes
// from each layer's own seeded generator) and allocates only its buffers (the output, and an echo line).
//
// An effect is a sum of layers. A layer is one oscillator (or noise source) that starts `delay`
// seconds in and sounds for `length` seconds: its frequency glides from `frequency` to
// `frequencyEnd` along `sweep`, moved further by vibrato, arpeggio steps and a pitch jump; its
// amplitude follows an ADSR envelope whose release is the last `release` seconds of the layer, so
// every layer ends at exactly zero; a two-pole low-pass and a one-pole high-pass filter (cutoffs
// gliding exponentially over the layer) colour it. The effect then gets its echo and a short fade at both
// ends, so no effect starts or stops with a click.
//
// A looped effect (`loop`) is made to be played over and over instead: the buffer is as long as its
// layers (no echo tail) and, as in a tune, each layer's release follows its `length` and whatever
// sounds past the end wraps around to the start. There is no forced fade, so a layer that covers the
// loop crossfades its release into its own attack at the seam.
//
// A tune is `bars` × `beatsPerBar` beats at `tempo` beats per minute: tracks of notes, each played
// by its track's instrument (a layer whose pitch comes from the note). The buffer is exactly one
// loop long and whatever sounds past its end (a release, an echo) wraps around to its start, so
// played in a loop the seam is as smooth as any other point of the tune.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class SynthWave { Sine, Square, Saw, Triangle, Noise, Crackle };
// How a value moves from its start to its end over a layer (u from 0 to 1): Linear, Exponential
// (constant ratio per second: the natural glide for pitch), EaseIn (u²: slow, then fast), EaseOut.
enum class SynthSweep { Linear, Exponential, EaseIn, EaseOut };

struct SynthEnvelope {
  float attack = 0.002f;  // seconds from 0 to full
  float decay = 0;        // seconds from full down to `sustain`
  float sustain = 1;      // level held after the decay
  float release = 0.01f;  // seconds down to 0 at the end
  // Shape of the falling parts: 1 falls in a straight line, above 1 falls fast then lingers
  // (a pluck), below 1 holds then drops.
  float curve = 1;
};

struct SynthLayer {
  SynthWave wave = SynthWave::Sine;
  float duty = 0.5f;        // Square: the part of a cycle that is high
  float density = 0.05f;    // Crackle: the share of samples that carry an impulse
  float frequency = 440;    // Hz at the start (Noise ignores it; Crackle too)
  float frequencyEnd = -1;  // Hz at the end; below 0: the same as the start
  SynthSweep sweep = SynthSweep::Linear;
  float vibratoDepth = 0;  // semitones either way
  float vibratoRate = 0;   // Hz
  float tremoloDepth = 0;  // 0..1 of the amplitude
  float tremoloRate = 0;   // Hz
  // Arpeggio: semitone offsets taken in turn, each for `stepTime` seconds (the last one holds
  // unless `stepsRepeat`).
  std::vector<float> steps;
  float stepTime = 0.05f;
  bool stepsRepeat = false;
  // Pitch jump: `jumpSemitones` added from `jumpAt` seconds on (0 semitones: none).
  float jumpAt = 0;
  float jumpSemitones = 0;
  SynthEnvelope envelope;
  float lowPass = 0, lowPassEnd = -1;    // Hz; 0: no filter; End below 0: no glide
  float highPass = 0, highPassEnd = -1;  // Hz; 0: no filter
  float volume = 1;
  float pan = 0;        // -1 left .. 1 right
  float delay = 0;      // seconds before the layer starts
  float length = 0.1f;  // seconds it sounds, release included
  uint32_t seed = 1;    // the noise generator's start
};

struct SynthEcho {
  float delay = 0;        // seconds between repeats; 0: no echo
  float feedback = 0.3f;  // each repeat's level relative to the one before (below 1)
  float mix = 0.3f;       // the first repeat's level
};

struct SynthEffect {
  std::vector<SynthLayer> layers;
  SynthEcho echo;
  float volume = 1;
  bool loop = false;  // rendered to repeat seamlessly (see above)
};

struct SynthNote {
  float beat = 0;       // start, in beats from the loop's start
  float beats = 1;      // duration in beats
  float frequency = 0;  // Hz; 0: the instrument's own frequency (drums)
};

struct SynthTrack {
  SynthLayer instrument;  // its length, delay and frequency glide are set per note
  // Semitones the pitch slides over each note (a kick drum: -24); 0: none.
  float slide = 0;
  // The share of a note's duration before its release starts (the release then overlaps what follows).
  float gate = 0.9f;
  std::vector<SynthNote> notes;
};

struct SynthTune {
  float tempo = 120;  // beats per minute
  int beatsPerBar = 4;
  int bars = 8;
  std::vector<SynthTrack> tracks;
  SynthEcho echo;
  float volume = 1;
};

class Synth {
 public:
  // Render refuses (logs an error and returns nothing) a buffer longer than this, or more voice time
  // than kMaxVoiceSeconds: a mistake in the numbers must not take the memory or the time of the game.
  static constexpr double kMaxRenderSeconds = 180;
  static constexpr double kMaxVoiceSeconds = 1200;

  // Seconds of sound the effect makes: the end of its last layer plus the echo's tail (a looped
  // effect: the end of its last layer).
  static double Length(const SynthEffect& effect);
  // One loop: bars × beatsPerBar × 60 / tempo seconds.
  static double Length(const SynthTune& tune);
  // Frames (of AudioClip::kSampleRate) that Render makes for a length in seconds (0 for anything
  // not above 0, NaN included).
  static int64_t Frames(double seconds);
  // The work of rendering: the seconds of all the layers (or notes, each with its release) added up.
  static double VoiceSeconds(const SynthEffect& effect);
  static double VoiceSeconds(const SynthTune& tune);

  // Interleaved stereo at AudioClip::kSampleRate, Frames(Length(...)) frames, within -1..1 (above
  // 0.8 the level bends softly towards 1 rather than clipping). Empty, with an error logged, past
  // kMaxRenderSeconds or kMaxVoiceSeconds.
  static std::vector<float> Render(const SynthEffect& effect);
  static std::vector<float> Render(const SynthTune& tune);

  // The frequency of a note name: "A4" = 440 Hz, "C#3", "Bb2" (sharps '#', flats 'b', octaves
  // -1..9). False for anything else.
  static bool NoteFrequency(const std::string& name, float& hz);
};

}  // namespace platform
