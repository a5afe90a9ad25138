#include "screens/effects/camera_shaker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "support/test_world.h"
#include "toolkit/time_manager.h"

namespace {

using platform::Vector3;

class CameraShakerTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    platform::GameObject* rig = platform::GameObject::Create("Rig");
    rig->transform()->SetPosition({5, 5, 0});
    platform::GameObject* go = platform::GameObject::Create("Camera", rig->transform());
    go->transform()->SetLocalPosition(kStart);
    shaker = go->AddComponent<CameraShaker>();
  }
  Vector3 Local() const { return shaker->transform()->localPosition(); }
  static constexpr Vector3 kStart{1, 2, -10};
  CameraShaker* shaker = nullptr;
};

TEST_F(CameraShakerTest, InstanceIsFoundAndRecordsTheRestingPlace) {
  EXPECT_EQ(CameraShaker::Instance(), shaker);
  EXPECT_TRUE(shaker->initialized);
  EXPECT_EQ(shaker->startPosition, kStart);
}

// One push along one direction: the camera stays on a line through its start, never farther than
// the magnitude, keeps its depth, and a request made meanwhile changes nothing; it ends exactly home.
TEST_F(CameraShakerTest, OnePushAlongALineIgnoresASecondRequestAndEndsExactlyAtTheStart) {
  shaker->Shake(0.5f, 0.4f);
  ASSERT_TRUE(shaker->IsShaking());
  const Vector3 first = Local() - kStart;
  EXPECT_NEAR(first.magnitude(), 0.4f, 1e-4f);  // the curve starts at full strength
  const Vector3 dir = first.normalized();

  float largest = 0;
  for (int frame = 0; frame < 10; ++frame) {
    world.StepFrame();
    if (frame == 3) shaker->Shake(2, 5);  // ignored: a second shake would jump to 5
    const Vector3 d = Local() - kStart;
    EXPECT_EQ(Local().z, kStart.z);
    EXPECT_NEAR(d.x * dir.y - d.y * dir.x, 0, 1e-4f) << "off the line at frame " << frame;
    largest = std::max(largest, d.magnitude());
  }
  EXPECT_LE(largest, 0.4f + 1e-4f);
  EXPECT_EQ(shaker->CurrentShake().duration, 0.5f);  // the first request's numbers, not the second's
  EXPECT_EQ(shaker->CurrentShake().magnitude, 0.4f);
  world.Step(0.5);
  EXPECT_FALSE(shaker->IsShaking());
  EXPECT_EQ(Local(), kStart);
  EXPECT_EQ(shaker->CurrentShake().duration, 0);

  // Free again: the next request shakes.
  shaker->Shake(0.2f, 0.3f);
  EXPECT_TRUE(shaker->IsShaking());
}

// The offset fades: past the middle it is lower than the curve alone gives and it is gone at the end.
TEST_F(CameraShakerTest, TheSecondHalfFadesTowardsTheStart) {
  world.StepFrame();  // a frame step for the request to count, as inside a game frame
  shaker->Shake(1, 1);
  const float step = static_cast<float>(world.step);
  for (int frame = 1; frame * step < 1; ++frame) {
    world.StepFrame();
    const float elapsed = static_cast<float>(frame) * step;  // the offset written this frame
    float expected = shaker->shakeCurve.Evaluate(elapsed);
    if (elapsed > 0.5f) expected *= 1 - (elapsed - 0.5f) / 0.5f;
    ASSERT_NEAR((Local() - kStart).magnitude(), expected, 2e-3f) << "at " << elapsed << " s";
  }
}

// A shake on real time runs through a pause; one on game time waits for the game.
TEST_F(CameraShakerTest, UnscaledShakeRunsWhileThePauseHoldsAScaledOne) {
  platform::GameObject::Create("TimeManager")->AddComponent<com::Velmo::Tools::TimeManager>();
  com::Velmo::Tools::TimeManager::AddReasonForPause("test");
  world.StepFrame();
  ASSERT_EQ(platform::Time::timeScale, 0);
  shaker->Shake(0.3f, 0.5f, false);
  world.Step(0.5);
  EXPECT_TRUE(shaker->IsShaking());
  EXPECT_NE(Local(), kStart);

  com::Velmo::Tools::TimeManager::RemoveReasonForPause("test");
  world.Step(0.5);
  EXPECT_EQ(Local(), kStart);

  com::Velmo::Tools::TimeManager::AddReasonForPause("test");
  world.StepFrame();
  shaker->Shake(0.3f, 0.5f, true);
  world.Step(0.4);
  EXPECT_FALSE(shaker->IsShaking());
  EXPECT_EQ(Local(), kStart);
  com::Velmo::Tools::TimeManager::RemoveReasonForPause("test");
}

TEST_F(CameraShakerTest, DeactivatingMidShakePutsTheCameraBack) {
  shaker->Shake(1, 1);
  world.StepFrames(3);
  shaker->gameObject()->SetActive(false);
  EXPECT_EQ(Local(), kStart);
  shaker->gameObject()->SetActive(true);
  shaker->Shake(0.2f, 0.2f);
  EXPECT_TRUE(shaker->IsShaking());
}

}  // namespace
