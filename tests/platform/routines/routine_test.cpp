/*
 * Covers routines, the coroutines that a behaviour starts and that the scheduler resumes once a
 * frame: when waits end, how routines start, nest, stop and fail, and what they cost in memory.
 * Most tests start a routine on a Probe, step frames by hand and compare a log whose entries often
 * carry the frame number, so both order and timing are checked. Flags set by destructors show when
 * a coroutine frame is really destroyed. The last section repeats key cases in the full
 * application loop, where a routine resumes after Update.
 */
#include "platform/routines/routine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/player_loop.h"
#include "platform/core/time.h"
#include "platform/routines/routine_test_support.h"

namespace platform::routines_test {
namespace {

using Log = std::vector<std::string>;

// Sets *flag when the frame holding it is destroyed.
struct DestroyedFlag {
  // Written from the destructor, so the flag must outlive the routine; the tests keep it in a
  // local variable declared before the routine starts.
  bool* flag;
  ~DestroyedFlag() { *flag = true; }
};

// ---- When each wait ends -----------------------------------------------------------------------

enum class Wait { NextFrame, Frames, Seconds, RealSeconds, UntilFrame, WhileBeforeFrame };

// One row of the wait table: what to wait for, how the clock runs meanwhile, and the frame in
// which the wait must end.
struct WaitCase {
  const char* name;
  Wait wait;
  double value;  // seconds, frame count, or the frame the predicate looks for
  double step;   // unscaled step of every frame
  float timeScale;
  int64_t startFrame;  // 0: started before the first frame; k: started in the Update of frame k
  int64_t expected;    // frame of the routine phase that resumes it; -1: not within 40 frames
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// Performs a single wait and then records the frame. The result is written only after the wait, so
// it keeps the caller's -1 for as long as the routine is suspended. For frame waits the value is
// cut to an int; for the two predicates it is compared with the frame counter.
Routine AwaitOnce(Wait wait, double value, int64_t* resumedAt) {
  switch (wait) {
    case Wait::NextFrame:
      co_await NextFrame{};
      break;
    case Wait::Frames:
      co_await Frames{static_cast<int>(value)};
      break;
    case Wait::Seconds:
      co_await Seconds{value};
      break;
    case Wait::RealSeconds:
      co_await RealSeconds{value};
      break;
    case Wait::UntilFrame:
      co_await Until{[value] { return Time::frameCount >= value; }};
      break;
    case Wait::WhileBeforeFrame:
      co_await While{[value] { return Time::frameCount < value; }};
      break;
  }
  *resumedAt = Time::frameCount;
}

// RoutineTest is already a test fixture, so the parameter support is mixed in through
// WithParamInterface instead of TestWithParam, which would bring in a second fixture base.
class WaitTableTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTableTest, ResumesInTheExpectedFrame) {
  const WaitCase& c = GetParam();
  Time::timeScale = c.timeScale;
  Probe probe;
  int64_t resumedAt = -1;
  // Runs either right here, before the first frame, or as the callback that StepFrame calls in the
  // Update of the chosen frame.
  auto start = [&] { probe.StartRoutine(AwaitOnce(c.wait, c.value, &resumedAt)); };
  if (c.startFrame == 0) start();
  // Stops as soon as the wait has ended; a row that expects -1 uses up the 40 frames.
  for (int64_t frame = 1; frame <= 40 && resumedAt < 0; ++frame)
    StepFrame(c.step, frame == c.startFrame ? std::function<void()>(start) : nullptr);
  EXPECT_EQ(resumedAt, c.expected);
  // A wait that never ends leaves its routine registered, while a finished one must be gone from
  // the count.
  EXPECT_EQ(probe.RoutineCount(), c.expected < 0 ? 1 : 0);
}

// Ten steps of 0.1 add up to 0.9999999999999999, so a one-second wait ends in frame 11.
TEST(FirstFrameReachingTest, FollowsTheDoubleAccumulation) {
  // A quarter is exact in binary, so four steps reach 1 precisely, and three steps of a third
  // happen to round up to exactly 1.
  EXPECT_EQ(FirstFrameReaching(0.25, 1), 4);
  EXPECT_EQ(FirstFrameReaching(0.1, 1), 11);
  EXPECT_EQ(FirstFrameReaching(1.0 / 3, 1), 3);
}

const double kThird = 1.0 / 3;

// Scaled waits advance by step times time scale: at half speed 0.25 becomes 0.125, so one second
// takes 8 frames. Real-time waits ignore the scale and end in frame 4 whether the game is paused
// or runs at double speed. Zero and negative values still cost one frame, and so does a predicate
// that is already satisfied, because a wait never ends in the phase or call that began it.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTableTest,
    ::testing::Values(
        WaitCase{"Seconds1_Step025", Wait::Seconds, 1, 0.25, 1, 0, FirstFrameReaching(0.25, 1)},
        WaitCase{"Seconds1_Step01", Wait::Seconds, 1, 0.1, 1, 0, FirstFrameReaching(0.1, 1)},
        WaitCase{"Seconds1_StepThird", Wait::Seconds, 1, kThird, 1, 0, FirstFrameReaching(kThird, 1)},
        WaitCase{"Seconds1_HalfSpeed", Wait::Seconds, 1, 0.25, 0.5f, 0, FirstFrameReaching(0.25, 1, 0.5f)},
        WaitCase{"Seconds0_WaitsOneFrame", Wait::Seconds, 0, 0.1, 1, 0, 1},
        WaitCase{"SecondsNegative_WaitsOneFrame", Wait::Seconds, -5, 0.1, 1, 0, 1},
        WaitCase{"Seconds_Paused_NeverEnds", Wait::Seconds, 1, 0.25, 0, 0, -1},
        WaitCase{"Seconds0_Paused_WaitsOneFrame", Wait::Seconds, 0, 0.25, 0, 0, 1},
        WaitCase{"RealSeconds1_Paused_Step025", Wait::RealSeconds, 1, 0.25, 0, 0, 4},
        WaitCase{"RealSeconds1_Paused_Step01", Wait::RealSeconds, 1, 0.1, 0, 0, FirstFrameReaching(0.1, 1)},
        WaitCase{"RealSeconds1_DoubleSpeed", Wait::RealSeconds, 1, 0.25, 2, 0, 4},
        WaitCase{"NextFrame", Wait::NextFrame, 0, 0.1, 1, 0, 1},
        WaitCase{"Frames0_IsNextFrame", Wait::Frames, 0, 0.1, 1, 0, 1},
        WaitCase{"FramesNegative_IsNextFrame", Wait::Frames, -3, 0.1, 1, 0, 1},
        WaitCase{"Frames1", Wait::Frames, 1, 0.1, 1, 0, 1}, WaitCase{"Frames5", Wait::Frames, 5, 0.1, 1, 0, 5},
        WaitCase{"Frames5_Paused", Wait::Frames, 5, 0.1, 0, 0, 5},
        WaitCase{"Until_Frame6", Wait::UntilFrame, 6, 0.1, 1, 0, 6},
        WaitCase{"Until_AlreadyTrue_NextFrame", Wait::UntilFrame, 0, 0.1, 1, 0, 1},
        WaitCase{"While_BeforeFrame6", Wait::WhileBeforeFrame, 6, 0.1, 1, 0, 6},
        WaitCase{"While_AlreadyFalse_NextFrame", Wait::WhileBeforeFrame, 0, 0.1, 1, 0, 1},
        // Begun in the Update of frame 3: never ends in frame 3 itself.
        WaitCase{"InUpdate_NextFrame", Wait::NextFrame, 0, 0.1, 1, 3, 4},
        WaitCase{"InUpdate_Frames2", Wait::Frames, 2, 0.1, 1, 3, 5},
        WaitCase{"InUpdate_Seconds0", Wait::Seconds, 0, 0.1, 1, 3, 4},
        // Started at t = 0.75 (after frame 3's clocks): ends at t >= 1.25.
        WaitCase{"InUpdate_SecondsHalf", Wait::Seconds, 0.5, 0.25, 1, 3, 5},
        WaitCase{"InUpdate_UntilAlreadyTrue", Wait::UntilFrame, 0, 0.1, 1, 3, 4}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// ---- Starting ----------------------------------------------------------------------------------

Routine Steps(Log* log) {
  log->push_back("before");
  co_await NextFrame{};
  log->push_back("after");
}

Routine NoWait(Log* log) {
  log->push_back("ran");
  // Having no wait, the function needs this statement to be a coroutine at all.
  co_return;
}

using RoutineStartTest = RoutineTest;

TEST_F(RoutineStartTest, RunsUpToTheFirstWaitInsideStartRoutine) {
  Probe probe;
  Log log;
  // The routine runs inside this call up to its first wait, so the first entry is logged before
  // any frame is stepped.
  RoutineHandle h = probe.StartRoutine(Steps(&log));
  EXPECT_EQ(log, (Log{"before"}));
  EXPECT_TRUE(h);
  EXPECT_TRUE(RoutineScheduler::IsRunning(h));
  EXPECT_EQ(probe.RoutineCount(), 1);
  StepFrame(0.1);
  EXPECT_EQ(log, (Log{"before", "after"}));
  EXPECT_FALSE(RoutineScheduler::IsRunning(h));
  EXPECT_EQ(probe.RoutineCount(), 0);
}

TEST_F(RoutineStartTest, RoutineWithoutWaitsHasEndedWhenStartReturns) {
  Probe probe;
  Log log;
  // Frames are counted relative to this value, so frames alive elsewhere do not disturb the test.
  const uint64_t liveFrames = RoutineScheduler::Stats().frames.live;
  RoutineHandle h = probe.StartRoutine(NoWait(&log));
  EXPECT_EQ(log, (Log{"ran"}));
  // The routine ended inside StartRoutine, so there is nothing left to refer to and the handle is
  // empty.
  EXPECT_FALSE(h);
  EXPECT_EQ(probe.RoutineCount(), 0);
  EXPECT_EQ(RoutineScheduler::Count(), 0);
  EXPECT_EQ(RoutineScheduler::Stats().frames.live, liveFrames);
  probe.StopRoutine(h);  // harmless
  StepFrame(0.1);
  EXPECT_EQ(log, (Log{"ran"}));
}

TEST_F(RoutineStartTest, UnstartedRoutineIsDestroyedUnrun) {
  Log log;
  const uint64_t liveFrames = RoutineScheduler::Stats().frames.live;
  {
    // Calling the function allocates the coroutine frame but runs none of its body. Leaving this
    // block without handing the routine to StartRoutine destroys that frame.
    Routine r = NoWait(&log);
    EXPECT_TRUE(r.valid());
    EXPECT_EQ(RoutineScheduler::Stats().frames.live, liveFrames + 1);
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(RoutineScheduler::Stats().frames.live, liveFrames);
}

// The name is taken by value, so the coroutine frame owns a copy; a reference would dangle after
// the first wait, when the caller's temporary string is gone.
Routine Recorder(Log* log, std::string name, int times) {
  for (int i = 0; i < times; ++i) {
    co_await NextFrame{};
    log->push_back(name + std::to_string(Time::frameCount));
  }
}

Routine StartsAnother(Probe* probe, Log* log) {
  co_await NextFrame{};
  log->push_back("starter" + std::to_string(Time::frameCount));
  // Starts a routine while the scheduler is in the middle of resuming others, so the tables may
  // grow during the walk.
  probe->StartRoutine(Recorder(log, "late", 2));
  log->push_back("started");
}

TEST_F(RoutineStartTest, RoutineStartedDuringThePhaseJoinsItNextFrame) {
  Probe probe;
  Log log;
  probe.StartRoutine(StartsAnother(&probe, &log));
  probe.StartRoutine(Recorder(&log, "b", 3));
  StepFrames(3, 0.1);
  // The late routine begins its first wait in frame 1 and therefore resumes in frame 2. It comes
  // after b in each frame, because it was started later.
  EXPECT_EQ(log, (Log{"starter1", "started", "b1", "b2", "late2", "b3", "late3"}));
}

TEST_F(RoutineStartTest, ResumesInStartOrderAfterSlotsAreReused) {
  Probe probe;
  Log log;
  RoutineHandle a = probe.StartRoutine(Recorder(&log, "a", 5));
  probe.StartRoutine(Recorder(&log, "b", 5));
  probe.StartRoutine(Recorder(&log, "c", 5));
  probe.StopRoutine(a);
  probe.StartRoutine(Recorder(&log, "d", 5));  // may take a's place in the tables
  StepFrame(0.1);
  // Even if d takes over the slot that a gave up, it runs last: the order follows the time of
  // starting, not the position in the table.
  EXPECT_EQ(log, (Log{"b1", "c1", "d1"}));
}

TEST_F(RoutineStartTest, InactiveObjectStartsNothing) {
  GameObject* go = GameObject::Create("Sleeper");
  auto* probe = go->AddComponent<Probe>();
  go->SetActive(false);
  Log log;
  // The body does not run, not even up to its first wait; the caller gets an empty handle and one
  // error that names the object.
  RoutineHandle h = probe->StartRoutine(Steps(&log));
  EXPECT_FALSE(h);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(probe->RoutineCount(), 0);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("Sleeper"), std::string::npos);
  Object::Destroy(go);
  // Destroy only marks the object; the flush removes it now, so it does not linger into the next
  // test.
  PlayerLoop::FlushDestroyed();
}

// ---- Awaiting another routine ------------------------------------------------------------------

Routine Inner(Log* log, int frames) {
  log->push_back("inner start");
  // With zero frames the loop is skipped and the routine ends without ever suspending.
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  log->push_back("inner end " + std::to_string(Time::frameCount));
}

Routine Outer(Log* log, int innerFrames) {
  log->push_back("outer start");
  // Awaiting a routine runs it as part of this one; the next line is reached in the same phase in
  // which the inner routine ends.
  co_await Inner(log, innerFrames);
  log->push_back("outer on " + std::to_string(Time::frameCount));
  co_await NextFrame{};
  log->push_back("outer end " + std::to_string(Time::frameCount));
}

using NestedRoutineTest = RoutineTest;

TEST_F(NestedRoutineTest, InnerEndingWithoutWaitContinuesAtOnce) {
  Probe probe;
  Log log;
  probe.StartRoutine(Outer(&log, 0));
  // No frame has been stepped yet, so the frame number is 0 and the whole inner routine has run
  // inside StartRoutine.
  EXPECT_EQ(log, (Log{"outer start", "inner start", "inner end 0", "outer on 0"}));
  StepFrame(0.1);
  EXPECT_EQ(log.back(), "outer end 1");
  EXPECT_EQ(probe.RoutineCount(), 0);
}

TEST_F(NestedRoutineTest, OuterContinuesInThePhaseInWhichTheInnerEnds) {
  Probe probe;
  Log log;
  probe.StartRoutine(Outer(&log, 2));
  EXPECT_EQ(log, (Log{"outer start", "inner start"}));
  EXPECT_EQ(probe.RoutineCount(), 1);  // the chain is one routine
  StepFrames(2, 0.1);
  EXPECT_EQ(log, (Log{"outer start", "inner start", "inner end 2", "outer on 2"}));
  StepFrame(0.1);
  EXPECT_EQ(log.back(), "outer end 3");
}

// Builds a chain of depth + 1 coroutine frames in which only the innermost waits for the
// scheduler; the others wait for the level below.
Routine Deep(Log* log, int depth) {
  if (depth == 0) {
    co_await Frames{2};
    log->push_back("bottom " + std::to_string(Time::frameCount));
    co_return;
  }
  co_await Deep(log, depth - 1);
  log->push_back("level " + std::to_string(depth));
}

TEST_F(NestedRoutineTest, DeepChainUnwindsInOnePhase) {
  Probe probe;
  Log log;
  probe.StartRoutine(Deep(&log, 3));
  StepFrame(0.1);
  EXPECT_TRUE(log.empty());
  StepFrame(0.1);
  // The end of the bottom routine resumes level 1, its end resumes level 2, and so on, all within
  // frame 2. If each level cost a frame, level 3 would not appear before frame 5.
  EXPECT_EQ(log, (Log{"bottom 2", "level 1", "level 2", "level 3"}));
  EXPECT_EQ(probe.RoutineCount(), 0);
}

// A bare pointer is enough for the message here, since the callers pass string literals, which
// outlive the coroutine frame.
Routine ThrowsAfterFrame(const char* what) {
  co_await NextFrame{};
  throw std::runtime_error(what);
}

Routine CatchesInner(Log* log) {
  try {
    co_await ThrowsAfterFrame("inner failed");
  } catch (const std::runtime_error& e) {
    log->push_back(std::string("caught ") + e.what());
  }
  co_await NextFrame{};
  log->push_back("went on " + std::to_string(Time::frameCount));
}

TEST_F(NestedRoutineTest, InnerExceptionIsRethrownAtTheAwait) {
  Probe probe;
  Log log;
  probe.StartRoutine(CatchesInner(&log));
  StepFrames(2, 0.1);
  // The exception travels from the inner routine to the await in frame 1, where it is caught; the
  // routine then goes on to an ordinary wait and ends in frame 2.
  EXPECT_EQ(log, (Log{"caught inner failed", "went on 2"}));
  // A handled exception is not reported; logging is left for those that escape the outermost
  // routine.
  EXPECT_TRUE(errors().empty());
}

// ---- Stopping ----------------------------------------------------------------------------------

Routine Guarded(bool* destroyed, Log* log, std::string name) {
  // The guard lives in the coroutine frame, so the flag is set when the routine finishes and also
  // when it is stopped in the middle of its wait.
  DestroyedFlag guard{destroyed};
  co_await Seconds{1};
  log->push_back(name + " after wait");
}

// Two guards, one per coroutine frame, so a test can see that stopping the outer routine also
// destroys the one it awaits.
Routine GuardedOuter(bool* outerDestroyed, bool* innerDestroyed, Log* log) {
  DestroyedFlag guard{outerDestroyed};
  co_await Guarded(innerDestroyed, log, "inner");
  log->push_back("outer after inner");
}

using StopRoutineTest = RoutineTest;

TEST_F(StopRoutineTest, StopDestroysTheFrameWithoutResuming) {
  Probe probe;
  Log log;
  bool destroyed = false;
  RoutineHandle h = probe.StartRoutine(Guarded(&destroyed, &log, "a"));
  StepFrame(0.5);
  // Half of the one-second wait has passed. The frame is destroyed within this call, not at the
  // next phase.
  probe.StopRoutine(h);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(h);  // the handle is cleared
  EXPECT_EQ(probe.RoutineCount(), 0);
  // Two more seconds would be more than enough for the wait to end if the routine were still
  // registered.
  StepFrames(4, 0.5);
  EXPECT_TRUE(log.empty());
}

TEST_F(StopRoutineTest, StopDestroysTheWholeNestedChain) {
  Probe probe;
  Log log;
  bool outer = false, inner = false;
  const uint64_t liveFrames = RoutineScheduler::Stats().frames.live;
  RoutineHandle h = probe.StartRoutine(GuardedOuter(&outer, &inner, &log));
  // Both coroutine frames exist already, because the outer routine ran into the inner one inside
  // StartRoutine.
  EXPECT_EQ(RoutineScheduler::Stats().frames.live, liveFrames + 2);
  probe.StopRoutine(h);
  EXPECT_TRUE(outer);
  EXPECT_TRUE(inner);
  EXPECT_EQ(RoutineScheduler::Stats().frames.live, liveFrames);
  StepFrames(4, 0.5);
  EXPECT_TRUE(log.empty());
}

TEST_F(StopRoutineTest, StopAllStopsOnlyThatBehavioursRoutines) {
  Probe a, b;
  Log log;
  bool d1 = false, d2 = false, d3 = false;
  a.StartRoutine(Guarded(&d1, &log, "a1"));
  a.StartRoutine(Guarded(&d2, &log, "a2"));
  b.StartRoutine(Guarded(&d3, &log, "b1"));
  a.StopAllRoutines();
  EXPECT_TRUE(d1 && d2);
  EXPECT_FALSE(d3);
  EXPECT_EQ(a.RoutineCount(), 0);
  EXPECT_EQ(b.RoutineCount(), 1);
  // Two steps of 0.5 s complete the one-second wait of the routine that belongs to the other
  // behaviour.
  StepFrames(2, 0.5);
  EXPECT_EQ(log, (Log{"b1 after wait"}));
}

TEST_F(StopRoutineTest, StaleHandleDoesNotStopTheRoutineThatReusedItsSlot) {
  Probe probe;
  Log log;
  RoutineHandle first = probe.StartRoutine(Recorder(&log, "first", 1));
  StepFrame(0.1);  // first ends
  ASSERT_FALSE(RoutineScheduler::IsRunning(first));
  RoutineHandle second = probe.StartRoutine(Recorder(&log, "second", 1));
  // The test is meaningless unless the slot is shared: only then must the stale handle be told
  // from the new one by more than its slot number.
  ASSERT_EQ(second.slot, first.slot);  // the slot was recycled
  probe.StopRoutine(first);
  EXPECT_TRUE(RoutineScheduler::IsRunning(second));
  StepFrame(0.1);
  EXPECT_EQ(log, (Log{"first1", "second2"}));
}

TEST_F(StopRoutineTest, AnotherBehavioursHandleDoesNothing) {
  Probe a, b;
  Log log;
  RoutineHandle h = a.StartRoutine(Recorder(&log, "a", 1));
  // StopRoutine may clear the handle it is given, so a copy is passed and h stays usable for the
  // check below.
  RoutineHandle copy = h;
  b.StopRoutine(copy);
  EXPECT_TRUE(RoutineScheduler::IsRunning(h));
  StepFrame(0.1);
  EXPECT_EQ(log, (Log{"a1"}));
}

Routine StopsAllOfItsOwner(Probe* owner, Log* log, bool* destroyed) {
  DestroyedFlag guard{destroyed};
  co_await NextFrame{};
  // The routine is on the stack here, so its frame cannot be destroyed yet. It is taken off the
  // count at once, runs on to its next wait and is destroyed there.
  owner->StopAllRoutines();
  log->push_back("count " + std::to_string(owner->RoutineCount()));
  co_await NextFrame{};
  log->push_back("never");
}

TEST_F(StopRoutineTest, StoppingItselfRunsOnToItsNextWaitOnly) {
  Probe probe;
  Log log;
  bool destroyed = false, otherDestroyed = false;
  probe.StartRoutine(StopsAllOfItsOwner(&probe, &log, &destroyed));
  // Suspended and waiting when the first routine stops everything, so this one can be destroyed
  // directly.
  probe.StartRoutine(Guarded(&otherDestroyed, &log, "other"));
  StepFrame(0.1);
  EXPECT_EQ(log, (Log{"count 0"}));
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(otherDestroyed);
  StepFrames(20, 0.1);
  EXPECT_EQ(log, (Log{"count 0"}));
}

Routine StopsItselfBeforeWaiting(Probe* owner, Log* log) {
  // Called before the first wait, while StartRoutine is still running the body and has not yet
  // returned a handle.
  owner->StopAllRoutines();
  log->push_back("still running");
  co_await NextFrame{};
  log->push_back("never");
}

TEST_F(StopRoutineTest, StoppingItselfInsideStartRoutine) {
  Probe probe;
  Log log;
  RoutineHandle h = probe.StartRoutine(StopsItselfBeforeWaiting(&probe, &log));
  // The routine reached its first wait already stopped, so the caller gets an empty handle instead
  // of one to a dead routine.
  EXPECT_FALSE(h);
  EXPECT_EQ(probe.RoutineCount(), 0);
  StepFrame(0.1);
  EXPECT_EQ(log, (Log{"still running"}));
}

// Takes the victim through a pointer, so the handle may be filled in after this routine has
// started, as long as that happens before the next frame.
Routine StopsOther(Probe* owner, RoutineHandle* victim, Log* log) {
  co_await NextFrame{};
  owner->StopRoutine(*victim);
  log->push_back("stopped");
}

TEST_F(StopRoutineTest, StoppingALaterRoutineInTheSamePhase) {
  Probe probe;
  Log log;
  RoutineHandle victim;
  probe.StartRoutine(StopsOther(&probe, &victim, &log));
  victim = probe.StartRoutine(Recorder(&log, "victim", 3));
  StepFrames(3, 0.1);
  // The victim was due in the same phase, right after the routine that stopped it, and must be
  // skipped without logging anything.
  EXPECT_EQ(log, (Log{"stopped"}));
}

TEST_F(StopRoutineTest, StoppingAnEarlierRoutineInTheSamePhase) {
  Probe probe;
  Log log;
  RoutineHandle victim = probe.StartRoutine(Recorder(&log, "victim", 3));
  probe.StartRoutine(StopsOther(&probe, &victim, &log));
  StepFrames(3, 0.1);
  // Here the victim comes first in the phase, so it logs once in frame 1 and is stopped before
  // frame 2.
  EXPECT_EQ(log, (Log{"victim1", "stopped"}));
}

// The starter is on the stack (running) when the routine it started stops it.
Routine StopsItsStarter(Probe* owner, RoutineHandle* starter, Log* log) {
  // Runs nested inside the starter's own call to StartRoutine, so the starter is stopped but has
  // to keep its frame until control returns to it.
  owner->StopRoutine(*starter);
  log->push_back("stopped starter");
  co_await NextFrame{};
  log->push_back("stopper " + std::to_string(Time::frameCount));
}

Routine StartsItsStopper(Probe* owner, RoutineHandle* self, Log* log, bool* destroyed) {
  DestroyedFlag guard{destroyed};
  co_await NextFrame{};
  // When this returns, the routine has already been stopped; it still logs the next line and is
  // then destroyed at the wait.
  owner->StartRoutine(StopsItsStarter(owner, self, log));
  log->push_back("starter goes on");
  co_await NextFrame{};
  log->push_back("never");
}

TEST_F(StopRoutineTest, StoppingTheRoutineThatIsStartingYou) {
  Probe probe;
  Log log;
  bool destroyed = false;
  // The address is passed before the handle has its value. That works because it is read only in
  // frame 1, after this assignment is complete.
  RoutineHandle starter = probe.StartRoutine(StartsItsStopper(&probe, &starter, &log, &destroyed));
  StepFrame(0.1);
  EXPECT_EQ(log, (Log{"stopped starter", "starter goes on"}));
  EXPECT_TRUE(destroyed);  // destroyed as soon as it reached its next wait
  // Only the stopper is left, waiting for frame 2.
  EXPECT_EQ(probe.RoutineCount(), 1);
  StepFrames(3, 0.1);
  EXPECT_EQ(log, (Log{"stopped starter", "starter goes on", "stopper 2"}));
}

Routine StopsItselfInPredicate(Probe* owner, Log* log) {
  co_await Until{[owner] {
    // Stops the routine from inside the scheduler's own check of its wait. Returning true
    // afterwards must not resume it.
    owner->StopAllRoutines();
    return true;
  }};
  log->push_back("never");
}

TEST_F(StopRoutineTest, PredicateThatStopsItsRoutine) {
  Probe probe;
  Log log;
  probe.StartRoutine(StopsItselfInPredicate(&probe, &log));
  StepFrames(2, 0.1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(probe.RoutineCount(), 0);
}

TEST_F(StopRoutineTest, ResetDestroysEveryFrame) {
  Probe a, b;
  Log log;
  bool d1 = false, d2 = false, d3 = false;
  a.StartRoutine(Guarded(&d1, &log, "a"));
  // Counts as one routine but holds two coroutine frames, so Reset has to destroy nested frames as
  // well.
  b.StartRoutine(GuardedOuter(&d2, &d3, &log));
  RoutineScheduler::Reset();
  EXPECT_TRUE(d1 && d2 && d3);
  EXPECT_EQ(a.RoutineCount(), 0);
  EXPECT_EQ(b.RoutineCount(), 0);
  EXPECT_EQ(RoutineScheduler::Count(), 0);
  StepFrames(4, 0.5);
  EXPECT_TRUE(log.empty());
}

// ---- Owned by the object -----------------------------------------------------------------------

class RoutineObjectTest : public RoutineTest {
 protected:
  void TearDown() override {
    // A test that destroys the object itself sets the pointer to null, which keeps it from being
    // destroyed a second time here.
    if (go) Object::Destroy(go);
    // Runs before the base class tears down, so the owner and its routines are gone by then.
    PlayerLoop::FlushDestroyed();
    RoutineTest::TearDown();
  }
  // Declared ahead of probe, whose initialiser uses it; members are initialised in the order of
  // declaration.
  GameObject* go = GameObject::Create("Owner");
  Probe* probe = go->AddComponent<Probe>();
};

TEST_F(RoutineObjectTest, DeactivationStopsRoutines) {
  Log log;
  bool destroyed = false;
  probe->StartRoutine(Guarded(&destroyed, &log, "a"));
  go->SetActive(false);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(probe->RoutineCount(), 0);
  // Activating the object again does not bring the stopped routine back, although enough time
  // passes below for its wait to end.
  go->SetActive(true);
  StepFrames(4, 0.5);
  EXPECT_TRUE(log.empty());
}

TEST_F(RoutineObjectTest, DisablingTheBehaviourDoesNot) {
  Log log;
  bool destroyed = false;
  probe->StartRoutine(Guarded(&destroyed, &log, "a"));
  // Differs from deactivating the object: a disabled behaviour no longer gets updates, but its
  // routines keep their waits and finish.
  probe->SetEnabled(false);
  StepFrames(2, 0.5);
  EXPECT_EQ(log, (Log{"a after wait"}));
}

TEST_F(RoutineObjectTest, DestroyStopsRoutinesAtTheFlush) {
  Log log;
  bool destroyed = false;
  probe->StartRoutine(Guarded(&destroyed, &log, "a"));
  Object::Destroy(go);
  go = nullptr;
  // Destroy alone leaves the routine alive; its frame goes when the flush removes the object.
  EXPECT_FALSE(destroyed);
  PlayerLoop::FlushDestroyed();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(RoutineScheduler::Count(), 0);
  StepFrames(4, 0.5);
  EXPECT_TRUE(log.empty());
}

// ---- Errors ------------------------------------------------------------------------------------

Routine ThrowsAtOnce() {
  throw std::runtime_error("broken before waiting");
  // Never reached, but it makes the function a coroutine. Without it the exception would leave the
  // plain call before StartRoutine was even entered.
  co_return;
}

Routine CatchesPredicate(Log* log) {
  try {
    // The return type has to be spelled out, since a body that only throws would be deduced as
    // void and not serve as a predicate.
    co_await Until{[]() -> bool { throw std::logic_error("bad predicate"); }};
  } catch (const std::logic_error& e) {
    log->push_back(std::string("caught ") + e.what() + " " + std::to_string(Time::frameCount));
  }
}

Routine ThrowsNonStd() {
  co_await NextFrame{};
  // An int is not derived from std::exception, so the scheduler needs a catch-all handler and has
  // no message text to log.
  throw 42;
}

using RoutineErrorTest = RoutineObjectTest;

TEST_F(RoutineErrorTest, EscapedExceptionIsLoggedAndEndsOnlyThatRoutine) {
  Log log;
  probe->StartRoutine(ThrowsAfterFrame("boom"));
  probe->StartRoutine(Recorder(&log, "other", 2));
  // The throwing routine comes first in the phase, so the other one is reached in frame 1 only if
  // the exception is contained.
  StepFrames(2, 0.1);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("boom"), std::string::npos);
  EXPECT_NE(errors()[0].find("Owner"), std::string::npos);
  EXPECT_EQ(log, (Log{"other1", "other2"}));
  EXPECT_EQ(probe->RoutineCount(), 0);
}

TEST_F(RoutineErrorTest, ExceptionBeforeTheFirstWaitStaysInsideStartRoutine) {
  RoutineHandle h;
  // The routine throws on the caller's stack, inside StartRoutine, yet the exception must turn
  // into a logged error and an empty handle.
  EXPECT_NO_THROW(h = probe->StartRoutine(ThrowsAtOnce()));
  EXPECT_FALSE(h);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("broken before waiting"), std::string::npos);
  EXPECT_EQ(probe->RoutineCount(), 0);
}

TEST_F(RoutineErrorTest, ThrowingPredicateThrowsFromTheAwait) {
  Log log;
  probe->StartRoutine(CatchesPredicate(&log));
  StepFrame(0.1);
  // The predicate is first called in the routine phase of frame 1, not when the wait begins, hence
  // the 1 in the entry.
  EXPECT_EQ(log, (Log{"caught bad predicate 1"}));
  EXPECT_TRUE(errors().empty());
}

TEST_F(RoutineErrorTest, NonStandardExceptionIsLoggedToo) {
  probe->StartRoutine(ThrowsNonStd());
  StepFrame(0.1);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(probe->RoutineCount(), 0);
}

TEST_F(RoutineErrorTest, NaNSecondsIsAnErrorAndWaitsOneFrame) {
  int64_t resumedAt = -1;
  probe->StartRoutine(AwaitOnce(Wait::Seconds, std::nan(""), &resumedAt));
  // The error is logged when the wait begins, before any frame is stepped. No time comparison with
  // NaN would ever be true, so the wait is treated as a single frame instead of hanging.
  EXPECT_EQ(errors().size(), 1u);
  StepFrame(0.1);
  EXPECT_EQ(resumedAt, 1);
}

// ---- Memory ------------------------------------------------------------------------------------

Routine DelayedCall(double seconds, int* calls) {
  co_await Seconds{seconds};
  ++*calls;
}

// Chains four kinds of wait with lengths that vary with i. For i = 7 the predicate holds on its
// 4th call, then come 2 frames, a nested wait of 0.1 s and 0.01 s of real time.
Routine Mixed(int i, int* calls) {
  int counter = 0;
  // The counter is captured by reference, which holds because it lives in the coroutine frame and
  // that frame stays in place during the wait.
  co_await Until{[&counter, i] { return ++counter > i % 4; }};
  co_await Frames{1 + i % 3};
  co_await DelayedCall(0.05 * (i % 5), calls);
  co_await RealSeconds{0.01};
}

// One wave of the kind of traffic a battle makes: starts, nested waits, predicates, stops.
void Wave(Probe& probe, int* calls) {
  std::vector<RoutineHandle> handles;
  for (int i = 0; i < 200; ++i) handles.push_back(probe.StartRoutine(Mixed(i, calls)));
  for (int i = 0; i < 200; ++i) probe.StartRoutine(DelayedCall(0.1 * (i % 7), calls));
  // Stops 40 of the 200 mixed routines while they are still in their first wait, so a wave makes
  // 160 + 200 = 360 calls.
  for (int i = 0; i < 200; i += 5) probe.StopRoutine(handles[i]);
  // The longest delay is 0.6 s, about 36 frames, so 60 frames leave room for the routines to
  // finish; the loop ends early once none is left.
  for (int f = 0; f < 60 && probe.RoutineCount() > 0; ++f) StepFrame(1.0 / 60);
}

TEST_F(RoutineTest, WarmSchedulerAllocatesNothingMore) {
  Probe probe;
  int calls = 0;
  // The first wave brings the frame pools and slot tables to their peak size; the later waves are
  // identical and should need nothing beyond that.
  Wave(probe, &calls);
  ASSERT_EQ(probe.RoutineCount(), 0);
  const RoutineStats warm = RoutineScheduler::Stats();
  const int warmCalls = calls;
  for (int wave = 0; wave < 3; ++wave) Wave(probe, &calls);
  const RoutineStats after = RoutineScheduler::Stats();
  // Three more waves add 3 * 360 = 1080 calls, which guards against the counters standing still
  // merely because nothing was started.
  EXPECT_EQ(calls - warmCalls, 3 * warmCalls);  // the waves really ran
  EXPECT_EQ(after.frames.fresh, warm.frames.fresh);
  EXPECT_EQ(after.frames.chunks, warm.frames.chunks);
  EXPECT_EQ(after.frames.large, warm.frames.large);
  EXPECT_EQ(after.slotCapacity, warm.slotCapacity);
  EXPECT_GT(after.frames.reused, warm.frames.reused);
  // The live count returns to its value after the warm-up, so neither finished nor stopped
  // routines leave frames behind.
  EXPECT_EQ(after.frames.live, warm.frames.live);
}

// ---- In the real frame loop --------------------------------------------------------------------

// Starts a routine from its Update in frame `startFrame`.
struct UpdateStarter : Behaviour {
  // Has to be set before the first frame is stepped, because Update writes to it without a check.
  Log* log = nullptr;
  int64_t startFrame = 0;
  void Update() override {
    log->push_back("update" + std::to_string(Time::frameCount));
    if (Time::frameCount == startFrame) StartRoutine(Recorder(log, "routine", 2));
  }
};

// Brings the whole application up and down around each test, so the frame count starts afresh and
// routines run in their real place in the loop.
class RoutineApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::Initialize(); }
  void TearDown() override { Application::Shutdown(); }
};

TEST_F(RoutineApplicationTest, RoutineStartedInUpdateResumesAfterTheNextUpdate) {
  Log log;
  auto* starter = GameObject::Create("Starter")->AddComponent<UpdateStarter>();
  starter->log = &log;
  starter->startFrame = 2;
  Application::StepFrames(4, 1.0 / 90);
  // Started in the Update of frame 2, the routine first resumes in frame 3, and there after the
  // Update of the same frame.
  EXPECT_EQ(log, (Log{"update1", "update2", "update3", "routine3", "update4", "routine4"}));
}

TEST_F(RoutineApplicationTest, PausedGameTimeHoldsSecondsButNotRealSeconds) {
  Probe* probe = GameObject::Create("Waiter")->AddComponent<Probe>();
  int64_t scaledAt = -1, realAt = -1;
  probe->StartRoutine(AwaitOnce(Wait::Seconds, 0.5, &scaledAt));
  probe->StartRoutine(AwaitOnce(Wait::RealSeconds, 0.5, &realAt));
  Time::timeScale = 0;
  // A full second of unscaled time at scale 0: enough for the real-time wait of 0.5 s, while the
  // scaled one makes no progress.
  Application::StepSeconds(1.0, 1.0 / 90);
  EXPECT_EQ(scaledAt, -1);
  EXPECT_GT(realAt, 0);
  Time::timeScale = 1;
  Application::StepSeconds(0.5, 1.0 / 90);
  // The scaled result stays at -1 until its wait ends, and realAt is positive, so this one check
  // proves both that it ended and that it ended later.
  EXPECT_GT(scaledAt, realAt);
}

TEST_F(RoutineApplicationTest, ShutdownDestroysEveryRoutine) {
  Probe* probe = GameObject::Create("Owner")->AddComponent<Probe>();
  bool destroyed = false;
  Log log;
  probe->StartRoutine(Guarded(&destroyed, &log, "a"));
  Application::Step(1.0 / 90);
  // TearDown calls Shutdown once more after this, so Shutdown has to tolerate being called twice.
  Application::Shutdown();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(RoutineScheduler::Count(), 0);
}

}  // namespace
}  // namespace platform::routines_test
