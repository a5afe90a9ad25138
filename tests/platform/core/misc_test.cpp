// Events, the random generator and the log.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/core/debug.h"
#include "platform/core/event.h"
#include "platform/core/random.h"
#include "support/test_world.h"

using namespace platform;

namespace {

TEST(EventTest, SubscribingDuringARaiseAffectsTheNextRaiseOnly) {
  Event<int> ev;
  std::vector<std::string> calls;
  EventToken second = 0;
  EventToken first = ev.Subscribe([&](int v) {
    calls.push_back("first" + std::to_string(v));
    // Zero stands for "not subscribed yet", which relies on real tokens being non-zero. Without
    // the check, each raise would add one more handler.
    if (!second) second = ev.Subscribe([&](int w) { calls.push_back("second" + std::to_string(w)); });
  });
  ev.Invoke(1);
  EXPECT_EQ(calls, std::vector<std::string>{"first1"});
  ev.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "first2", "second2"}));
  calls.clear();
  // Unsubscribing the other handler mid-raise still calls it in this raise.
  ev.Unsubscribe(first);
  EventToken third = ev.Subscribe([&](int) { ev.Unsubscribe(second); calls.push_back("third"); });
  ev.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"second3", "third"}));
  calls.clear();
  ev.Invoke(4);
  EXPECT_EQ(calls, std::vector<std::string>{"third"});
  ev -= third;
  EXPECT_TRUE(ev.Empty());
}

TEST(RandomTest, RangesAndRepeatability) {
  Random::InitState(42);
  // With 2000 draws over three values, missing one of them is practically impossible, so the set
  // must end up holding 0, 1 and 2.
  std::set<int> seen;
  bool sawTopFloat = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3) << "an integer range excludes its top";
    seen.insert(v);
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 3u);
  // An empty or reversed range gives back its first argument: Range(7, 3) is 7.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(7, 3), 7);
  // value() reaches its top (one draw in about 8 million): the float range includes it.
  Random::InitState(1);
  // Stops at the first 1.0. The cap is about twelve times the expected wait of 8 million draws, so
  // the loop ends even if the top never comes.
  for (int i = 0; i < 100000000 && !sawTopFloat; ++i) sawTopFloat = Random::value() == 1.0f;
  EXPECT_TRUE(sawTopFloat);

  Random::InitState(7);
  std::vector<int> a, b;
  for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(7);
  for (int i = 0; i < 50; ++i) b.push_back(Random::Range(0, 1000));
  EXPECT_EQ(a, b);
  // InitState restarts the counter and an integer Range costs one draw, so only the 50 draws since
  // the last seeding count.
  EXPECT_EQ(Random::drawCount(), 50u);
}

TEST(DebugTest, ListenersReceiveMessagesFromAnyThread) {
  // Keeps these deliberate messages out of the test output. The setting is static and outlives the
  // test, so it is switched back on below.
  Debug::SetStderrEnabled(false);
  wktest::LogCapture log;
  std::thread t([] { Debug::LogWarning("from a worker"); });
  // Joining first makes sure that the worker's message has been sent before the checks, and that
  // the error from the main thread is the last one.
  t.join();
  Debug::LogError("on main");
  Debug::SetStderrEnabled(true);
  EXPECT_TRUE(log.Contains("from a worker", LogType::Warning));
  EXPECT_TRUE(log.ContainsError("on main"));
  ASSERT_FALSE(log.messages.empty());
  EXPECT_NE(log.messages.back().stackTrace.find("misc_test.cpp"), std::string::npos);
}

}  // namespace
