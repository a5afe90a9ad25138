// The demo scene, headless: an input script's click reaches its button through the frame loop,
// and the places the screenshot test reads are where the scene puts things.
#include "app/demo_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/app/application.h"
#include "platform/app/input_script.h"
#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace {

using platform::InputScript;

class DemoSceneTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    platform::Screen::SetSize(450, 1000);  // the default window, not the reference size
    wardkeep::RegisterDemoScene();
    platform::SceneManager::LoadScene(wardkeep::kDemoSceneName);
  }
  void TearDown() override { platform::Screen::SetSize(1080, 1920); }

  platform::Text* Status() {
    platform::GameObject* go = platform::SceneManager::Find("Status");
    return go ? go->GetComponent<platform::Text>() : nullptr;
  }

  // Runs the script to its end (and a frame more) the way the drivers do.
  void Play(const std::string& text) {
    std::string error;
    auto script = InputScript::Parse(text, "test.script", error);
    ASSERT_TRUE(script) << error;
    while (!script->finished() || platform::Time::unscaledTimeAsDouble < script->endTime() + world.step) {
      script->PushDue(platform::Time::unscaledTimeAsDouble + world.step);
      platform::Application::Step(world.step);
    }
  }

  std::string ClickAt(platform::Vector2 place) {
    return "at 0.2 click " + std::to_string(place.x) + " " + std::to_string(place.y) + "\n";
  }
};

TEST_F(DemoSceneTest, AScriptedClickOnTheButtonChangesTheLabel) {
  wktest::LogCapture log;
  ASSERT_NE(Status(), nullptr);
  EXPECT_EQ(Status()->text, wardkeep::demo::statusBefore);
  Play(ClickAt(wardkeep::demo::buttonCentre));
  EXPECT_EQ(Status()->text, wardkeep::demo::statusAfter);
  EXPECT_TRUE(log.Contains(wardkeep::demo::clickedLog, platform::LogType::Log));
}

TEST_F(DemoSceneTest, AClickBesideTheButtonOrAPressDraggedOffItDoesNothing) {
  Play(ClickAt({540, 1300}) + "at 0.5 press 540 1560\nat 0.6 drag 540 1000\nat 0.7 release 540 1000\n");
  EXPECT_EQ(Status()->text, wardkeep::demo::statusBefore);
}

TEST_F(DemoSceneTest, TheScreenshotProbesAreWhereTheSceneDrawsThem) {
  // The status label's centre, mapped like a script maps it, is inside the label's rect.
  platform::GameObject* status = platform::SceneManager::Find("Status");
  ASSERT_NE(status, nullptr);
  world.StepFrame();
  auto* rt = static_cast<platform::RectTransform*>(status->transform());
  platform::Vector2 centre = InputScript::ReferenceToScreen(wardkeep::demo::statusCentre, 450, 1000);
  EXPECT_TRUE(rt->ContainsWorldPoint(centre));
  // The castle's centre is the wall probe.
  platform::GameObject* castle = platform::SceneManager::Find("Castle");
  ASSERT_NE(castle, nullptr);
  platform::Camera* camera = platform::Camera::main();
  ASSERT_NE(camera, nullptr);
  platform::Vector3 onScreen = camera->WorldToScreenPoint(castle->transform()->position());
  platform::Vector2 probe = InputScript::ReferenceToScreen(wardkeep::demo::castleWallProbe, 450, 1000);
  EXPECT_NEAR(onScreen.x, probe.x, 0.5);
  EXPECT_NEAR(onScreen.y, probe.y, 0.5);
  EXPECT_EQ(camera->backgroundColor, wardkeep::demo::backgroundColor);
}

}  // namespace
