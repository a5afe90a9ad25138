/*
 * Mixes queued sounds into a stereo float buffer while keeping the game thread and the audio
 * thread apart. A play call becomes a Command that Enqueue pushes onto commands_ while counting a
 * use of its buffer in retained_. Mix drains that ring through Apply, adds each active voice with
 * MixVoice, and sends the buffer of an ended voice back over retired_. CollectRetired, run on the
 * game side at the next request, then drops the use. The voices belong to the audio side and
 * retained_ to the game side, so neither needs a lock.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug.h"

namespace platform {

// Head and tail only count upwards and are masked on access: with N = 1024, tail 1030 lands in
// slot 6. Their unsigned difference is the fill level, even after the counters wrap. The release
// store of tail comes after the item is written, so a consumer that sees the new tail also sees
// the whole item.
template <class T, std::size_t N>
bool Mixer::Ring<T, N>::Push(const T& item) {
  static_assert((N & (N - 1)) == 0, "ring capacity must be a power of two");
  std::size_t tail = tail_.load(std::memory_order_relaxed);
  if (tail - head_.load(std::memory_order_acquire) >= N) return false;
  items_[tail & (N - 1)] = item;
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

// The item is copied out before head moves on; the other way round, the producer could overwrite
// the slot during the copy.
template <class T, std::size_t N>
bool Mixer::Ring<T, N>::Pop(T& item) {
  std::size_t head = head_.load(std::memory_order_relaxed);
  if (head == tail_.load(std::memory_order_acquire)) return false;
  item = items_[head & (N - 1)];
  head_.store(head + 1, std::memory_order_release);
  return true;
}

namespace {

// The retire ring holds one entry per request in flight; the voice count is bounded so that it
// cannot overflow.
constexpr int kMaxVoicesLimit = 256;
// A timed loop longer than this (about 24 days) plays until stopped.
constexpr double kMaxDurationSeconds = 2.0e6;

bool PositiveFinite(float x) { return std::isfinite(x) && x > 0; }

}  // namespace

// At least one voice is needed because StartVoice must find a slot to steal. With the upper limit
// of 256, at most 1024 queued commands, 256 voices and the music can await retirement, 1281 in
// all, which fits the 2048 entries of the retire ring.
Mixer::Mixer(int maxVoices) : maxVoices_(std::clamp(maxVoices, 1, kMaxVoicesLimit)) {
  voices_.resize(static_cast<std::size_t>(maxVoices_));
}

Mixer::~Mixer() = default;

void Mixer::SetVolume(AudioTrack track, float v) {
  v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  volume_[Index(track)].store(v, std::memory_order_relaxed);
}

void Mixer::SetMute(AudioTrack track, bool mute) { muted_[Index(track)].store(mute, std::memory_order_relaxed); }

void Mixer::PlayOneShot(const AudioClip& clip, float pitch, AudioTrack track) {
  // MixVoice adds the pitch to its read position and has no lower bound check, so a negative step
  // would read before the samples.
  if (!PositiveFinite(pitch)) {
    Debug::LogError("Mixer.PlayOneShot: pitch " + std::to_string(pitch) + " for \"" + clip.name +
                    "\" is not a positive number; nothing played");
    return;
  }
  Command command;
  command.op = Op::OneShot;
  command.track = track;
  command.pitch = pitch;
  Enqueue(clip, command);
}

void Mixer::PlayLooped(const AudioClip& clip, float pitch, float duration, AudioTrack track) {
  if (!PositiveFinite(pitch) || !PositiveFinite(duration)) {
    Debug::LogError("Mixer.PlayLooped: pitch " + std::to_string(pitch) + " and duration " + std::to_string(duration) +
                    " for \"" + clip.name + "\" must be positive numbers; nothing played");
    return;
  }
  Command command;
  command.op = Op::Looped;
  command.track = track;
  command.loop = true;
  command.pitch = pitch;
  // -1 means no time limit. The minimum of 1 matters for very short durations: rounded to 0
  // frames, the voice would end before making a sound.
  command.durationFrames =
      duration >= kMaxDurationSeconds
          ? -1
          : std::max<int64_t>(1, std::llround(static_cast<double>(duration) * AudioClip::kSampleRate));
  Enqueue(clip, command);
}

void Mixer::PlayMusic(const AudioClip& clip, bool loop) {
  if (!clip.samples || clip.FrameCount() == 0) {
    // The requested music replaces the old one even when it has nothing to play.
    StopMusic();
    return;
  }
  Command command;
  command.op = Op::Music;
  command.track = AudioTrack::Music;
  command.loop = loop;
  Enqueue(clip, command);
}

void Mixer::StopMusic() { EnqueueControl(Op::StopMusic); }

void Mixer::StopAll() { EnqueueControl(Op::StopAll); }

// Queues a play request and takes a reference to its samples. The use is counted after the push,
// which is in time: the caller's clip holds the buffer during this call, and a retirement is only
// processed by CollectRetired on this same thread. A dropped request counts nothing, since no
// voice will ever retire it.
void Mixer::Enqueue(const AudioClip& clip, Command command) {
  CollectRetired();
  if (!clip.samples || clip.FrameCount() == 0) return;
  const std::vector<float>* key = clip.samples.get();
  command.buffer = key;
  command.data = key->data();
  command.frames = static_cast<int64_t>(clip.FrameCount());
  if (!commands_.Push(command)) {
    // Warns once per run of dropped requests; the next successful push arms the warning again.
    if (!overflowReported_) {
      Debug::LogWarning("Mixer: request queue full (is the audio device stalled?); dropping \"" + clip.name + "\"");
      overflowReported_ = true;
    }
    return;
  }
  overflowReported_ = false;
  Retained& entry = retained_[key];
  if (!entry.buffer) entry.buffer = clip.samples;
  ++entry.uses;
}

void Mixer::EnqueueControl(Op op) {
  CollectRetired();
  Command command;
  command.op = op;
  if (!commands_.Push(command)) {
    Debug::LogWarning("Mixer: request queue full (is the audio device stalled?); dropping a stop request");
  }
}

// Each retired entry cancels one request, not the whole buffer. A clip started three times has
// three uses, and its samples are released only after the third voice has ended.
void Mixer::CollectRetired() {
  const std::vector<float>* key = nullptr;
  while (retired_.Pop(key)) {
    auto it = retained_.find(key);
    if (it != retained_.end() && --it->second.uses <= 0) retained_.erase(it);
  }
}

// Counts distinct buffers, so several voices of one clip add up to one. Collecting first leaves
// out voices that have already been retired.
std::size_t Mixer::RetainedBufferCount() {
  CollectRetired();
  return retained_.size();
}

int Mixer::ActiveVoiceCount() const {
  int count = 0;
  for (const Voice& voice : voices_) count += voice.active ? 1 : 0;
  return count;
}

// Skipping inactive voices keeps a buffer from being reported twice for one request, which would
// drop a use belonging to another voice. StopAll relies on this when it retires the whole table.
void Mixer::Retire(Voice& voice) {
  if (!voice.active) return;
  voice.active = false;
  // Cannot fail while the voice count stays within kMaxVoicesLimit; were it to, the buffer would
  // merely stay retained.
  retired_.Push(voice.buffer);
}

// Takes the first free slot or steals one. With a full table of orders 5 (Music), 7 (SFX) and 9
// (SFX), the voice with order 7 goes, although 5 is older.
void Mixer::StartVoice(const Command& command) {
  Voice* slot = nullptr;
  for (Voice& voice : voices_) {
    if (!voice.active) {
      slot = &voice;
      break;
    }
  }
  if (!slot) {
    Voice* oldestSfx = nullptr;
    Voice* oldest = nullptr;
    for (Voice& voice : voices_) {
      if (!oldest || voice.order < oldest->order) oldest = &voice;
      if (voice.track == AudioTrack::SFX && (!oldestSfx || voice.order < oldestSfx->order)) oldestSfx = &voice;
    }
    slot = oldestSfx ? oldestSfx : oldest;
    // Must happen before the slot is overwritten, or the stolen voice's buffer pointer would be
    // lost and its samples stay retained.
    Retire(*slot);
  }
  Voice& voice = *slot;
  voice.active = true;
  voice.track = command.track;
  voice.loop = command.loop;
  voice.buffer = command.buffer;
  voice.data = command.data;
  voice.frames = command.frames;
  voice.position = 0;
  voice.step = command.pitch;
  voice.remaining = command.durationFrames;
  voice.order = nextOrder_++;
}

void Mixer::Apply(const Command& command) {
  switch (command.op) {
    case Op::OneShot:
    case Op::Looped:
      StartVoice(command);
      break;
    case Op::Music:
      // The old music gives up its own use even when the new request has the same buffer; the new
      // request holds a separate one.
      Retire(music_);
      music_.active = true;
      music_.track = AudioTrack::Music;
      music_.loop = command.loop;
      music_.buffer = command.buffer;
      music_.data = command.data;
      music_.frames = command.frames;
      music_.position = 0;
      music_.step = 1;
      music_.remaining = -1;
      music_.order = nextOrder_++;
      break;
    case Op::StopMusic:
      Retire(music_);
      break;
    case Op::StopAll:
      Retire(music_);
      for (Voice& voice : voices_) Retire(voice);
      break;
  }
}

// Adds one voice to the output, reading between source frames. With 4 looping frames and a step of
// 1.5, the positions are 0, 1.5, 3 and then 4.5, wrapped to 0.5; at 1.5 the result is the average
// of frames 1 and 2. On an early false the position is not stored, as the caller retires the
// voice.
bool Mixer::MixVoice(Voice& voice, float* out, int frames, float gain) {
  const float* data = voice.data;
  const int64_t count = voice.frames;
  const double length = static_cast<double>(count);
  double position = voice.position;
  for (int i = 0; i < frames; ++i) {
    if (voice.remaining == 0) return false;
    if (position >= length) {
      if (!voice.loop) return false;
      // fmod rather than one subtraction, because a step can be longer than the clip: 2 frames
      // with a step of 5 go from 0 to 5, which wraps to 1.
      position = std::fmod(position, length);
    }
    // Silence skips only the sample work; position and remaining time still advance below.
    if (gain > 0) {
      int64_t index = static_cast<int64_t>(position);
      float t = static_cast<float>(position - static_cast<double>(index));
      // The frame after the last is the first when looping; otherwise the last is held.
      int64_t next = index + 1 < count ? index + 1 : (voice.loop ? 0 : index);
      const float* a = data + index * AudioClip::kChannels;
      const float* b = data + next * AudioClip::kChannels;
      out[2 * i] += gain * (a[0] + (b[0] - a[0]) * t);
      out[2 * i + 1] += gain * (a[1] + (b[1] - a[1]) * t);
    }
    position += voice.step;
    if (voice.remaining > 0) --voice.remaining;
  }
  if (position >= length && voice.loop) position = std::fmod(position, length);
  voice.position = position;
  // A one-shot that has just passed its end is over; tell now rather than on the next Mix.
  return voice.remaining != 0 && (voice.loop || position < length);
}

// Clears the buffer first because voices add to it, then applies every waiting command, so new
// sounds start at the first frame of this block. A call with no frames returns earlier and leaves
// the commands queued.
void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<std::size_t>(frames) * AudioClip::kChannels, 0.0f);
  Command command;
  while (commands_.Pop(command)) Apply(command);

  // Read once per call, so a volume or mute change takes hold at a block boundary.
  float gain[2];
  for (std::size_t t = 0; t < 2; ++t) {
    gain[t] = muted_[t].load(std::memory_order_relaxed) ? 0.0f : volume_[t].load(std::memory_order_relaxed);
  }
  for (Voice& voice : voices_) {
    if (voice.active && !MixVoice(voice, out, frames, gain[Index(voice.track)])) Retire(voice);
  }
  if (music_.active && !MixVoice(music_, out, frames, gain[0])) Retire(music_);

  // Clamping waits until everything is summed: 0.8 and 0.7 give 1.5, cut to 1, while a later
  // negative voice could still have brought the sum back into range.
  for (std::size_t i = 0, n = static_cast<std::size_t>(frames) * AudioClip::kChannels; i < n; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

}  // namespace platform
