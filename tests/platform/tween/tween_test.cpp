/*
 * Drives tweens through chosen clock steps and checks the values they write, the callbacks they
 * make and how they end. Most tests start a tween, advance it with Frame or Frames and compare it
 * with numbers worked out from its ease, delay and loops. The tween list and the clocks are static
 * state shared by all tests, so the fixture resets the tweens afterwards. Tests that depend on
 * object destruction or on the time scale step the whole world instead. Ends are compared exactly
 * and midpoints mostly with a tolerance, because a tween must land on its end value without
 * rounding error.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "support/test_world.h"

namespace platform {
namespace {

// Tweens driven frame by frame: the test sets the clocks and calls Tweens::Update itself, except
// where a test needs the whole frame (end-of-frame destruction) and steps the world.
class TweenTest : public wktest::WorldTest {
 protected:
  // Callbacks capture the fixture or test locals by reference. A tween left running would call
  // into a destroyed test from the next one's first frame.
  void TearDown() override { Tweens::Reset(); }

  // One frame of `dt` seconds on both clocks, or separate real-time step when given.
  static void Frame(float dt, float unscaledDt = -1.0f) {
    // Both clocks must be set before Update, because each tween advances by one of them.
    Time::deltaTime = dt;
    Time::unscaledDeltaTime = unscaledDt < 0.0f ? dt : unscaledDt;
    Tweens::Update();
  }
  static void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  // A float value tween from 0 to `end` on `value`, counting its callbacks.
  Tween& ValueTween(float end, float duration) {
    // The setters return the tween itself, so calls can be chained. Its storage is reused after it
    // ends, so tests that ask about it later keep a handle instead of this reference.
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .OnUpdate([this] { ++updates; })
        .OnComplete([this] { ++completes; })
        .OnKill([this] { ++kills; });
  }

  float value = 0;
  // Shared by every ValueTween in a test and never reset by the helper, so tests that start
  // several either add up the counts or zero them in between.
  int updates = 0, completes = 0, kills = 0;
};

struct Dummy : Behaviour {};

// An Object outside any GameObject, so a test can own it and delete it at a chosen moment.
struct Thing : Object {};

TEST_F(TweenTest, ReachesTheExactEndValueAndCompletesOnce) {
  value = 0.1f;
  Tween& t = ValueTween(0.3f, 1.0f);  // OutQuad by default
  TweenHandle h = t.handle();
  Frame(0.5f);
  // OutQuad at half time is 0.75, so 0.1 + 0.2 * 0.75 = 0.25.
  EXPECT_NEAR(value, 0.1f + 0.2f * 0.75f, 1e-6f);
  EXPECT_EQ(completes, 0);
  Frame(0.5f);
  // Exact on purpose: adding the difference to the start in floats may miss 0.3 slightly, so the
  // last step has to deliver the end value itself.
  EXPECT_EQ(value, 0.3f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(Tweens::IsActive(h));
  // An ended tween must not write again, so this outside change has to survive the following
  // frames.
  value = 5;
  Frames(3, 0.5f);
  EXPECT_EQ(value, 5.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 2);
}

TEST_F(TweenTest, MoveReadsItsStartWhenItStartsPlayingAndLandsExactly) {
  Transform* tr = GameObject::Create("mover")->transform();
  int completed = 0;
  DOMove(tr, {1.1f, -2.3f, 0.7f}, 0.3f).SetDelay(0.2f).OnComplete([&] { ++completed; });
  Frame(0.1f);
  EXPECT_EQ(tr->position(), Vector3(0, 0, 0));  // still in its delay
  tr->SetPosition({3, 0, 0});                   // so this is the start
  Frame(0.1f);                                  // delay over, no time left to play
  // The delay is used up exactly, so this frame plays zero seconds but already takes (3, 0, 0) as
  // the start.
  EXPECT_EQ(tr->position(), Vector3(3, 0, 0));
  Frame(0.15f);
  // 0.15 of 0.3 seconds is half, which OutQuad turns into 0.75: 3 - 1.9 * 0.75 = 1.575.
  EXPECT_NEAR(tr->position().x, 3.0f + (1.1f - 3.0f) * 0.75f, 1e-5f);
  // 20 frames of 1/90 s make about 0.22 s, more than the 0.15 s left, so the surplus must neither
  // overshoot nor complete twice.
  for (int i = 0; i < 20; ++i) Frame(1.0f / 90.0f);
  EXPECT_EQ(tr->position(), Vector3(1.1f, -2.3f, 0.7f));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TheRestOfTheDelayStepPlays) {
  ValueTween(10, 1).SetEase(Ease::Linear).SetDelay(0.25f);
  Frame(0.2f);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(updates, 0);
  Frame(0.1f);
  // 0.3 s have passed and 0.25 s of them were delay. The remaining 0.05 s are played at once: 10 *
  // 0.05 = 0.5.
  EXPECT_NEAR(value, 0.5f, 1e-5f);
}

struct LoopCase {
  int loops;
  LoopType type;
  Ease ease;
  float at;  // seconds played, one play lasting 1 s
  float expected;
  bool completed;
};

TEST_F(TweenTest, Loops) {
  // An even-numbered Yoyo play runs backwards: at 1.25 s the second play is a quarter done, so 10
  // * (1 - 0.25) = 7.5. With OutQuad at 1.5 s, retracing gives 7.5, whereas easing afresh from 10
  // down to 0 would give 2.5. An endless Yoyo at 101.25 s is in its 102nd play, which is also a
  // backward one.
  const LoopCase cases[] = {
      {2, LoopType::Yoyo, Ease::Linear, 0.5f, 5.0f, false},
      {2, LoopType::Yoyo, Ease::Linear, 1.25f, 7.5f, false},
      {2, LoopType::Yoyo, Ease::OutQuad, 1.5f, 7.5f, false},  // retraces the eased path
      {2, LoopType::Yoyo, Ease::OutQuad, 2.0f, 0.0f, true},   // there and back: ends on the start
      {3, LoopType::Yoyo, Ease::Linear, 3.0f, 10.0f, true},
      {3, LoopType::Restart, Ease::Linear, 1.25f, 2.5f, false},
      {3, LoopType::Restart, Ease::Linear, 2.5f, 5.0f, false},
      {3, LoopType::Restart, Ease::Linear, 3.0f, 10.0f, true},
      {3, LoopType::Restart, Ease::Linear, 9.0f, 10.0f, true},  // one long step ends it too
      {-1, LoopType::Restart, Ease::Linear, 100.25f, 2.5f, false},
      {-1, LoopType::Yoyo, Ease::Linear, 101.25f, 7.5f, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo " : " restart ") << c.at);
    // The getter supplies the tween's start value, so a leftover from the previous row would shift
    // every expected number.
    value = 0;
    completes = 0;
    TweenHandle h = ValueTween(10, 1).SetEase(c.ease).SetLoops(c.loops, c.type).handle();
    // Steps of 1/4 s land on play boundaries exactly.
    int steps = static_cast<int>(c.at * 4.0f + 0.5f);
    if (c.at == 9.0f) {
      Frame(9.0f);
    } else {
      Frames(steps, 0.25f);
    }
    EXPECT_NEAR(value, c.expected, 1e-4f);
    EXPECT_EQ(completes, c.completed ? 1 : 0);
    EXPECT_EQ(Tweens::IsActive(h), !c.completed);
    // Endless and unfinished rows would otherwise keep writing to value during the next row.
    Tweens::Reset();
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Tween& t = ValueTween(10, 0.1f).SetLoops(-1, LoopType::Yoyo);
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  // 9000 frames of 1/90 s are 100 s, or about 1000 plays of 0.1 s. The bound of 900 below leaves
  // room for rounding.
  for (int i = 0; i < 9000; ++i) {
    Frame(1.0f / 90.0f);
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 10.0f);
  }
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(t.IsActive());
  EXPECT_GT(t.CompletedLoops(), 900);
}

TEST_F(TweenTest, ScaledTweenStandsStillWhilePausedAndUnscaledOneRuns) {
  float scaled = 0, unscaled = 0;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  // A paused game: the scaled clock stands still while the real one moves five times 0.1 s, giving
  // 0.5.
  for (int i = 0; i < 5; ++i) Frame(0.0f, 0.1f);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
  Frame(0.2f, 0.2f);
  EXPECT_NEAR(scaled, 0.2f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.7f, 1e-5f);
}

TEST_F(TweenTest, UnscaledTweenRunsThroughApplicationWhileTimeScaleIsZero) {
  Transform* tr = GameObject::Create("popup")->transform();
  tr->SetLocalScale({0, 0, 0});
  DOScale(tr, 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
  Transform* frozen = GameObject::Create("frozen")->transform();
  DOMove(frozen, {5, 0, 0}, 0.3f);
  Time::timeScale = 0;
  // Half a second outlasts the 0.3 s tween, so the popup must have settled on exactly 1 after
  // OutBack's overshoot. The scale is restored before the checks because it is static.
  world.Step(0.5);
  Time::timeScale = 1;
  EXPECT_EQ(tr->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(frozen->position(), Vector3(0, 0, 0));
}

TEST_F(TweenTest, KillByTargetMatchesTheTargetAndTheGameObjectOwningIt) {
  GameObject* go = GameObject::Create("enemy");
  Dummy* behaviour = go->AddComponent<Dummy>();
  GameObject* other = GameObject::Create("other");
  int calls = 0;
  auto count = [&calls] { ++calls; };
  // Five tweens each time: two on the transform, one on the component, one on the GameObject and
  // one on another object. Hence 2 killed and 3 left, 4 and 1, then 1 and 4. The Reset keeps the
  // rounds from adding up.
  auto start = [&] {
    Tweens::Reset();
    DOMove(go->transform(), {1, 0, 0}, 1).OnComplete(count).OnUpdate(count);
    DOScale(go->transform(), 2.0f, 1).OnComplete(count).OnUpdate(count);
    ValueTween(1, 1).SetTarget(behaviour);
    Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(go).OnComplete(count);
    DOMove(other->transform(), {1, 0, 0}, 1);
  };

  // The transform: only the tweens whose target is that transform.
  start();
  EXPECT_EQ(DOKill(go->transform()), 2);
  EXPECT_EQ(Tweens::ActiveCount(), 3);
  // The GameObject: its own tweens and those of all its components.
  start();
  EXPECT_EQ(DOKill(go), 4);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  // A component: exactly its tweens.
  start();
  EXPECT_EQ(DOKill(behaviour), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 4);

  // Killed tweens stop where they are and never call back.
  start();
  Frame(0.5f);
  Vector3 where = go->transform()->position();
  // Updates made before the kill are legitimate, so counting restarts here.
  calls = 0;
  DOKill(go);
  Frames(10, 0.2f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(go->transform()->position(), where);
  // The unrelated tween ran on to its end, which shows that the frames did advance while the
  // killed ones stood still.
  EXPECT_EQ(other->transform()->position(), Vector3(1, 0, 0));
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  Transform* tr = GameObject::Create("a")->transform();
  int completed = 0, killed = 0;
  DOLocalMove(tr, {4, 0, 0}, 1).SetDelay(5).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  tr->SetLocalPosition({1, 0, 0});
  // The tween is still inside its 5 s delay. Completing skips the delay and the whole play, yet
  // both callbacks run once.
  EXPECT_EQ(DOKill(tr, true), 1);
  EXPECT_EQ(tr->localPosition(), Vector3(4, 0, 0));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);

  // After an even number of Yoyo plays the final value is the start; an endless tween ends on its end value.
  value = 2;
  Tween& yoyo = ValueTween(10, 1).SetLoops(2, LoopType::Yoyo);
  Frame(0.5f);
  yoyo.Complete();
  EXPECT_EQ(value, 2.0f);
  Tween& endless = ValueTween(10, 1).SetLoops(-1, LoopType::Yoyo);
  Frame(1.5f);
  // An endless tween has no last play to take a final value from, so it lands on 10 whatever
  // direction it was moving in.
  endless.Kill(true);
  EXPECT_EQ(value, 10.0f);
  // One completion from the Yoyo tween and one from the endless one.
  EXPECT_EQ(completes, 2);

  // Kill without completing: OnKill only.
  completes = kills = 0;
  TweenHandle h = ValueTween(3, 1).handle();
  Frame(0.5f);
  float stopped = value;
  Tweens::Kill(h);
  Frame(0.5f);
  EXPECT_EQ(value, stopped);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, TweenOfADestroyedObjectDiesSilently) {
  GameObject* go = GameObject::Create("doomed");
  int calls = 0;
  float written = 0;
  auto count = [&calls] { ++calls; };
  TweenHandle move = DOMove(go->transform(), {1, 0, 0}, 1).OnUpdate(count).OnComplete(count).OnKill(count).handle();
  // Targets a component instead of the transform, so it has to end when the GameObject that owns
  // the component is destroyed.
  TweenHandle fill = Tweens::To([] { return 0.0f; }, [&written](float v) { written = v; }, 1.0f, 1.0f)
                         .SetTarget(go->AddComponent<Dummy>())
                         .OnComplete(count)
                         .handle();
  world.StepFrame();
  Destroy(go);
  world.StepFrame();  // the tweens still run in this frame; the object is freed at its end
  // The frames so far may have made updates. From here on any call is an error, even OnKill, which
  // uses the same counter.
  calls = 0;
  float last = written;
  world.StepFrames(200);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(written, last);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fill.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TweenOfADeletedPlainObjectNeverTouchesIt) {
  auto thing = std::make_unique<Thing>();
  Thing* raw = thing.get();
  int writes = 0;
  // OnKill adds 100 and the setter adds 1, so a final count of 1 proves that neither ran after the
  // deletion. The setter also writes through the raw pointer, so a late call would touch freed
  // memory.
  Tweens::To(0.0f, 1.0f, 1.0f,
             [raw, &writes](float) {
               ++writes;
               raw->name = "touched";
             })
      .SetTarget(raw)
      .OnKill([&writes] { writes += 100; });
  Frame(0.1f);
  EXPECT_EQ(writes, 1);
  thing.reset();
  Frames(20, 0.1f);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ClearingTheTargetUntiesTheTween) {
  auto thing = std::make_unique<Thing>();
  Tween& t = ValueTween(1, 1).SetTarget(thing.get());
  EXPECT_EQ(t.target(), thing.get());
  t.SetTarget(nullptr);
  EXPECT_EQ(t.target(), nullptr);
  // The object is still alive here; zero comes from the cleared link alone. Deleting it afterwards
  // must therefore not end the tween either.
  EXPECT_EQ(DOKill(thing.get()), 0);
  thing.reset();
  Frame(1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillingFromInsideCallbacks) {
  float b = 0;
  int bCompletes = 0, bKills = 0, aKills = 0;
  TweenHandle other = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 5.0f)
                          .OnComplete([&] { ++bCompletes; })
                          .OnKill([&] { ++bKills; })
                          .handle();
  Tween& a = ValueTween(1, 0.5f);
  TweenHandle self = a.handle();
  // Setting the callback again replaces the one from ValueTween, which is why it counts completes
  // itself; if both ran, the total would be 2. The handles are captured by value.
  a.OnComplete([&, self, other] {
    ++completes;
    Tweens::Kill(self);   // its own, already ending: no effect
    Tweens::Kill(other);  // another one
    // Asking to complete a tween that is already completing must not run its callbacks again.
    Tweens::Kill(self, true);
  });
  a.OnKill([&] { ++aKills; });
  Frames(10, 0.1f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(aKills, 1);
  EXPECT_EQ(bKills, 1);
  // The other tween was killed without completing, so it reports the kill only.
  EXPECT_EQ(bCompletes, 0);
  EXPECT_FALSE(other.IsActive());

  // A tween killing itself from OnUpdate stops there.
  completes = kills = updates = 0;
  Tween& t = ValueTween(1, 1);
  TweenHandle h = t.handle();
  // The kill takes effect in the third of five frames: no further update and no completion, but
  // OnKill still runs once.
  t.OnUpdate([&, h] {
    if (++updates == 3) Tweens::Kill(h);
  });
  Frames(5, 0.1f);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, CompletingEverythingFromInsideAnUpdateCallback) {
  ValueTween(1, 1);
  int sweeperUpdates = 0;
  Tweens::To(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] {
    ++sweeperUpdates;
    Tweens::KillAll(true);  // reaches this tween too, while it is in its own callback
  });
  // One short frame finishes both one-second tweens, since KillAll(true) jumps them to their ends.
  // That jump calls the sweeper's OnUpdate again, so the nesting has to stop by itself.
  Frame(0.1f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(updates, 2);         // its step, then the jump to the end
  EXPECT_EQ(sweeperUpdates, 2);  // likewise; the nested KillAll finds nothing left
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Frames(3, 0.1f);
  EXPECT_EQ(updates, 2);
}

TEST_F(TweenTest, TweensStartedInsideACallbackJoinTheNextFrame) {
  float second = 0;
  ValueTween(1, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
    Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  });
  Frame(0.1f);
  EXPECT_EQ(kills, 1);      // the first one has ended
  EXPECT_EQ(second, 0.0f);  // the new one has not moved in the frame that created it
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  Frame(0.25f);
  // The new tween gets the whole 0.25 s of its first frame; nothing is taken off for having been
  // created in the previous one.
  EXPECT_NEAR(second, 0.25f, 1e-6f);
}

TEST_F(TweenTest, HandlesGoStaleWhenTheirSlotIsReused) {
  Tween& first = ValueTween(1, 0.1f);
  TweenHandle old = first.handle();
  Frame(0.1f);
  EXPECT_FALSE(Tweens::IsActive(old));
  EXPECT_EQ(Tweens::Find(old), nullptr);
  Tween& second = ValueTween(2, 1);
  // The same address with a different handle: a handle identifies one particular tween, not just
  // its slot. Old handles can therefore be kept and used after the tween ends.
  EXPECT_EQ(&second, &first);  // recycled storage
  EXPECT_NE(second.handle(), old);
  Tweens::Kill(old, true);  // must not reach the new tween
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(Tweens::Find(second.handle()), &second);
}

TEST_F(TweenTest, ResetEndsEverythingWithoutCallbacks) {
  ValueTween(1, 1);
  ValueTween(1, 1).SetDelay(1);
  Tweens::Reset();
  Frames(30, 0.1f);
  // The counters only go up, so a zero sum means that no callback ran, not even OnKill, for the
  // playing or the delayed tween.
  EXPECT_EQ(completes + kills + updates, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndEndsOnlyItsTween) {
  wktest::LogCapture log;
  // Throws on its first step. The tween beside it must still be updated to its end in the same run
  // of frames.
  Tweens::To(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([] { throw std::runtime_error("boom"); });
  ValueTween(1, 0.5f);
  Frames(10, 0.1f);
  EXPECT_TRUE(log.ContainsError("boom"));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, RelativeAndSingleAxisMoves) {
  Transform* tr = GameObject::Create("a")->transform();
  tr->SetPosition({2, 1, 0});
  DOMove(tr, {1, 0, 0}, 1).SetRelative().SetEase(Ease::Linear);
  Frame(1);
  // Relative adds the given vector to the start: (2, 1, 0) + (1, 0, 0).
  EXPECT_EQ(tr->position(), Vector3(3, 1, 0));

  // DOMoveX leaves Y to others.
  DOMoveX(tr, 5, 1).SetEase(Ease::Linear);
  Frame(0.5f);
  // Changes Y in mid-tween. A tween writing the full position would put the old Y back in the next
  // frame.
  tr->SetPosition({tr->position().x, 9, 0});
  Frame(0.5f);
  EXPECT_EQ(tr->position(), Vector3(5, 9, 0));

  // Local moves under a moved parent.
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetPosition({10, 0, 0});
  Transform* child = GameObject::Create("child", parent)->transform();
  DOLocalMoveY(child, 2, 1);
  Frame(1);
  // The end is in the parent's space, so the child's world X stays at the parent's 10.
  EXPECT_EQ(child->localPosition(), Vector3(0, 2, 0));
  EXPECT_NEAR(child->position().x, 10.0f, 1e-5f);
}

struct RotateCase {
  RotateMode mode;
  float startZ, endZ, halfwayZ;
};

TEST_F(TweenTest, RotationsTurnTheShortWayOrBeyond360) {
  // Shortest from 350 to 0 turns +10, so halfway is 355; from -20 to 90 it turns +110, giving 35.
  // Beyond360 takes the numbers literally: 350 to 0 turns back by 350 and passes 175.
  const RotateCase cases[] = {
      {RotateMode::Shortest, 350, 0, 355},  {RotateMode::Shortest, -20, 90, 35},
      {RotateMode::Shortest, 0, 360, 0},  // no turn at all
      {RotateMode::Beyond360, 0, 360, 180}, {RotateMode::Beyond360, 350, 0, 175},
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startZ << " -> " << c.endZ);
    Transform* tr = GameObject::Create("r")->transform();
    tr->SetLocalEulerAngles({0, 0, c.startZ});
    DOLocalRotate(tr, {0, 0, c.endZ}, 1, c.mode).SetEase(Ease::Linear);
    Frame(0.5f);
    // DeltaAngle compares directions, so an angle reported a full turn away still matches.
    EXPECT_NEAR(Mathf::DeltaAngle(tr->localEulerAngles().z, c.halfwayZ), 0.0f, 1e-3f);
    Frame(0.5f);
    // The final angles are kept as given: an end of 360 has to read back as 360, not as 0.
    EXPECT_EQ(tr->localEulerAngles().z, c.endZ);
  }
  // World rotation reads the world angles.
  Transform* parent = GameObject::Create("p")->transform();
  parent->SetLocalEulerAngles({0, 0, 30});
  Transform* child = GameObject::Create("c", parent)->transform();
  DORotate(child, {0, 0, 90}, 1).SetEase(Ease::Linear);
  Frame(0.5f);
  // The child starts at 30 in the world, inherited from its parent, so halfway to 90 is 60.
  EXPECT_NEAR(Mathf::DeltaAngle(child->eulerAngles().z, 60), 0.0f, 1e-3f);
  Frame(0.5f);
  EXPECT_NEAR(Mathf::DeltaAngle(child->eulerAngles().z, 90), 0.0f, 1e-3f);
}

TEST_F(TweenTest, ValueTweensOfEveryKind) {
  Color color = Color::white();
  Vector2 v2{};
  Vector3 v3{1, 1, 1};
  float f = -1;
  Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color::red() * 0.5f, 1).SetEase(Ease::Linear);
  Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(4, -4), 1).SetEase(Ease::Linear);
  Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(3, 3, 3), 1).SetEase(Ease::Linear);
  // This form takes its start as an argument, so the -1 in f plays no part: halfway from 10 to 20
  // is 15.
  Tweens::To(10.0f, 20.0f, 1.0f, [&](float v) { f = v; }).SetEase(Ease::Linear);
  Frame(0.5f);
  // The target is (0.5, 0, 0, 0.5), as the factor scales alpha too. Halfway from white, red and
  // alpha are 0.75 and green is 0.5.
  EXPECT_NEAR(color.r, 0.75f, 1e-6f);
  EXPECT_NEAR(color.g, 0.5f, 1e-6f);
  EXPECT_NEAR(color.a, 0.75f, 1e-6f);
  EXPECT_EQ(v2, Vector2(2, -2));
  EXPECT_EQ(v3, Vector3(2, 2, 2));
  EXPECT_EQ(f, 15.0f);
  Frame(0.5f);
  EXPECT_EQ(color, Color(0.5f, 0, 0, 0.5f));
  EXPECT_EQ(f, 20.0f);
}

TEST_F(TweenTest, CurveEaseIsCopied) {
  Tween* t;
  {
    // The curve peaks at 0.5 and falls back to 0, so the tween is at its full 10 halfway and at 5
    // after three quarters.
    AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    t = &ValueTween(10, 1).SetEase(curve);
  }  // the caller's curve is gone
  Frame(0.5f);
  EXPECT_FLOAT_EQ(value, 10.0f);
  Frame(0.25f);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  // Changing the ease while playing keeps the elapsed time: 0.875 s played linearly gives 8.75.
  t->SetEase(Ease::Linear);
  Frame(0.125f);
  EXPECT_NEAR(value, 8.75f, 1e-4f);
}

TEST_F(TweenTest, InstantTweensAndTimeQueries) {
  Tween& instant = ValueTween(4, 0);
  // A zero duration needs no time to pass, so even an empty frame completes it, without dividing
  // by the duration.
  Frame(0.0f);
  EXPECT_EQ(value, 4.0f);
  EXPECT_EQ(completes, 1);
  (void)instant;

  Tween& t = ValueTween(1, 0.5f).SetLoops(3).SetDelay(0.2f);
  // The whole duration is 3 * 0.5 s and leaves out the 0.2 s delay; passing false asks for a
  // single play.
  EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
  EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
  Frame(0.2f);
  EXPECT_EQ(t.Elapsed(), 0.0f);
  Frame(0.7f);
  // 0.7 s after the delay is one full play of 0.5 s plus 0.2 s of the second.
  EXPECT_NEAR(t.Elapsed(), 0.7f, 1e-6f);
  EXPECT_NEAR(t.Elapsed(false), 0.2f, 1e-6f);
  EXPECT_EQ(t.CompletedLoops(), 1);
}

TEST_F(TweenTest, PunchScaleSwingsAndReturnsToItsStart) {
  Transform* tr = GameObject::Create("p")->transform();
  DOPunchScale(tr, {0.5f, 0.5f, 0}, 1, 4);
  Frame(0.125f);  // the top of the first swing: sin(pi/2) * (1 - 1/8)
  EXPECT_NEAR(tr->localScale().x, 1.0f + 0.5f * 0.875f, 1e-5f);
  EXPECT_EQ(tr->localScale().z, 1.0f);
  Frame(0.875f);
  // Exact, so repeated punches cannot slowly change the object's size.
  EXPECT_EQ(tr->localScale(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, NullTransformGivesAnEndedTween) {
  wktest::LogCapture log;
  int calls = 0;
  // Even on error a usable Tween comes back, so the chained calls work; setting a callback or a
  // delay must not bring it to life.
  Tween& t = DOMove(nullptr, {1, 1, 0}, 1).OnComplete([&] { ++calls; }).SetDelay(1);
  EXPECT_FALSE(t.IsActive());
  Frames(30, 0.1f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.ContainsError("DOMove: null transform"));
}

}  // namespace
}  // namespace platform
