/*
 * Reads the sounds file into recipes for the synthesiser and serves them as audio clips by name.
 * Load fetches the text and Parse hands the JSON tree to SoundReader, which checks one sound at a
 * time, records its mistakes and stores it only if there were none. Instance keeps one library per
 * data root, loaded at first use. A clip source installed before main forwards lookups to it, so
 * the file is read when a clip is first asked for and not at startup.
 */
#include "content/sound_library.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "content/json_reading.h"
#include "platform/core/assets.h"
#include "platform/core/debug.h"

using json = nlohmann::json;
using json_reading::EnumNames;
using json_reading::EscapeKey;
using json_reading::Found;
using platform::SynthEcho;
using platform::SynthEffect;
using platform::SynthEnvelope;
using platform::SynthLayer;
using platform::SynthNote;
using platform::SynthSweep;
using platform::SynthTrack;
using platform::SynthTune;
using platform::SynthWave;

namespace {

// These names serve both ways: Find turns the file's text into a value, and the error messages
// list them in this order. A waveform without an entry here cannot be written in the file.
const EnumNames<SynthWave> kWaves{"a waveform",
                                  {{"sine", SynthWave::Sine},
                                   {"square", SynthWave::Square},
                                   {"saw", SynthWave::Saw},
                                   {"triangle", SynthWave::Triangle},
                                   {"noise", SynthWave::Noise},
                                   {"crackle", SynthWave::Crackle}}};
const EnumNames<SynthSweep> kSweeps{"a sweep curve",
                                    {{"linear", SynthSweep::Linear},
                                     {"exponential", SynthSweep::Exponential},
                                     {"easeIn", SynthSweep::EaseIn},
                                     {"easeOut", SynthSweep::EaseOut}}};

// What one sound may cost, far past anything the game ships (its longest effect lasts about 2 s, its
// longest tune loop 24 s, its busiest tune sounds 180 s of notes): a value beyond is a typo, and
// rendering it would stall the game or take its memory.
constexpr double kLongestEffectSeconds = 30;  // an effect with its echo's tail, or a looped one
constexpr double kLongestTuneSeconds = 120;   // one loop of a tune
constexpr double kLongestRelease = 10;        // and at most the loop in a tune or looped effect
constexpr double kMostVoiceSeconds = 600;     // the layers', or the notes' (with releases), added up
constexpr std::size_t kMostNotes = 20000;     // in one loop of a tune, all tracks
constexpr double kShortestBeats = 1.0 / 64;   // a note
constexpr double kLongestBeats = 1024;
// Ties the content limits to the synthesiser's own maxima: raising one beyond them stops the build
// instead of letting through a sound it is not meant to render.
static_assert(kLongestEffectSeconds <= platform::Synth::kMaxRenderSeconds &&
              kLongestTuneSeconds <= platform::Synth::kMaxRenderSeconds &&
              kMostVoiceSeconds <= platform::Synth::kMaxVoiceSeconds);

// Up to ten significant digits without trailing zeros, so messages show 30 as "30" and 1/64 as
// "0.015625".
std::string Text(double value) {
  std::ostringstream s;
  s << std::setprecision(10) << value;
  return s.str();
}

}  // namespace

// Reads one file's sounds, collecting every mistake at its path.
class SoundReader {
 public:
  // Library and error list are held by reference, so both must outlive the reader.
  SoundReader(std::string file, SoundLibrary& library, std::vector<ContentError>& errors)
      : file_(std::move(file)), library_(library), errors_(errors) {}

  void Read(const json& root) {
    // The root's path is empty, so its fields are reported as "/sounds" and the like. If the root
    // is no object, the constructor has already said so.
    Fields top(*this, root, "");
    if (!top.ok()) return;
    const json* sounds = top.Field("sounds", true, "an object of sounds by clip name");
    if (!sounds) return;
    if (!sounds->is_object()) {
      Error("/sounds", "expected an object of sounds by clip name" + Found(*sounds));
      return;
    }
    // Sounds are read independently: a mistake in one leaves the others usable.
    for (auto it = sounds->begin(); it != sounds->end(); ++it) ReadSound(it.key(), it.value());
  }

 private:
  // The fields of one object of a sound, with the readers of its ranged numbers and glides.
  class Fields : public json_reading::ObjectReader {
   public:
    // The callback captures the reader and not this object, because the base class's destructor
    // still reports unknown fields when the Fields part is already gone.
    Fields(SoundReader& reader, const json& j, std::string path)
        : ObjectReader([&reader](const std::string& at, const std::string& message) { reader.Error(at, message); }, j,
                       std::move(path)),
          r_(reader) {}

    // A number within [min, max]; `out` keeps its value when absent or wrong.
    bool Number(std::string_view key, float& out, double min, double max, bool required = false) {
      const json* v = Field(key, required, Expected(min, max));
      if (!v) return false;
      return r_.ReadNumber(*v, Path(key), out, min, max);
    }
    template <class E>
    bool Enum(std::string_view key, E& out, const EnumNames<E>& names, bool required = false) {
      const json* v = Field(key, required, names.Expected());
      if (!v) return false;
      // A value that is no string and a name not in the list both fall through to the same
      // message, and `out` keeps its value.
      if (v->is_string() && names.Find(v->get<std::string>(), out)) return true;
      return Fail(Path(key), "expected " + names.Expected() + Found(*v));
    }
    // A number, or [start, end] for a value that glides over the sound.
    bool Glide(std::string_view key, float& start, float& end, double min, double max, bool required = false) {
      const json* v = Field(key, required, "a number or [start, end]");
      if (!v) return false;
      const std::string path = Path(key);
      if (v->is_array()) {
        if (v->size() != 2) return Fail(path, "expected a number or [start, end]" + Found(*v));
        // The end is read only if the start was right, so a pair with two wrong numbers reports
        // the first. `start` may already be overwritten by then, which does no harm because the
        // sound is not stored.
        return r_.ReadNumber((*v)[0], path + "/0", start, min, max) &&
               r_.ReadNumber((*v)[1], path + "/1", end, min, max);
      }
      // -1 stands for "no end value". The ranges passed to Glide all begin at 1, so no end written
      // in the file can equal it.
      end = -1;
      return r_.ReadNumber(*v, path, start, min, max);
    }

   private:
    SoundReader& r_;
  };

  static std::string Expected(double min, double max) { return "a number from " + Text(min) + " to " + Text(max); }

  void Error(const std::string& path, const std::string& message) {
    errors_.push_back({file_, path, message});
    // Unknown fields are reported through here too, so a misspelt name keeps a sound out just as a
    // wrong value does.
    ++soundErrors_;
  }
  bool Fail(const std::string& path, const std::string& message) {
    Error(path, message);
    return false;
  }
  bool ReadNumber(const json& v, const std::string& path, float& out, double min, double max) {
    if (!v.is_number()) return Fail(path, "expected " + Expected(min, max) + Found(v));
    const double d = v.get<double>();
    // The range is tested in double, before narrowing to float, and written so that a NaN would
    // fail it as well.
    if (!(d >= min && d <= max)) return Fail(path, "expected " + Expected(min, max) + Found(v));
    out = static_cast<float>(d);
    return true;
  }

  void ReadSound(const std::string& name, const json& j) {
    const std::string path = "/sounds/" + EscapeKey(name);
    // Starts again for each sound, since the checks below ask whether this one has mistakes, not
    // whether the file has.
    soundErrors_ = 0;
    // Reading goes on after a bad name, so the sound's other mistakes come out in the same run.
    if (name.empty() || name.find("..") != std::string::npos) Error(path, "expected a clip name without \"..\"");
    SoundLibrary::Sound sound;
    {
      // The block around this reader ends before the sound is stored: its destructor reports
      // unknown fields, and those must count before soundErrors_ is tested. Moving the store
      // inside would let sounds with misspelt fields through.
      Fields f(*this, j, path);
      // Both keys are asked for at once, so neither is called unknown when both are present. They
      // are optional here, so the empty text is not shown.
      const json* layers = f.Field("layers", false, "");
      const json* tune = f.Field("tune", false, "");
      // The comparison is true when both are absent or both are present. A value that is no object
      // also gives two nulls, but it was reported already, hence the test of ok().
      if (f.ok() && (layers == nullptr) == (tune == nullptr)) {
        Error(path, "expected either \"layers\" (an effect) or \"tune\" (music)");
      } else if (layers) {
        ReadEffect(*layers, path + "/layers", sound.effect);
        f.Number("volume", sound.effect.volume, 0, 4);
        if (const json* e = f.Field("echo", false, "an echo")) ReadEcho(*e, f.Path("echo"), sound.effect.echo);
        f.Bool("loop", sound.effect.loop);
        // Length and cost are worked out only from an effect without mistakes, since a rejected
        // field leaves its default behind and would give misleading figures.
        if (soundErrors_ == 0) CheckEffectCost(sound.effect, path);
      } else if (tune) {
        // Volume and echo of a tune belong inside "tune". Next to it they are never asked for, so
        // they are reported as unknown, and so is "loop".
        sound.isTune = true;
        ReadTune(*tune, path + "/tune", sound.tune);
      }
    }
    if (soundErrors_ == 0) library_.sounds_[name] = std::move(sound);
  }

  void CheckEffectCost(const SynthEffect& effect, const std::string& path) {
    const double length = platform::Synth::Length(effect);
    if (length > kLongestEffectSeconds) {
      // The echo's tail is mentioned only for an effect that has an echo and does not loop.
      Error(path, "lasts " + Text(length) + " seconds" +
                      (effect.loop || effect.echo.delay <= 0 ? "" : " with its echo's tail") + ", longer than the " +
                      Text(kLongestEffectSeconds) + " seconds an effect may last");
      return;
    }
    // Length alone does not bound the work: 40 layers of 20 seconds sounding together add up to
    // 800 seconds, above the 600 allowed.
    if (const double voices = platform::Synth::VoiceSeconds(effect); voices > kMostVoiceSeconds) {
      Error(path + "/layers", "the layers add up to " + Text(voices) + " seconds of sound, more than the " +
                                  Text(kMostVoiceSeconds) + " seconds a sound may make");
      return;
    }
    if (!effect.loop) return;
    // A looped layer's release runs into the next pass; past a whole pass it would pile up.
    for (std::size_t i = 0; i < effect.layers.size(); ++i)
      CheckReleaseFitsLoop(effect.layers[i].envelope.release, length,
                           path + "/layers/" + std::to_string(i) + "/envelope/release");
  }

  void CheckReleaseFitsLoop(double release, double loopSeconds, const std::string& path) {
    // An infinite loop length never trips this, which is how ReadTune switches the test off.
    if (release > loopSeconds)
      Error(path, "expected a release of at most the loop's " + Text(loopSeconds) + " seconds, found " + Text(release));
  }

  void ReadEffect(const json& layers, const std::string& path, SynthEffect& effect) {
    if (!layers.is_array() || layers.empty()) {
      Error(path, "expected an array of at least one layer" + Found(layers));
      return;
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
      SynthLayer layer;
      // Layers get the seeds 1, 2, 3 by position, so the same file gives the same seeds on each
      // load. A "seed" field replaces the number.
      layer.seed = static_cast<uint32_t>(i + 1);
      ReadLayer(layers[i], path + "/" + std::to_string(i), layer, false);
      // Added even when it had mistakes: the path comes from i and the whole sound is dropped
      // later, so the reader can go on to the next layer.
      effect.layers.push_back(std::move(layer));
    }
  }

  // An effect's layer, or (asInstrument) a tune track's instrument, whose notes give the pitch
  // and the length.
  void ReadLayer(const json& j, const std::string& path, SynthLayer& layer, bool asInstrument) {
    Fields f(*this, j, path);
    if (!f.ok()) return;
    // Has to come before `pitched`, which depends on the waveform just read.
    f.Enum("wave", layer.wave, kWaves, true);
    const bool pitched = layer.wave != SynthWave::Noise && layer.wave != SynthWave::Crackle;
    // A frequency is required only for an effect's pitched layer. Noise and crackle do without
    // one, and an instrument takes its pitch from the notes, except for "x" notes, which use this
    // value.
    f.Glide("frequency", layer.frequency, layer.frequencyEnd, 1, 20000, pitched && !asInstrument);
    f.Enum("sweep", layer.sweep, kSweeps);
    f.Number("duty", layer.duty, 0.01, 0.99);
    f.Number("density", layer.density, 0, 1);
    // An instrument is never asked for these two fields, so writing them there is reported as
    // unknown.
    if (!asInstrument) {
      f.Number("length", layer.length, 0, kLongestEffectSeconds, true);
      // The range above includes 0, so a length of exactly 0 is refused here.
      if (layer.length <= 0) Error(f.Path("length"), "expected a duration above 0 seconds");
      f.Number("delay", layer.delay, 0, kLongestEffectSeconds);
    }
    // The vibrato may be left out, but once it is there it needs both depth and rate. The tremolo
    // and the jump below follow the same rule with their own two fields.
    if (const json* v = f.Field("vibrato", false, "")) {
      Fields o(*this, *v, f.Path("vibrato"));
      o.Number("depth", layer.vibratoDepth, -24, 24, true);
      o.Number("rate", layer.vibratoRate, 0, 1000, true);
    }
    if (const json* v = f.Field("tremolo", false, "")) {
      Fields o(*this, *v, f.Path("tremolo"));
      o.Number("depth", layer.tremoloDepth, 0, 1, true);
      o.Number("rate", layer.tremoloRate, 0, 1000, true);
    }
    if (const json* v = f.Field("arpeggio", false, "")) {
      Fields o(*this, *v, f.Path("arpeggio"));
      if (const json* steps = o.Field("steps", true, "an array of semitone offsets")) {
        if (!steps->is_array() || steps->empty()) {
          Error(o.Path("steps"), "expected an array of semitone offsets" + Found(*steps));
        } else {
          for (std::size_t i = 0; i < steps->size(); ++i) {
            float step = 0;
            // A wrong step is reported under its own index, such as ".../steps/2", and the reading
            // goes on, so one run shows all of them.
            if (ReadNumber((*steps)[i], o.Path("steps") + "/" + std::to_string(i), step, -48, 48))
              layer.steps.push_back(step);
          }
        }
      }
      // The lower bound keeps the step time above zero.
      o.Number("stepTime", layer.stepTime, 0.001, kLongestEffectSeconds, true);
      o.Bool("repeat", layer.stepsRepeat);
    }
    if (const json* v = f.Field("jump", false, "")) {
      Fields o(*this, *v, f.Path("jump"));
      o.Number("at", layer.jumpAt, 0, kLongestEffectSeconds, true);
      o.Number("semitones", layer.jumpSemitones, -48, 48, true);
    }
    if (const json* v = f.Field("envelope", false, "")) ReadEnvelope(*v, f.Path("envelope"), layer.envelope);
    f.Glide("lowPass", layer.lowPass, layer.lowPassEnd, 1, 24000);
    f.Glide("highPass", layer.highPass, layer.highPassEnd, 1, 24000);
    f.Number("volume", layer.volume, 0, 4);
    f.Number("pan", layer.pan, -1, 1);
    // The seed passes through a float, which holds each whole number up to 16777216 exactly, hence
    // the upper bound. A fraction is cut off, so 2.7 gives 2, and without the field the seed set
    // by the caller stays.
    float seed = static_cast<float>(layer.seed);
    if (f.Number("seed", seed, 0, 16777216)) layer.seed = static_cast<uint32_t>(seed);
  }

  void ReadEnvelope(const json& j, const std::string& path, SynthEnvelope& e) {
    // Fields left out keep the defaults of SynthEnvelope. The release is bounded here by a fixed
    // limit; looped effects and tunes compare it with the loop's length afterwards.
    Fields f(*this, j, path);
    f.Number("attack", e.attack, 0, kLongestEffectSeconds);
    f.Number("decay", e.decay, 0, kLongestEffectSeconds);
    f.Number("sustain", e.sustain, 0, 1);
    f.Number("release", e.release, 0, kLongestRelease);
    f.Number("curve", e.curve, 0.05, 20);
  }

  void ReadEcho(const json& j, const std::string& path, SynthEcho& echo) {
    Fields f(*this, j, path);
    f.Number("delay", echo.delay, 0.001, 5, true);
    // Kept below 1, so each repeat is quieter than the one before and the echo dies away.
    f.Number("feedback", echo.feedback, 0, 0.95);
    f.Number("mix", echo.mix, 0, 1);
  }

  void ReadTune(const json& j, const std::string& path, SynthTune& tune) {
    Fields f(*this, j, path);
    if (!f.ok()) return;
    f.Number("tempo", tune.tempo, 20, 400, true);
    // Number fills floats, so both counts are read as floats, checked to be whole and only then
    // turned into integers. Their defaults go in first and stay when a field is absent.
    float beatsPerBar = static_cast<float>(tune.beatsPerBar), bars = static_cast<float>(tune.bars);
    // The test for a whole number runs only after a successful read, so a value out of range gets
    // one message and not two.
    if (f.Number("beatsPerBar", beatsPerBar, 1, 16) && beatsPerBar != std::floor(beatsPerBar))
      Error(f.Path("beatsPerBar"), "expected a whole number of beats");
    if (f.Number("bars", bars, 1, 256, true) && bars != std::floor(bars))
      Error(f.Path("bars"), "expected a whole number of bars");
    tune.beatsPerBar = static_cast<int>(beatsPerBar);
    tune.bars = static_cast<int>(bars);
    // Without a sensible loop the releases are not checked against it: the loop's error says enough.
    double loopSeconds = std::numeric_limits<double>::infinity();
    if (soundErrors_ == 0) {
      // Eight bars of 4 beats at tempo 120 are 32 beats of half a second, 16 seconds. Sixty-four
      // such bars make 128 seconds and are refused.
      loopSeconds = platform::Synth::Length(tune);
      if (loopSeconds > kLongestTuneSeconds) {
        Error(path, "one loop lasts " + Text(loopSeconds) + " seconds (" + Text(tune.bars) + " bars of " +
                        Text(tune.beatsPerBar) + " beats at " + Text(tune.tempo) +
                        " beats per minute), longer than the " + Text(kLongestTuneSeconds) +
                        " seconds a tune may last");
        loopSeconds = std::numeric_limits<double>::infinity();
      }
    }
    f.Number("volume", tune.volume, 0, 4);
    if (const json* e = f.Field("echo", false, "an echo")) ReadEcho(*e, f.Path("echo"), tune.echo);
    const json* tracks = f.Field("tracks", true, "an array of tracks");
    if (!tracks) return;
    if (!tracks->is_array() || tracks->empty()) {
      Error(f.Path("tracks"), "expected an array of at least one track" + Found(*tracks));
      return;
    }
    const double loopBeats = static_cast<double>(tune.bars) * tune.beatsPerBar;
    // A running total handed to each track, so that the limit on notes holds for the tune as a
    // whole and not for each track by itself.
    std::size_t tuneNotes = 0;
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      SynthTrack track;
      track.instrument.seed = static_cast<uint32_t>(i + 1);
      ReadTrack((*tracks)[i], f.Path("tracks") + "/" + std::to_string(i), loopBeats, loopSeconds, tuneNotes, track);
      tuneNotes += track.notes.size();
      tune.tracks.push_back(std::move(track));
    }
    // The notes are added up only for a tune without mistakes, since a track that failed has left
    // its notes out.
    if (soundErrors_ > 0) return;
    if (const double voices = platform::Synth::VoiceSeconds(tune); voices > kMostVoiceSeconds)
      Error(f.Path("tracks"), "the notes add up to " + Text(voices) +
                                  " seconds of sound (each with its release), more than the " +
                                  Text(kMostVoiceSeconds) + " seconds a sound may make");
  }

  // `tuneNotes`: the notes the tune's earlier tracks play in one loop.
  void ReadTrack(const json& j, const std::string& path, double loopBeats, double loopSeconds, std::size_t tuneNotes,
                 SynthTrack& track) {
    Fields f(*this, j, path);
    if (!f.ok()) return;
    if (const json* v = f.Field("instrument", true, "an instrument (a layer without length)")) {
      ReadLayer(*v, f.Path("instrument"), track.instrument, true);
      // Compared with the tune's loop because the instrument's notes sound again on the next pass.
      CheckReleaseFitsLoop(track.instrument.envelope.release, loopSeconds, f.Path("instrument") + "/envelope/release");
    }
    f.Number("slide", track.slide, -48, 48);
    f.Number("gate", track.gate, 0.01, 1);
    const json* notes = f.Field("notes", true, "a text of notes such as \"C4:1 E4:0.5 r:0.5 x:1*4\"");
    if (!notes) return;
    if (!notes->is_string()) {
      Error(f.Path("notes"), "expected a text of notes such as \"C4:1 E4:0.5 r:0.5 x:1*4\"" + Found(*notes));
      return;
    }
    ReadNotes(notes->get<std::string>(), f.Path("notes"), loopBeats, tuneNotes, track);
  }

  // Tokens "<pitch>[+<pitch>...][:<beats>][*<repeats>]": a pitch is a note name, "x" (the
  // instrument's own frequency: drums) or "r" (a rest). A track shorter than the loop repeats to
  // fill it, so it must last a whole fraction of it. The notes of one loop are counted as they
  // come, so that no text, however long or finely divided, makes more than kMostNotes of them.
  void ReadNotes(const std::string& text, const std::string& path, double loopBeats, std::size_t tuneNotes,
                 SynthTrack& track) {
    // "C4+E4:0.5*2" is taken apart from the back: 2 repeats, half a beat each, pitches C4 and E4.
    // It makes four notes, two at beat 0 and two at beat 0.5, and moves `beat` on by 1.
    std::istringstream in(text);
    std::vector<SynthNote> notes;
    // Added up in double and narrowed only when a note is stored, which keeps rounding errors
    // small over a long text.
    double beat = 0;
    int index = 0;
    for (std::string token; in >> token; ++index) {
      const std::string where = "note " + std::to_string(index + 1) + " \"" + token + "\": ";
      int repeats = 1;
      double beats = 1;
      std::string pitches = token;
      // The repeat count must be cut off before the duration is looked for, or ParseBeats would be
      // given "0.5*2" and refuse it.
      if (auto star = pitches.find('*'); star != std::string::npos) {
        if (!ParseCount(pitches.substr(star + 1), repeats)) {
          Error(path, where + "expected a repeat count from 1 to 256 after '*'");
          return;
        }
        pitches.resize(star);
      }
      if (auto colon = pitches.find(':'); colon != std::string::npos) {
        if (!ParseBeats(pitches.substr(colon + 1), beats)) {
          Error(path, where + "expected a duration from 1/64 to " + Text(kLongestBeats) + " beats after ':'");
          return;
        }
        pitches.resize(colon);
      }
      std::vector<float> frequencies;
      bool rest = false;
      std::istringstream parts(pitches);
      for (std::string part; std::getline(parts, part, '+');) {
        float hz = 0;
        // "-" is accepted as a rest as well as "r".
        if (part == "r" || part == "-") {
          rest = true;
        } else if (part == "x") {
          // Frequency 0 marks a hit that plays at the instrument's own frequency.
          frequencies.push_back(0);
        } else if (platform::Synth::NoteFrequency(part, hz)) {
          frequencies.push_back(hz);
        } else {
          Error(path, where + "expected a note name (C4, F#3, Bb2), x (a drum hit) or r (a rest)");
          return;
        }
      }
      if (rest && !frequencies.empty()) {
        Error(path, where + "a rest cannot be part of a chord");
        return;
      }
      // Tested before the notes are added, so the list cannot outgrow the limit. A chord counts
      // once per pitch: four pitches repeated 256 times are 1024 notes, while a rest counts none.
      if (tuneNotes + notes.size() + static_cast<std::size_t>(repeats) * frequencies.size() > kMostNotes) {
        Error(path, where + "the track plays " + TooManyNotes(tuneNotes));
        return;
      }
      for (int k = 0; k < repeats; ++k) {
        // The notes of a chord share one start. A rest adds nothing here but still moves the beat
        // on below.
        for (float hz : frequencies) notes.push_back({static_cast<float>(beat), static_cast<float>(beats), hz});
        beat += beats;
      }
    }
    // Each accepted token lasts at least 1/64 beat, so the sum is zero only for a text without
    // tokens.
    if (beat <= 0) {
      Error(path, "expected at least one note");
      return;
    }
    const double fits = loopBeats / beat;
    // In a tune of 16 beats, notes lasting 4 beats fit 4 times, while 6 beats fit 2.67 times and
    // are refused. The tolerance is needed because durations such as 0.1 do not add up exactly in
    // binary.
    if (beat > loopBeats + 1e-6 || std::fabs(fits - std::round(fits)) > 1e-6) {
      std::ostringstream s;
      s << "the notes last " << beat << " beats, which do not fill the tune's " << loopBeats
        << " beats a whole number of times";
      Error(path, s.str());
      return;
    }
    // At most loopBeats / kShortestBeats copies; counted in double so that no product overflows.
    const double copies = std::round(fits);
    // A short text can still grow large: 30 notes over 4 beats in a tune of 256 bars of 16 beats
    // are copied 1024 times, which makes 30720 notes.
    if (static_cast<double>(tuneNotes) + static_cast<double>(notes.size()) * copies > static_cast<double>(kMostNotes)) {
      Error(path, "the notes, repeated " + Text(copies) + " times to fill the tune, make " +
                      Text(static_cast<double>(notes.size()) * copies) + ": " + TooManyNotes(tuneNotes));
      return;
    }
    // A track of rests alone has nothing to copy, so the loop is skipped.
    for (int c = 0; !notes.empty() && c < static_cast<int>(copies); ++c) {
      // Taken by value: each pass shifts its own copy by whole track lengths, and the list must
      // keep the times of the first pass. With a track of 4 beats, the second pass starts at beat
      // 4.
      for (SynthNote note : notes) {
        note.beat += static_cast<float>(c * beat);
        track.notes.push_back(note);
      }
    }
  }

  static bool ParseCount(const std::string& text, int& out) {
    // Digits only and three at most, so stoi can neither throw nor overflow; "999" gets this far
    // and is refused by the range below.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(text);
    return out >= 1 && out <= 256;
  }
  static bool ParseBeats(const std::string& text, double& out) {
    // Digits and points only, which keeps out the signs, exponents and words that strtod would
    // accept.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod stops at the second point of "1.2.3", so the text counts only if it was read to its
    // end.
    return end && *end == '\0' && out >= kShortestBeats && out <= kLongestBeats;
  }
  // `before`: the notes the tune's earlier tracks play.
  static std::string TooManyNotes(std::size_t before) {
    return "more than the " + Text(static_cast<double>(kMostNotes)) + " notes a tune may play in one loop" +
           (before > 0 ? " (counting the earlier tracks' " + Text(static_cast<double>(before)) + ")" : "");
  }

  std::string file_;
  SoundLibrary& library_;
  std::vector<ContentError>& errors_;
  // Mistakes in the sound being read. Zero is the condition for the cost checks and for storing
  // the sound.
  int soundErrors_ = 0;
};

std::vector<std::string> SoundLibrary::LoadResult::ErrorMessages() const {
  std::vector<std::string> out;
  for (const ContentError& e : errors) out.push_back(e.ToString());
  return out;
}

SoundLibrary::LoadResult SoundLibrary::Parse(const std::string& text, const std::string& fileName) {
  LoadResult result;
  // Made before parsing, so the caller gets a library even when the text is not JSON; it is then
  // empty and the error has no path.
  result.library = std::make_unique<SoundLibrary>();
  json root;
  if (std::string error; !json_reading::ParseJson(text, root, error)) {
    result.errors.push_back({fileName, "", error});
    return result;
  }
  // Faulty sounds end up in the errors and sound ones in the library, so a result can hold both.
  SoundReader(fileName, *result.library, result.errors).Read(root);
  return result;
}

SoundLibrary::LoadResult SoundLibrary::Load(const std::filesystem::path& contentDir) {
  std::string text;
  switch (json_reading::ReadText(contentDir / kFileName, text)) {
    case json_reading::FileRead::Read:
      return Parse(text, kFileName);
    // A missing file is no mistake: it gives an empty library without errors. One that exists but
    // cannot be read is reported below.
    case json_reading::FileRead::Missing:
      break;
    case json_reading::FileRead::Unreadable: {
      LoadResult failed;
      failed.library = std::make_unique<SoundLibrary>();
      failed.errors.push_back({kFileName, "", "cannot be read"});
      return failed;
    }
  }
  LoadResult empty;
  empty.library = std::make_unique<SoundLibrary>();
  return empty;
}

SoundLibrary& SoundLibrary::Instance() {
  // Per data root: a test or tool that moves the root gets that root's sounds. Libraries are never
  // freed, so a reference handed out stays valid.
  static std::mutex mutex;
  // The map is allocated and never deleted, so it stays usable while other static objects are
  // being destroyed at exit.
  static std::map<std::filesystem::path, SoundLibrary*>* loaded = new std::map<std::filesystem::path, SoundLibrary*>();
  // Held during loading too, so two threads asking for the same root at once do not both read the
  // file.
  std::lock_guard lock(mutex);
  const std::filesystem::path root = platform::Assets::Root();
  // A root not seen before gets a null entry here. `library` refers to that entry, so the
  // assignment below fills the map.
  SoundLibrary*& library = (*loaded)[root];
  if (!library) {
    LoadResult result = Load(platform::Assets::Path("content"));
    // Logged once per root, because later calls find the library already there.
    for (const ContentError& error : result.errors) platform::Debug::LogError("Sounds: " + error.ToString());
    // Ownership passes from the result to the map.
    library = result.library.release();
  }
  return *library;
}

namespace {

// Forwards to the shipped library, so that installing it reads nothing.
class ShippedSounds : public platform::AudioClipSource {
 public:
  // Whichever of the two methods is called first makes Instance load the file.
  bool Defines(std::string_view name, double& lengthSeconds) const override {
    return SoundLibrary::Instance().Defines(name, lengthSeconds);
  }
  std::vector<float> Render(std::string_view name) const override { return SoundLibrary::Instance().Render(name); }
};

// Defined above g_installed because globals in one file are initialised in order of definition,
// and the installer hands out this object's address.
const ShippedSounds g_shippedSounds;

// Installed before main: engine code and screens load clips by name (AudioClip::Load("click"))
// without going through content and must find the made sounds from the first frame on. The game
// and the tests always link this file (the content commands use it). A source set later (a test's)
// replaces this one.
[[maybe_unused]] const bool g_installed = [] {
  platform::AudioClip::SetSource(&g_shippedSounds);
  return true;
}();

}  // namespace

void SoundLibrary::InstallClipSource() {
  // Puts this source back after another was set, and changes nothing when it is already in place.
  if (platform::AudioClip::Source() != &g_shippedSounds) platform::AudioClip::SetSource(&g_shippedSounds);
}

bool SoundLibrary::Defines(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }

bool SoundLibrary::Defines(std::string_view name, double& lengthSeconds) const {
  auto it = sounds_.find(name);
  if (it == sounds_.end()) return false;
  // Worked out from the recipe at each call, without rendering. For an unknown name the function
  // has returned by now and lengthSeconds keeps its value.
  lengthSeconds =
      it->second.isTune ? platform::Synth::Length(it->second.tune) : platform::Synth::Length(it->second.effect);
  return true;
}

std::vector<float> SoundLibrary::Render(std::string_view name) const {
  auto it = sounds_.find(name);
  if (it == sounds_.end()) return {};
  // Rendered anew at each call and not kept here, so a caller that needs the samples again should
  // hold on to them. An unknown name gives an empty list.
  return it->second.isTune ? platform::Synth::Render(it->second.tune) : platform::Synth::Render(it->second.effect);
}

std::vector<std::string> SoundLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(sounds_.size());
  for (const auto& [name, sound] : sounds_) names.push_back(name);
  return names;
}

const SynthEffect* SoundLibrary::FindEffect(std::string_view name) const {
  auto it = sounds_.find(name);
  // Null means either an unknown name or a tune; the entry is looked at only once it is known to
  // exist. The pointer refers to the library's own record.
  return it == sounds_.end() || it->second.isTune ? nullptr : &it->second.effect;
}

const SynthTune* SoundLibrary::FindTune(std::string_view name) const {
  // The mirror of FindEffect: an effect's name gives null here, so for a known name exactly one of
  // the two returns a recipe.
  auto it = sounds_.find(name);
  return it == sounds_.end() || !it->second.isTune ? nullptr : &it->second.tune;
}
