#include "screens/effects/generic_animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_world.h"

namespace {

using platform::Sprite;

// The animator is stepped by hand, one call per fixed step, at the engine's default fixed step.
class GenericAnimatorTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    frames = {Sprite::Load("battle/coin"), Sprite::Load("ui/gems"), Sprite::Load("battle/heart")};
    for (const auto& f : frames) ASSERT_NE(f, nullptr);
    platform::GameObject* go = platform::GameObject::Create("Animated");
    sprite = go->AddComponent<platform::SpriteRenderer>();
    animator = go->AddComponent<GenericAnimator>();
  }
  GenericAnimation& Add(const std::string& name, float speed, bool loop, int frameCount = 3) {
    GenericAnimation a;
    a.name = name;
    a.speed = speed;
    a.loop = loop;
    a.spritesAnim.assign(frames.begin(), frames.begin() + frameCount);
    animator->animationsList.push_back(std::move(a));
    return animator->animationsList.back();
  }
  // The frame shown after each of `steps` fixed steps.
  std::vector<int> Run(int steps) {
    std::vector<int> shown;
    for (int i = 0; i < steps; ++i) {
      animator->FixedUpdate();
      shown.push_back(FrameShown());
    }
    return shown;
  }
  int FrameShown() const {
    for (size_t i = 0; i < frames.size(); ++i)
      if (sprite->sprite == frames[i]) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::shared_ptr<Sprite>> frames;
  platform::SpriteRenderer* sprite = nullptr;
  GenericAnimator* animator = nullptr;
};

TEST(GenericAnimationTicks, OneOverFixedStepTimesSpeed) {
  struct Case {
    float step, speed, ticks;
  };
  for (const Case& c :
       {Case{0.02f, 10, 5}, Case{0.02f, 25, 2}, Case{0.02f, 50, 1}, Case{0.02f, 8, 6.25f}, Case{1.0f / 60, 12, 5}}) {
    EXPECT_NEAR(GenericAnimation::TicksPerFrame(c.step, c.speed), c.ticks, 1e-5f) << c.step << " × " << c.speed;
  }
  EXPECT_TRUE(std::isinf(GenericAnimation::TicksPerFrame(0.02f, 0)));  // a stopped animation holds its frame
}

// Five ticks per frame: a frame is shown for six steps (the counter counts 0..5, then the frame
// changes), and a looping animation wraps from its last frame to the first.
TEST_F(GenericAnimatorTest, FramesChangeEveryTicksPlusOneStepsAndLoopsWrap) {
  Add("walk", 10, true);
  animator->state = "walk";
  animator->Start();
  ASSERT_FLOAT_EQ(animator->animationsList[0].ticksPerFrame, 5);
  const std::vector<int> expected = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0};
  EXPECT_EQ(Run(20), expected);
}

// A one-shot animation stays on its last frame; its end event is raised each time the frame steps
// onto (or stays on) the last one, never before.
TEST_F(GenericAnimatorTest, OneShotStopsOnItsLastFrameAndRaisesItsEnd) {
  GenericAnimation& hit = Add("hit", 25, false);  // two ticks: three steps a frame
  int ends = 0;
  hit.endAnimationEvent.Subscribe([&] { ++ends; });
  animator->state = "hit";
  animator->Start();
  EXPECT_EQ(Run(3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(Run(3), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(ends, 1);  // the third step on frame 1 moved onto the last frame
  EXPECT_EQ(Run(6), (std::vector<int>{2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(ends, 3);  // held there: raised again at each roll of the counter
  EXPECT_EQ(animator->currentFrame, 2);
}

// Events and sounds of a frame fire on every step it is shown, and only then.
TEST_F(GenericAnimatorTest, FrameEventsAndSoundsRepeatWhileTheirFrameShows) {
  GenericAnimation& a = Add("cast", 25, true);
  GenericAnimationEvent e;
  e.eventName = "spark";
  e.frameToInvoke = 1;
  int sparks = 0;
  e.eventToInvoke.Subscribe([&] { ++sparks; });
  a.animationEvents.push_back(std::move(e));
  platform::AudioClip clip{"whoosh"};
  GenericAnimationSFX s;
  s.sfxName = "whoosh";
  s.sfxToPlay = &clip;
  s.frameToPlay = 2;
  s.pitch = 1.5f;
  a.animationSFX.push_back(s);
  animator->state = "cast";
  animator->Start();
  platform::Audio::Recorder().Clear();

  Run(6);  // frames 0, 0, 0, 1, 1, 1
  EXPECT_EQ(sparks, 3);
  EXPECT_TRUE(platform::Audio::Recorder().requests.empty());
  Run(3);  // frame 2 for three steps
  EXPECT_EQ(sparks, 3);
  const auto& played = platform::Audio::Recorder().requests;
  ASSERT_EQ(played.size(), 3u);
  for (const auto& r : played) {
    EXPECT_EQ(r.clipName, "whoosh");
    EXPECT_FLOAT_EQ(r.pitch, 1.5f);
  }
}

// A change of state, written directly or through ChangeAnimation, starts the new animation from its
// first frame; ChangeAnimation of the playing one restarts it.
TEST_F(GenericAnimatorTest, AChangeOfStateStartsTheNewAnimationFromItsFirstFrame) {
  Add("idle", 10, true);
  Add("run", 50, true, 2);  // one tick: two steps a frame
  animator->state = "idle";
  animator->Start();
  Run(8);
  ASSERT_EQ(animator->currentFrame, 1);

  animator->state = "run";
  animator->FixedUpdate();
  EXPECT_EQ(animator->stateIndex, 1);
  EXPECT_EQ(FrameShown(), 0);
  EXPECT_EQ(Run(4), (std::vector<int>{0, 1, 1, 0}));

  Run(1);
  ASSERT_EQ(animator->currentFrame, 1);
  animator->ChangeAnimation("run");
  EXPECT_EQ(animator->currentFrame, 0);
  EXPECT_EQ(animator->tickCounter, 0);
  EXPECT_EQ(Run(1), (std::vector<int>{0}));

  animator->ChangeAnimation("idle");
  EXPECT_EQ(animator->stateIndex, 0);
  EXPECT_EQ(Run(7), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(GenericAnimatorTest, ASpeedChangeRetimesTheCurrentAnimation) {
  Add("idle", 10, true);
  animator->state = "idle";
  animator->Start();
  Run(1);
  animator->ChangeAnimationSpeed(50);
  EXPECT_FLOAT_EQ(animator->animationsList[0].ticksPerFrame, 1);
  EXPECT_EQ(Run(4), (std::vector<int>{0, 1, 1, 2}));
}

// In a running world the animator advances in the fixed step only: not while the game is paused.
TEST_F(GenericAnimatorTest, StepsWithTheFixedStepOfTheRunningGame) {
  Add("idle", 50, true);
  animator->state = "idle";
  sprite->sprite = nullptr;
  world.Step(0.2);                                                // about ten fixed steps of 0.02 s
  EXPECT_FLOAT_EQ(animator->animationsList[0].ticksPerFrame, 1);  // started by the engine
  EXPECT_NE(FrameShown(), -1);
  const std::pair<int, int> before{animator->currentFrame, animator->tickCounter};
  platform::Time::timeScale = 0;
  world.StepFrames(30);
  EXPECT_EQ((std::pair<int, int>{animator->currentFrame, animator->tickCounter}), before);
  platform::Time::timeScale = 1;
}

}  // namespace
