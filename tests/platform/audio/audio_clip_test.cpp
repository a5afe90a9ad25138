#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "support/test_world.h"

namespace {

using platform::AudioClip;

void Put16(std::ofstream& out, uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// A 16-bit PCM WAV file of `frames` frames, every sample `value`.
void WriteWav(const std::string& file, int rate, int channels, int frames, int16_t value) {
  std::ofstream out(file, std::ios::binary);
  uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * channels * 2));
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (int i = 0; i < frames * channels; ++i) Put16(out, static_cast<uint16_t>(value));
}

TEST(AudioClipTest, LoadFileConvertsToFloatStereoAtTheMixerRate) {
  wktest::TempDir dir;
  WriteWav(dir.File("half.wav"), 22050, 1, 2205, 16384);  // 0.1 s at half scale
  auto clip = AudioClip::LoadFile(dir.File("half.wav"), "half");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "half");
  EXPECT_NEAR(clip->length, 0.1f, 0.002f);
  EXPECT_NEAR(static_cast<double>(clip->FrameCount()), 4800.0, 100.0);
  EXPECT_EQ(clip->samples->size(), clip->FrameCount() * 2);
  // Away from the edges the resampler's output is the constant.
  std::size_t mid = clip->FrameCount() / 2;
  EXPECT_NEAR((*clip->samples)[2 * mid], 0.5f, 0.01f);
  EXPECT_NEAR((*clip->samples)[2 * mid + 1], 0.5f, 0.01f);
}

TEST(AudioClipTest, BrokenOrEmptyFilesGiveNullAndNameTheFile) {
  wktest::TempDir dir;
  std::ofstream(dir.File("garbage.wav"), std::ios::binary) << "this is not a wave file at all";
  WriteWav(dir.File("empty.wav"), 22050, 1, 0, 0);
  WriteWav(dir.File("truncated.wav"), 22050, 2, 1000, 100);
  std::filesystem::resize_file(dir.File("truncated.wav"), 30);
  for (const char* name : {"garbage.wav", "empty.wav", "truncated.wav", "missing.wav"}) {
    wktest::LogCapture log;
    EXPECT_EQ(AudioClip::LoadFile(dir.File(name), "x"), nullptr) << name;
    EXPECT_TRUE(log.AnyErrorContains(dir.File(name))) << name;
  }
}

TEST(AudioClipTest, LoadFindsBundledSoundsAndKeepsOneCopy) {
  const AudioClip* click = AudioClip::Load("click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->name, "click");
  EXPECT_NEAR(click->length, 0.03f, 0.001f);
  EXPECT_EQ(AudioClip::Load("click"), click);
  for (const char* name : {"shoot", "hit", "coin", "level_up", "explosion", "music_loop"}) {
    const AudioClip* clip = AudioClip::Load(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->length, 0.02f) << name;
  }
}

TEST(AudioClipTest, MissingSoundLogsItsFileOnceAndGivesNull) {
  // The registry is process-wide: a fresh name on every run of the test.
  static int run = 0;
  const std::string name = "no_such_sound_" + std::to_string(run++);
  {
    wktest::LogCapture log;
    EXPECT_EQ(AudioClip::Load(name), nullptr);
    EXPECT_TRUE(log.AnyErrorContains("assets/sounds/" + name + ".wav"));
  }
  wktest::LogCapture again;
  EXPECT_EQ(AudioClip::Load(name), nullptr);
  EXPECT_EQ(again.Count(platform::LogType::Error), 0u);
}

TEST(AudioClipTest, NamesThatLeaveTheSoundFolderAreRejected) {
  wktest::LogCapture log;
  EXPECT_EQ(AudioClip::Load("../sprites/castle"), nullptr);
  EXPECT_EQ(AudioClip::Load(""), nullptr);
  EXPECT_EQ(log.Count(platform::LogType::Error), 2u);
}

TEST(AudioClipTest, HandMadeClipsHaveNoSamples) {
  AudioClip clip{"theme", 60};
  EXPECT_EQ(clip.samples, nullptr);
  EXPECT_EQ(clip.FrameCount(), 0u);
  AudioClip made = AudioClip::FromSamples("odd", std::vector<float>(7, 0.1f));
  EXPECT_EQ(made.FrameCount(), 3u);  // the odd trailing sample is dropped
  EXPECT_FLOAT_EQ(made.length, 3.0f / AudioClip::kSampleRate);
}

}  // namespace
