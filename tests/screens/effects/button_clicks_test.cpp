#include "screens/effects/button_clicks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "support/test_world.h"

namespace {

using platform::Button;

class ButtonClicksTest : public wktest::WorldTest {
 protected:
  static Button* MakeButton(const char* name) {
    return platform::GameObject::CreateWith<platform::RectTransform>(name)->AddComponent<Button>();
  }
  static int Clicks() {
    const auto& r = platform::Audio::Recorder().requests;
    return static_cast<int>(std::count_if(r.begin(), r.end(), [](const auto& q) { return q.clipName == "click"; }));
  }
};

// Every button of the scene when the sound is wired, hidden ones too, gets the click at pitch 1;
// marked buttons and buttons made later stay silent.
TEST_F(ButtonClicksTest, WiresEveryButtonOfTheSceneButTheIgnoredOnes) {
  Button* plain = MakeButton("Plain");
  Button* hidden = MakeButton("Hidden");
  hidden->gameObject()->SetActive(false);
  Button* quiet = MakeButton("Quiet");
  quiet->gameObject()->AddComponent<ButtonClickIgnore>();
  platform::AudioClip click{"click"};
  auto* clicks = platform::GameObject::Create("ButtonClicks")->AddComponent<ButtonClicks>();
  clicks->buttonPressedSound = &click;
  // Wired on the first enable only: a second enable adds nothing.
  clicks->gameObject()->SetActive(false);
  clicks->gameObject()->SetActive(true);
  Button* later = MakeButton("Later");

  EXPECT_EQ(plain->onClick.listenerCount(), 1);
  EXPECT_EQ(hidden->onClick.listenerCount(), 1);
  EXPECT_EQ(quiet->onClick.listenerCount(), 0);
  EXPECT_EQ(later->onClick.listenerCount(), 0);

  platform::Audio::Recorder().Clear();
  plain->Press();
  ASSERT_EQ(Clicks(), 1);
  EXPECT_FLOAT_EQ(platform::Audio::Recorder().requests.back().pitch, 1);
  quiet->Press();
  later->Press();
  EXPECT_EQ(Clicks(), 1);
}

// Without a live ButtonClicks the direct call is silent (a screen made for a scene without one).
TEST_F(ButtonClicksTest, TheDirectCallNeedsALiveInstance) {
  platform::AudioClip click{"click"};
  auto* clicks = platform::GameObject::Create("ButtonClicks")->AddComponent<ButtonClicks>();
  clicks->buttonPressedSound = &click;
  platform::Audio::Recorder().Clear();
  ButtonClicks::PlayButtonPressedSound();
  EXPECT_EQ(Clicks(), 1);
  platform::Destroy(clicks->gameObject());
  world.StepFrame();
  ButtonClicks::PlayButtonPressedSound();
  EXPECT_EQ(Clicks(), 1);
}

}  // namespace
