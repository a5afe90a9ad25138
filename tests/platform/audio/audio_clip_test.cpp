/*
 * Checks how sounds are loaded from WAV files, made by a clip source, or replaced by silence. The
 * helpers write small files by hand and stand in for sources that work or fail. AudioClip::Load
 * keeps its results, failures included, in a registry shared by the whole process, so tests that
 * load by name make up a fresh one on each run. SoundScope must be set up before such a load when
 * the test needs its own folder or source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "support/test_world.h"

namespace {

using platform::AudioClip;

// Writes the low byte first, as WAV requires, whatever the byte order of the machine: 0x1234
// becomes 34 12.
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
  // The RIFF size leaves out its own first 8 bytes. The header written here is 44 bytes long, so
  // 36 of them count along with the data.
  Put32(out, 36 + dataBytes);
  // The format chunk's name is four characters with a space at the end, which makes 8 bytes with
  // WAVE.
  out.write("WAVEfmt ", 8);
  // The length of the format fields that follow, from the PCM tag to the bits per sample.
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame, each with two bytes for every sample: 22050 Hz mono
  // gives 44100 and 2.
  Put32(out, static_cast<uint32_t>(rate * channels * 2));
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (int i = 0; i < frames * channels; ++i) Put16(out, static_cast<uint16_t>(value));
}

TEST(AudioClipTest, LoadFileConvertsToFloatStereoAtTheMixerRate) {
  wktest::TempDir dir;
  // 2205 frames at 22050 Hz last 0.1 s, and 16384 of 32768 is 0.5 as a float.
  WriteWav(dir.File("half.wav"), 22050, 1, 2205, 16384);  // 0.1 s at half scale
  auto clip = AudioClip::LoadFile(dir.File("half.wav"), "half");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "half");
  EXPECT_NEAR(clip->length, 0.1f, 0.002f);
  // 0.1 s at 48000 frames a second is 4800 frames. The margin leaves room for what the resampler
  // adds or drops at the ends.
  EXPECT_NEAR(static_cast<double>(clip->FrameCount()), 4800.0, 100.0);
  EXPECT_EQ(clip->samples->size(), clip->FrameCount() * 2);
  // Away from the edges the resampler's output is the constant.
  std::size_t mid = clip->FrameCount() / 2;
  // Samples are interleaved, so 2 * mid is the left one and the next is the right one. Both hold
  // the mono value.
  EXPECT_NEAR((*clip->samples)[2 * mid], 0.5f, 0.01f);
  EXPECT_NEAR((*clip->samples)[2 * mid + 1], 0.5f, 0.01f);
}

TEST(AudioClipTest, BrokenOrEmptyFilesGiveNullAndNameTheFile) {
  wktest::TempDir dir;
  std::ofstream(dir.File("garbage.wav"), std::ios::binary) << "this is not a wave file at all";
  WriteWav(dir.File("empty.wav"), 22050, 1, 0, 0);
  WriteWav(dir.File("truncated.wav"), 22050, 2, 1000, 100);
  // 30 bytes end inside the 44-byte header, so the file stops before its data chunk.
  std::filesystem::resize_file(dir.File("truncated.wav"), 30);
  for (const char* name : {"garbage.wav", "empty.wav", "truncated.wav", "missing.wav"}) {
    // A new capture for each file, so the error for one name cannot satisfy the check for the
    // next.
    wktest::LogCapture log;
    EXPECT_EQ(AudioClip::LoadFile(dir.File(name), "x"), nullptr) << name;
    EXPECT_TRUE(log.AnyErrorContains(dir.File(name))) << name;
  }
}

// Makes a constant 0.25 s clip for the names it is given and counts what it renders.
class FakeSource : public platform::AudioClipSource {
 public:
  std::vector<std::string> names;
  // Mutable because Render is const in the interface but still has to count its calls.
  mutable int renders = 0;
  bool Defines(std::string_view name, double& length) const override {
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    length = 0.25;
    return true;
  }
  std::vector<float> Render(std::string_view) const override {
    ++renders;
    // A quarter of a second in stereo: two floats for each of kSampleRate / 4 frames. The negative
    // value cannot be confused with the 0.5 of the recorded file.
    return std::vector<float>(2 * AudioClip::kSampleRate / 4, -0.25f);
  }
};

// The data root, the clip source and the headless flag for one test, put back afterwards.
class SoundScope {
 public:
  // The old settings are saved in the initialiser list, before the body replaces the root and the
  // source.
  explicit SoundScope(const platform::AudioClipSource* source)
      : root_(platform::Assets::Root()), source_(AudioClip::Source()), headless_(platform::Application::isHeadless) {
    platform::Assets::SetRoot(dir.path());
    std::filesystem::create_directories(dir.path() / "assets/sounds");
    AudioClip::SetSource(source);
  }
  // This body runs before the members are destroyed, so the old root is back in place before the
  // temporary folder goes away.
  ~SoundScope() {
    platform::Assets::SetRoot(root_);
    AudioClip::SetSource(source_);
    platform::Application::isHeadless = headless_;
  }
  wktest::TempDir dir;

 private:
  std::filesystem::path root_;
  const platform::AudioClipSource* source_;
  bool headless_;
};

TEST(AudioClipTest, LoadTakesARecordedFileFirstThenTheSourceAndKeepsOneCopy) {
  // The registry is process-wide: fresh names on every run of the test.
  static int run = 0;
  const std::string suffix = std::to_string(run++);
  const std::string recorded = "recorded_" + suffix, made = "made_" + suffix, silent = "silent_" + suffix;
  FakeSource source;
  // The source also defines the recorded name, so getting the 0.1 s file shows that the file comes
  // first and not just that nothing else was found.
  source.names = {recorded, made, silent};
  SoundScope scope(&source);
  WriteWav(scope.dir.File("assets/sounds/" + recorded + ".wav"), 22050, 1, 2205, 16384);

  platform::Application::isHeadless = false;
  const AudioClip* file = AudioClip::Load(recorded);
  ASSERT_NE(file, nullptr);
  EXPECT_NEAR(file->length, 0.1f, 0.002f) << "the file, not the source's 0.25 s";
  EXPECT_EQ(source.renders, 0);

  const AudioClip* rendered = AudioClip::Load(made);
  ASSERT_NE(rendered, nullptr);
  EXPECT_EQ(rendered->FrameCount(), static_cast<std::size_t>(AudioClip::kSampleRate / 4));
  EXPECT_FLOAT_EQ(rendered->length, 0.25f);
  EXPECT_FLOAT_EQ((*rendered->samples)[100], -0.25f);
  // The same pointer comes back, so the second call found the kept clip.
  EXPECT_EQ(AudioClip::Load(made), rendered);
  EXPECT_EQ(source.renders, 1) << "rendered once, then kept";

  // A headless run plays nothing: the name and length, without rendering.
  platform::Application::isHeadless = true;
  // This name has not been loaded before; one that was already rendered would come back from the
  // registry with its samples.
  const AudioClip* headless = AudioClip::Load(silent);
  ASSERT_NE(headless, nullptr);
  EXPECT_EQ(headless->samples, nullptr);
  EXPECT_FLOAT_EQ(headless->length, 0.25f);
  EXPECT_EQ(source.renders, 1);

  wktest::LogCapture log;
  EXPECT_EQ(AudioClip::Load("unmade_" + suffix), nullptr);
  EXPECT_TRUE(log.AnyErrorContains("assets/sounds/unmade_" + suffix + ".wav"));
}

TEST(AudioClipTest, AnUnreadableRecordedFileLeavesTheMadeSoundOfItsName) {
  static int run = 0;
  const std::string suffix = std::to_string(run++);
  const std::string made = "broken_made_" + suffix, only = "broken_only_" + suffix;
  FakeSource source;
  source.names = {made};
  SoundScope scope(&source);
  // Both names get a broken file, but the source defines only the first, so the two loads differ
  // in nothing but the fallback.
  for (const std::string& name : {made, only})
    std::ofstream(scope.dir.File("assets/sounds/" + name + ".wav"), std::ios::binary) << "RIFF and then nothing";
  platform::Application::isHeadless = false;

  wktest::LogCapture log;
  const AudioClip* clip = AudioClip::Load(made);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->FrameCount(), static_cast<std::size_t>(AudioClip::kSampleRate / 4));
  EXPECT_FLOAT_EQ((*clip->samples)[0], -0.25f);
  EXPECT_TRUE(log.AnyErrorContains("assets/sounds/" + made + ".wav")) << "the broken file is still reported";

  EXPECT_EQ(AudioClip::Load(only), nullptr) << "without a made sound a broken file plays nothing";
  EXPECT_TRUE(log.AnyErrorContains("assets/sounds/" + only + ".wav"));
}

// A source whose sounds all fail in one way.
class FailingSource : public platform::AudioClipSource {
 public:
  // Either callback may be left empty. A set one runs first and can throw; without it, Defines
  // accepts any name and Render returns no samples.
  std::function<void()> onDefines, onRender;
  mutable int renders = 0;
  bool Defines(std::string_view, double& length) const override {
    if (onDefines) onDefines();
    length = 1;
    return true;
  }
  std::vector<float> Render(std::string_view) const override {
    ++renders;
    if (onRender) onRender();
    return {};
  }
};

TEST(AudioClipTest, ASourceThatFailsGivesSilenceAndNamesTheClip) {
  struct Case {
    const char* what;
    std::function<void()> onDefines, onRender;
    int renders;
  };
  const std::vector<Case> cases = {
      {"out of memory while rendering", nullptr, [] { throw std::bad_alloc(); }, 1},
      {"an error while looking the name up", [] { throw std::runtime_error("lookup failed"); }, nullptr, 0},
      {"a render refused (no samples)", nullptr, nullptr, 1},
  };
  static int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "failing_" + std::to_string(run++);
    FailingSource source;
    source.onDefines = c.onDefines;
    source.onRender = c.onRender;
    SoundScope scope(&source);
    platform::Application::isHeadless = false;
    {
      wktest::LogCapture log;
      EXPECT_EQ(AudioClip::Load(name), nullptr);
      EXPECT_TRUE(log.AnyErrorContains("\"" + name + "\"", "silence")) << testing::PrintToString(log.Errors());
    }
    // The second load of the same name returns null again, but from the remembered failure: no new
    // error and no further render.
    wktest::LogCapture again;
    EXPECT_EQ(AudioClip::Load(name), nullptr);
    EXPECT_EQ(again.Count(platform::LogType::Error), 0u) << "reported once";
    EXPECT_EQ(source.renders, c.renders) << "not tried again";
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
  // A separate capture sees only the second call, which must stay silent because the miss was
  // already logged.
  wktest::LogCapture again;
  EXPECT_EQ(AudioClip::Load(name), nullptr);
  EXPECT_EQ(again.Count(platform::LogType::Error), 0u);
}

TEST(AudioClipTest, NamesThatLeaveTheSoundFolderAreRejected) {
  wktest::LogCapture log;
  // A name that climbs out with .. and an empty name are refused, each with one error of its own.
  EXPECT_EQ(AudioClip::Load("../sprites/castle"), nullptr);
  EXPECT_EQ(AudioClip::Load(""), nullptr);
  EXPECT_EQ(log.Count(platform::LogType::Error), 2u);
}

TEST(AudioClipTest, HandMadeClipsHaveNoSamples) {
  AudioClip clip{"theme", 60};
  EXPECT_EQ(clip.samples, nullptr);
  EXPECT_EQ(clip.FrameCount(), 0u);
  // 7 floats make 3 whole stereo frames, so the length is 3 / kSampleRate.
  AudioClip made = AudioClip::FromSamples("odd", std::vector<float>(7, 0.1f));
  EXPECT_EQ(made.FrameCount(), 3u);  // the odd trailing sample is dropped
  EXPECT_FLOAT_EQ(made.length, 3.0f / AudioClip::kSampleRate);
}

}  // namespace
