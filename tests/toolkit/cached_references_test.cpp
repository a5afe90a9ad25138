/*
 * Exercises the delayed actions and cached lookups that a component inherits from
 * CachedReferences. A float delay counts seconds, of game time by default or of real time on
 * request, and an int delay counts frames. The fixture sets up a TimeManager and one actor, and
 * the tests then step the world by hand and watch counters that the actions raise.
 */
#include "toolkit/cached_references.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "support/test_world.h"
#include "toolkit/time_manager.h"

using namespace platform;
using namespace com::Velmo::Tools;

namespace {

struct Actor : CachedReferences {};

class CachedReferencesTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    actor = GameObject::Create("actor")->AddComponent<Actor>();
    world.StepFrame();
  }
  Actor* actor = nullptr;
};

TEST_F(CachedReferencesTest, ScaledDelayWaitsOutAPauseWhileRealDelayFiresDuringIt) {
  int scaled = 0, real = 0;
  TimeManager::AddReasonForPause("OptionsPanel");
  world.StepFrame();  // the pause takes hold
  // Both delays start once game time already stands still, so only the real-time one can finish in
  // the 2.5 s that follow.
  actor->DelayedAction(2.0f, [&] { ++scaled; });
  actor->DelayedAction(2.0f, [&] { ++real; }, true);
  world.Step(2.5);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);
  TimeManager::RemoveReasonForPause("OptionsPanel");
  // The scaled delay still has its full 2 s to run after the pause: 1.9 s is too short, and 0.2 s
  // more makes 2.1 s.
  world.Step(1.9);
  EXPECT_EQ(scaled, 0);
  world.Step(0.2);
  EXPECT_EQ(scaled, 1);
}

TEST_F(CachedReferencesTest, FrameDelays) {
  int ran = 0;
  actor->DelayedAction(0, [&] { ++ran; });
  EXPECT_EQ(ran, 1) << "0 frames runs inside the call";
  // A negative frame count acts like 0 and also runs inside the call.
  actor->DelayedAction(-3, [&] { ++ran; });
  EXPECT_EQ(ran, 2);
  actor->DelayedAction(1, [&] { ++ran; });
  EXPECT_EQ(ran, 2);
  world.StepFrame();
  EXPECT_EQ(ran, 3) << "1 frame runs on the next frame";
  actor->DelayedAction(3, [&] { ++ran; });
  world.StepFrames(2);
  EXPECT_EQ(ran, 3);
  world.StepFrame();
  EXPECT_EQ(ran, 4);
  actor->DelayedAction(1, nullptr);  // no action: just waits and ends
  world.StepFrames(2);
  EXPECT_EQ(actor->RoutineCount(), 0);
}

TEST_F(CachedReferencesTest, DeactivationDestructionAndStopEndADelayWithoutRunningIt) {
  int ran = 0;
  actor->DelayedAction(0.1f, [&] { ++ran; });
  // Deactivating drops the pending delay, and activating again does not bring it back.
  actor->gameObject()->SetActive(false);
  actor->gameObject()->SetActive(true);
  RoutineHandle h = actor->DelayedAction(0.1f, [&] { ++ran; });
  actor->StopRoutine(h);
  world.Step(0.5);
  EXPECT_EQ(ran, 0);
  actor->DelayedAction(0.1f, [&] { ++ran; });
  // The third delay is still pending when its owner is destroyed, so the unchanged count shows it
  // ended with the object.
  Destroy(actor->gameObject());
  world.Step(0.5);
  EXPECT_EQ(ran, 0);
}

TEST_F(CachedReferencesTest, CachedObjectAndGlyph) {
  EXPECT_EQ(actor->MyTransform(), actor->transform());
  EXPECT_EQ(actor->MyGameObject(), actor->gameObject());
  EXPECT_EQ(CachedReferences::CurrencyGlyph(CurrencyType::Gems), "<sprite=1>");
  EXPECT_EQ(CachedReferences::CurrencyGlyph(CurrencyType::Lives), "<sprite=12>");
}

}  // namespace
