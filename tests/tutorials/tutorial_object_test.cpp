#include "tutorials/tutorial_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace wktest {
namespace {

using platform::GameObject;

constexpr const char* kOpen = "<color=#00000000>";

// Every frame the typewriter writes, from the first step to the final full text.
std::vector<std::string> Frames(const std::string& full) {
  std::vector<std::string> frames;
  size_t i = 0;
  std::string frame;
  while (TutorialObject::TypewriterStep(full, i, frame)) {
    frames.push_back(frame);
    ++i;
  }
  frames.push_back(frame);
  return frames;
}

TEST(TypewriterTest, PlainTextRevealsOneCharacterPerStepAndEndsOnTheFullText) {
  const auto frames = Frames("Hi!");
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0], std::string(kOpen) + "Hi!</color>");
  EXPECT_EQ(frames[1], std::string("H") + kOpen + "i!</color>");
  EXPECT_EQ(frames[2], std::string("Hi") + kOpen + "!</color>");
  EXPECT_EQ(frames[3], "Hi!");
}

TEST(TypewriterTest, AColouredWordAppearsInOneStepAndTheHiddenRestKeepsItsTagsTransparent) {
  const std::string full = "Tap <color=#ffd54a>Battle</color> now <color=#ff0000>!</color>";
  const auto frames = Frames(full);
  EXPECT_EQ(frames.back(), full);
  // While the word is still hidden, its colour is replaced by the transparent one.
  EXPECT_EQ(frames[3],
            std::string("Tap") + kOpen + " <color=#00000000>Battle</color> now <color=#00000000>!</color></color>");
  // The next step shows the whole word.
  EXPECT_EQ(frames[4],
            std::string("Tap <color=#ffd54a>Battle</color>") + kOpen + " now <color=#00000000>!</color></color>");
  // "Tap " (4 steps), the span (1), " now" (4; the space after it joins the last span's step), the
  // last span (1), the end.
  EXPECT_EQ(frames.size(), 11u);
  for (const std::string& f : frames)
    EXPECT_TRUE(f.find("<color=#ffd54a>Battle</color>") != std::string::npos ||
                f.find("<color=#00000000>Battle</color>") != std::string::npos)
        << "never half a word: " << f;
}

TEST(TypewriterTest, OtherTagsAreSkippedWholeAndNoStepSplitsACharacter) {
  const auto tags = Frames("a<b>c");
  EXPECT_EQ(tags[1], std::string("a<b>") + kOpen + "c</color>") << "the tag goes in one step";
  const std::string accented = "d\xC3\xA9j\xC3\xA0";  // déjà
  // The shown part ends on a whole character: its last lead byte has all its continuation bytes.
  const auto endsOnACharacter = [](const std::string& text) {
    size_t continuation = 0, i = text.size();
    while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) {
      ++continuation;
      --i;
    }
    if (i == 0) return continuation == 0;
    const auto lead = static_cast<unsigned char>(text[i - 1]);
    const size_t expected = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    return continuation == expected;
  };
  for (const std::string& f : Frames(accented)) {
    const size_t cut = f.find(kOpen);
    EXPECT_TRUE(endsOnACharacter(f.substr(0, cut == std::string::npos ? f.size() : cut))) << f;
  }
  EXPECT_EQ(Frames(accented).back(), accented);
}

class TutorialTextTest : public WorldTest {};

TEST_F(TutorialTextTest, TheRoutineHidesThenRevealsOnRealTimeEvenWhilePaused) {
  GameObject* owner = GameObject::Create("Tutorial");
  auto* tutorial = owner->AddComponent<TutorialObject>();
  GameObject* holder = GameObject::CreateWith<platform::RectTransform>("Text", owner->transform());
  auto* text = holder->AddComponent<platform::Text>();
  const std::string full = "Go <color=#ffd54a>now</color>";
  text->SetText(full);
  platform::Time::timeScale = 0;
  tutorial->AnimateTutorialText(holder);
  EXPECT_FALSE(holder->activeSelf()) << "hidden for its first frame";
  EXPECT_EQ(text->text, TutorialObject::HiddenText(full));
  world.StepFrame();
  EXPECT_TRUE(holder->activeSelf());
  world.Step(1.0);
  EXPECT_EQ(text->text, full);
  platform::Time::timeScale = 1;
}

}  // namespace
}  // namespace wktest
