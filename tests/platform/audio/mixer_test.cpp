/*
 * Exercises the software mixer by queuing clips with known sample values, rendering blocks into a
 * buffer and comparing the output with hand-computed levels. Constant clips show how voices add up
 * and how long they sound, while ramps reveal which source frame is being read. Voice and
 * retained-buffer counts then show whether finished, stolen or stopped voices let go of their
 * samples. All but the last test call the mixer from a single thread; that one mixes on a second
 * thread while requests arrive.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "support/test_world.h"

namespace {

using platform::AudioClip;
using platform::AudioTrack;
using platform::Mixer;

constexpr int kRate = AudioClip::kSampleRate;

// Samples are interleaved stereo, hence two floats per frame. With a flat clip the output level is
// simply the sum of the scaled voices, whatever position each has reached.
AudioClip Constant(float value, int frames, const char* name = "constant") {
  return AudioClip::FromSamples(name, std::vector<float>(static_cast<std::size_t>(frames) * 2, value));
}

// Left channel i / frames, right channel its negative, so both channels are checked apart.
AudioClip Ramp(int frames) {
  // No value repeats within a channel, so an output sample identifies its source position: 0.4
  // from Ramp(1000) means frame 400.
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(static_cast<float>(i) / frames);
    samples.push_back(-static_cast<float>(i) / frames);
  }
  return AudioClip::FromSamples("ramp", std::move(samples));
}

// Mixes `frames` frames in blocks of `block` (odd sizes check voices across block edges).
std::vector<float> Render(Mixer& mixer, int frames, int block = 256) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  for (int done = 0; done < frames; done += block) {
    // The last block is cut to what remains: 3000 frames in blocks of 97 make 30 full blocks and
    // one of 90. The offset is doubled because the buffer holds two floats per frame.
    mixer.Mix(out.data() + done * 2, std::min(block, frames - done));
  }
  return out;
}

// Counts frames where either channel is nonzero, wherever they lie. A ramp's first frame is zero
// and would be missed, so the tests use this with constant clips.
int SoundingFrames(const std::vector<float>& out) {
  int count = 0;
  for (std::size_t i = 0; i < out.size(); i += 2) count += (out[i] != 0 || out[i + 1] != 0) ? 1 : 0;
  return count;
}

TEST(MixerTest, TrackVolumeAndMuteScaleOnlyTheirTrack) {
  struct Case {
    float musicVolume;
    bool musicMuted;
    float sfxVolume;
    bool sfxMuted;
    // For example, an effect volume of 0.2 gives 0.5 + 0.25 × 0.2 = 0.55, and volumes of -3 and 7
    // act as 0 and 1, leaving 0.25.
    float expected;  // music clip 0.5 + effect clip 0.25, each scaled by its track
  } cases[] = {
      {1, false, 1, false, 0.75f},  {0.5f, false, 1, false, 0.5f}, {1, false, 0.2f, false, 0.55f},
      {1, true, 1, false, 0.25f},   {1, false, 1, true, 0.5f},     {0.5f, true, 0.5f, true, 0},
      {-3, false, 7, false, 0.25f},  // clamped to 0 and 1
  };
  AudioClip music = Constant(0.5f, 1000, "music");
  AudioClip effect = Constant(0.25f, 1000, "effect");
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.SetVolume(AudioTrack::Music, c.musicVolume);
    mixer.SetMute(AudioTrack::Music, c.musicMuted);
    mixer.SetVolume(AudioTrack::SFX, c.sfxVolume);
    mixer.SetMute(AudioTrack::SFX, c.sfxMuted);
    mixer.PlayMusic(music, true);
    mixer.PlayOneShot(effect, 1, AudioTrack::SFX);
    auto out = Render(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], c.expected) << c.musicVolume << " " << c.musicMuted << " " << c.sfxVolume << " "
                                        << c.sfxMuted;
    EXPECT_FLOAT_EQ(out[1], c.expected);
  }
}

TEST(MixerTest, OneShotOnTheMusicTrackFollowsTheMusicSettings) {
  Mixer mixer;
  mixer.SetMute(AudioTrack::Music, true);
  mixer.PlayOneShot(Constant(0.5f, 100), 1, AudioTrack::Music);
  EXPECT_EQ(SoundingFrames(Render(mixer, 10)), 0);
  // The voice is already playing, so the new settings must reach it in mid-flight: 0.5 × 0.5 =
  // 0.25.
  mixer.SetMute(AudioTrack::Music, false);
  mixer.SetVolume(AudioTrack::Music, 0.5f);
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.25f);
}

TEST(MixerTest, MutedVoicesKeepTheirPlace) {
  Mixer mixer;
  AudioClip ramp = Ramp(1000);
  mixer.PlayOneShot(ramp, 1, AudioTrack::SFX);
  mixer.SetMute(AudioTrack::SFX, true);
  // The muted voice still advances 400 frames, so the next one reads 0.4. A voice paused by the
  // mute would resume at 0.
  Render(mixer, 400);
  mixer.SetMute(AudioTrack::SFX, false);
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.4f);
}

TEST(MixerTest, PitchScalesThePlaybackLength) {
  struct Case {
    float pitch;
    // Output length is the 480 source frames divided by the pitch, so pitch 4 gives 120 and pitch
    // 0.5 gives 960.
    int frames;
  } cases[] = {{1, 480}, {2, 240}, {0.5f, 960}, {4, 120}};
  AudioClip clip = Constant(0.5f, 480);
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.PlayOneShot(clip, c.pitch, AudioTrack::SFX);
    EXPECT_EQ(SoundingFrames(Render(mixer, 3000, 97)), c.frames) << "pitch " << c.pitch;
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
  }
}

TEST(MixerTest, PitchResamplesByLinearInterpolation) {
  Mixer mixer;
  AudioClip ramp = Ramp(100);
  mixer.PlayOneShot(ramp, 0.5f, AudioTrack::SFX);
  auto slow = Render(mixer, 6);
  // At pitch 0.5 each output frame advances half a source frame. Output 3 falls at position 1.5,
  // between 0.01 and 0.02, and so gives 0.015.
  for (int k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(slow[2 * k], 0.005f * k) << k;  // halfway points between source frames
    EXPECT_FLOAT_EQ(slow[2 * k + 1], -0.005f * k) << k;
  }
  Mixer fast;
  fast.PlayOneShot(ramp, 2, AudioTrack::SFX);
  auto out = Render(fast, 3);
  // Index 4 is the left sample of output frame 2, which reads source frame 4.
  EXPECT_FLOAT_EQ(out[4], 0.04f);  // every other source frame
}

TEST(MixerTest, LoopedEffectWrapsAndStopsAfterItsDuration) {
  Mixer mixer;
  AudioClip ramp = Ramp(100);
  // 0.01 s is 480 output frames at pitch 1: the 100-frame clip 4.8 times.
  mixer.PlayLooped(ramp, 1, 0.01f, AudioTrack::SFX);
  auto out = Render(mixer, 2000, 37);
  EXPECT_FLOAT_EQ(out[2 * 150], 0.5f);  // second pass, frame 50
  // The last sounding frame is 479, which is frame 79 of the fifth pass: the duration cuts the
  // clip off in the middle.
  EXPECT_FLOAT_EQ(out[2 * 479], 0.79f);
  for (int k = 480; k < 2000; ++k) ASSERT_EQ(out[2 * k], 0) << k;
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

TEST(MixerTest, LoopedDurationIsRealTimeWhateverThePitch) {
  Mixer mixer;
  mixer.PlayLooped(Constant(0.5f, 100), 3, 0.02f, AudioTrack::SFX);
  // The duration counts output frames: 0.02 s is 960 of them, even though pitch 3 runs through
  // 2880 source frames in that time.
  EXPECT_EQ(SoundingFrames(Render(mixer, 5000, 113)), 960);
}

TEST(MixerTest, MusicLoopsUntilStoppedOrReplaced) {
  Mixer mixer;
  AudioClip ramp = Ramp(100);
  mixer.PlayMusic(ramp, true);
  auto out = Render(mixer, 1000, 64);
  // Frame 950 is frame 50 of the tenth pass over the 100-frame clip.
  EXPECT_FLOAT_EQ(out[2 * 950], 0.5f);
  EXPECT_TRUE(mixer.MusicPlaying());

  mixer.PlayMusic(Constant(0.25f, 10000), true);
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.25f);  // replaced, not mixed with the old one

  mixer.StopMusic();
  EXPECT_EQ(SoundingFrames(Render(mixer, 100)), 0);
  EXPECT_FALSE(mixer.MusicPlaying());
}

TEST(MixerTest, MusicWithoutLoopEndsWithTheClip) {
  Mixer mixer;
  mixer.PlayMusic(Constant(0.5f, 300), false);
  EXPECT_EQ(SoundingFrames(Render(mixer, 1000, 128)), 300);
  EXPECT_FALSE(mixer.MusicPlaying());
}

TEST(MixerTest, PlayingMusicWithoutSamplesStopsTheOldMusic) {
  Mixer mixer;
  mixer.PlayMusic(Constant(0.5f, 10000), true);
  Render(mixer, 10);
  // This clip has a name and a length but no samples. It still replaces the current music, so
  // silence follows instead of the old tune.
  mixer.PlayMusic(AudioClip{"not loaded", 3}, true);
  EXPECT_EQ(SoundingFrames(Render(mixer, 10)), 0);
}

TEST(MixerTest, FullVoiceTableStealsTheOldestEffect) {
  Mixer mixer(2);
  mixer.PlayOneShot(Constant(0.1f, 1000), 1, AudioTrack::SFX);
  mixer.PlayOneShot(Constant(0.2f, 1000), 1, AudioTrack::SFX);
  mixer.PlayOneShot(Constant(0.4f, 1000), 1, AudioTrack::SFX);
  // The third effect takes the place of the 0.1 voice, leaving 0.2 + 0.4; without the limit the
  // sum would be 0.7.
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.6f);
  EXPECT_EQ(mixer.ActiveVoiceCount(), 2);

  // An older voice on the music track is kept over a newer effect.
  Mixer mixed(2);
  mixed.PlayOneShot(Constant(0.1f, 1000), 1, AudioTrack::Music);
  mixed.PlayOneShot(Constant(0.2f, 1000), 1, AudioTrack::SFX);
  mixed.PlayOneShot(Constant(0.4f, 1000), 1, AudioTrack::SFX);
  // The music-track voice survives and the 0.2 effect gives way: 0.1 + 0.4.
  EXPECT_FLOAT_EQ(Render(mixed, 1)[0], 0.5f);

  // Music itself never takes a voice.
  Mixer withMusic(1);
  withMusic.PlayMusic(Constant(0.1f, 1000), true);
  withMusic.PlayOneShot(Constant(0.2f, 1000), 1, AudioTrack::SFX);
  EXPECT_FLOAT_EQ(Render(withMusic, 1)[0], 0.3f);
}

TEST(MixerTest, RejectsBadPitchAndDurationWithAnError) {
  struct Case {
    bool looped;
    float pitch;
    // Ignored by the one-shot rows. The last two rows pair a valid duration with a bad pitch, so
    // the pitch check is tested on its own for looped effects.
    float duration;
  } cases[] = {{false, 0, 0}, {false, -1, 0}, {false, NAN, 0},     {false, INFINITY, 0}, {true, 1, 0},
               {true, 1, -2}, {true, 1, NAN}, {true, 1, INFINITY}, {true, 0, 1},         {true, NAN, 1}};
  AudioClip clip = Constant(0.5f, 100, "boom");
  for (const Case& c : cases) {
    wktest::LogCapture log;
    Mixer mixer;
    if (c.looped) {
      mixer.PlayLooped(clip, c.pitch, c.duration, AudioTrack::SFX);
    } else {
      mixer.PlayOneShot(clip, c.pitch, AudioTrack::SFX);
    }
    EXPECT_EQ(SoundingFrames(Render(mixer, 10)), 0) << c.pitch << " " << c.duration;
    // The error has to name the clip, so that the faulty request can be found from the log.
    EXPECT_TRUE(log.AnyErrorContains("boom")) << c.pitch << " " << c.duration;
  }
}

TEST(MixerTest, ClipWithoutSamplesPlaysSilence) {
  Mixer mixer;
  mixer.PlayOneShot(AudioClip{"hand made", 1}, 1, AudioTrack::SFX);
  mixer.PlayLooped(AudioClip{"hand made", 1}, 1, 1, AudioTrack::SFX);
  EXPECT_EQ(SoundingFrames(Render(mixer, 10)), 0);
  EXPECT_EQ(mixer.RetainedBufferCount(), 0u);
}

TEST(MixerTest, OutputIsClampedToFullScale) {
  Mixer mixer;
  AudioClip loud = Constant(0.8f, 100);
  mixer.PlayOneShot(loud, 1, AudioTrack::SFX);
  mixer.PlayOneShot(loud, 1, AudioTrack::SFX);
  mixer.PlayOneShot(AudioClip::FromSamples("neg", std::vector<float>(200, -0.9f)), 1, AudioTrack::Music);
  auto out = Render(mixer, 1);
  // Clamping applies to the finished sum: 0.8 + 0.8 - 0.9 = 0.7. Clamping after each voice would
  // give 1 - 0.9 = 0.1.
  EXPECT_FLOAT_EQ(out[0], 0.7f);
  Mixer one;
  one.PlayOneShot(loud, 1, AudioTrack::SFX);
  one.PlayOneShot(loud, 1, AudioTrack::SFX);
  EXPECT_FLOAT_EQ(Render(one, 1)[0], 1.0f);
}

TEST(MixerTest, SamplesOutliveTheClipUntilTheVoiceEnds) {
  Mixer mixer;
  {
    AudioClip temporary = Constant(0.5f, 200);
    mixer.PlayOneShot(temporary, 1, AudioTrack::SFX);
    mixer.PlayOneShot(temporary, 2, AudioTrack::SFX);
  }
  // Both voices share one clip's samples, so they count as a single retained buffer.
  EXPECT_EQ(mixer.RetainedBufferCount(), 1u);
  auto out = Render(mixer, 150);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[2 * 120], 0.5f);  // the pitch-2 voice has ended
  EXPECT_EQ(mixer.RetainedBufferCount(), 1u);
  // That makes 250 frames in all, past the 200 the pitch-1 voice needs, so the last user of the
  // buffer is gone.
  Render(mixer, 100);
  EXPECT_EQ(mixer.RetainedBufferCount(), 0u);
}

TEST(MixerTest, StealingAndStoppingReleaseTheirBuffers) {
  Mixer mixer(4);
  std::vector<AudioClip> clips;
  // At 100000 frames none of these clips can finish during the short renders, so buffers are
  // released only by stealing and stopping.
  for (int i = 0; i < 50; ++i) clips.push_back(Constant(0.01f, 100000));
  for (const AudioClip& clip : clips) mixer.PlayOneShot(clip, 1, AudioTrack::SFX);
  mixer.PlayMusic(clips[0], true);
  Render(mixer, 10);
  EXPECT_EQ(mixer.RetainedBufferCount(), 5u);  // four voices and the music (clips[0] is stolen)
  mixer.StopAll();
  Render(mixer, 1);
  EXPECT_EQ(mixer.RetainedBufferCount(), 0u);
}

TEST(MixerTest, RequestsFromTheGameThreadWhileAnotherThreadMixes) {
  wktest::LogCapture log;  // a full request queue warns; the test is about the end state
  Mixer mixer(8);
  AudioClip clip = Constant(0.01f, 64);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> block(2 * 128);
    while (!done.load()) mixer.Mix(block.data(), 128);
  });
  for (int i = 0; i < 20000; ++i) {
    mixer.PlayOneShot(clip, (i % 3) + 1.0f, AudioTrack::SFX);
    if (i % 100 == 0) mixer.SetVolume(AudioTrack::SFX, (i % 7) / 7.0f);
  }
  // The audio thread must be joined before this thread renders, so that two threads never mix at
  // once.
  done = true;
  audio.join();
  Render(mixer, 1000);  // whatever was still queued plays out
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
  EXPECT_EQ(mixer.RetainedBufferCount(), 0u);
}

}  // namespace
