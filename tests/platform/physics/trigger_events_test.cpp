// OnTriggerEnter2D: once per overlap start, both sides, only with a trigger, never while paused or
// for inactive objects, and safe when a handler destroys or deactivates objects mid-dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "support/test_world.h"

using namespace platform;

namespace {

// Notes the other object's name before calling onEnter, so a hit is counted even when the handler
// then destroys or deactivates something. The list lives in the component and goes with it.
class TriggerLog : public Behaviour {
 public:
  std::vector<std::string> hits;
  std::function<void(TriggerLog&, Collider2D&)> onEnter;
  void OnTriggerEnter2D(Collider2D& other) override {
    hits.push_back(other.gameObject()->name);
    if (onEnter) onEnter(*this, other);
  }
};

// Plain pointers that own nothing: once the object is destroyed and the frame has ended, they must
// not be followed.
struct Body {
  GameObject* go;
  CircleCollider2D* collider;
  TriggerLog* log;
  void MoveTo(float x, float y) { go->transform()->SetPosition({x, y, 0}); }
};

Body Make(const char* name, float x, bool trigger) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition({x, 0, 0});
  auto* c = go->AddComponent<CircleCollider2D>();
  c->SetIsTrigger(trigger);
  return {go, c, go->AddComponent<TriggerLog>()};
}

using Hits = std::vector<std::string>;

class TriggerEventsTest : public wktest::WorldTest {};

TEST_F(TriggerEventsTest, OncePerOverlapStartOnBothSidesAndAgainAfterSeparating) {
  Body a = Make("a", 0, true);
  Body b = Make("b", 5, false);
  // A second, disabled log on the same object shows that delivery is decided for each behaviour,
  // not for the object as a whole.
  TriggerLog* off = a.go->AddComponent<TriggerLog>();
  off->SetEnabled(false);
  world.StepFrames(3);
  EXPECT_TRUE(a.log->hits.empty());

  b.MoveTo(0.9f, 0);
  world.StepFrame();
  EXPECT_EQ(a.log->hits, Hits{"b"});
  EXPECT_EQ(b.log->hits, Hits{"a"});
  b.MoveTo(0.5f, 0.2f);  // still overlapping
  world.StepFrames(20);
  EXPECT_EQ(a.log->hits.size(), 1u) << "a lasting overlap does not fire again";
  EXPECT_EQ(b.log->hits.size(), 1u);

  b.MoveTo(5, 0);
  // This frame sees the pair apart. Without it b would go from one overlapping place to another,
  // 0.54 and then 0.9 from a, and no new start would be reported.
  world.StepFrame();
  b.MoveTo(-0.9f, 0);
  world.StepFrame();
  EXPECT_EQ(a.log->hits, (Hits{"b", "b"}));
  EXPECT_EQ(b.log->hits, (Hits{"a", "a"}));
  EXPECT_TRUE(off->hits.empty()) << "a disabled behaviour receives nothing";
}

TEST_F(TriggerEventsTest, NeedsATriggerOnOneSide) {
  Body a = Make("a", 0, false);
  Body b = Make("b", 0.5f, false);
  BoxCollider2D* box = GameObject::Create("box")->AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  box->transform()->SetPosition({20, 0, 0});
  world.StepFrames(2);
  EXPECT_TRUE(a.log->hits.empty());
  EXPECT_TRUE(b.log->hits.empty());

  // The pair has overlapped since the first frame; turning one side into a trigger makes the
  // lasting overlap count as a start.
  b.collider->SetIsTrigger(true);
  world.StepFrame();
  EXPECT_EQ(a.log->hits, Hits{"b"});
  EXPECT_EQ(b.log->hits, Hits{"a"});

  // Two triggers meet as well; a box among them.
  box->transform()->SetPosition({0.25f, 0.9f, 0});
  // The box is equally far from a and b and reaches both, while their own overlap lasts and is not
  // reported again, so each list grows by one name.
  world.StepFrame();
  EXPECT_EQ(a.log->hits, (Hits{"b", "box"}));
  EXPECT_EQ(b.log->hits, (Hits{"a", "box"}));
}

TEST_F(TriggerEventsTest, ColliderPairsOfOneObjectDoNotTriggerEachOther) {
  Body a = Make("a", 0, true);
  a.go->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  world.StepFrames(2);
  EXPECT_TRUE(a.log->hits.empty());
}

TEST_F(TriggerEventsTest, NoneWhileGameTimeIsPaused) {
  Body a = Make("a", 0, true);
  Body b = Make("b", 5, false);
  // Frames go on being stepped at scale 0, so objects can still be moved, but those moves are
  // judged by where they end once time runs again.
  Time::timeScale = 0;
  b.MoveTo(0.5f, 0);
  world.StepFrames(5);
  EXPECT_TRUE(a.log->hits.empty());
  b.MoveTo(5, 0);  // met and parted while paused: nothing to report
  world.StepFrames(2);
  Time::timeScale = 1;
  world.StepFrame();
  EXPECT_TRUE(a.log->hits.empty());

  Time::timeScale = 0;
  b.MoveTo(0.5f, 0);
  world.StepFrames(2);
  Time::timeScale = 1;
  world.StepFrame();
  EXPECT_EQ(a.log->hits, Hits{"b"}) << "an overlap begun during the pause is reported once time runs";
}

TEST_F(TriggerEventsTest, InactiveObjectsAndDisabledCollidersGetNoneAndCountAsNewWhenBack) {
  Body a = Make("a", 0, true);
  Body b = Make("b", 0.5f, false);
  b.go->SetActive(false);
  Body c = Make("c", -0.5f, false);
  c.collider->SetEnabled(false);
  world.StepFrames(3);
  EXPECT_TRUE(a.log->hits.empty());
  EXPECT_TRUE(b.log->hits.empty());
  EXPECT_TRUE(c.log->hits.empty());

  b.go->SetActive(true);
  c.collider->SetEnabled(true);
  world.StepFrame();
  // Both overlaps start in one frame, and the test does not rely on which is reported first.
  std::sort(a.log->hits.begin(), a.log->hits.end());
  EXPECT_EQ(a.log->hits, (Hits{"b", "c"}));
  EXPECT_EQ(b.log->hits, Hits{"a"});
  EXPECT_EQ(c.log->hits, Hits{"a"});

  // Leaving and coming back while the overlap holds is a new overlap.
  b.go->SetActive(false);
  world.StepFrame();
  b.go->SetActive(true);
  world.StepFrame();
  EXPECT_EQ(b.log->hits, (Hits{"a", "a"}));
}

TEST_F(TriggerEventsTest, HandlerDestroyingTheOtherObjectIsSafe) {
  Body killer = Make("killer", 0, true);
  killer.log->onEnter = [](TriggerLog&, Collider2D& other) { Destroy(other.gameObject()); };
  // Added after the log that destroys, so it is served second and finds the other object already
  // pending.
  TriggerLog* second = killer.go->AddComponent<TriggerLog>();
  Body b = Make("b", 0.5f, false);
  Body c = Make("c", -0.5f, false);
  // b and c are freed at the end of the frame: what they receive is recorded outside them.
  Hits victimsSaw;
  for (Body* victim : {&b, &c})
    victim->log->onEnter = [&victimsSaw](TriggerLog& self, Collider2D&) {
      victimsSaw.push_back(self.gameObject()->name);
    };
  // Ref turns false once its object is gone, where the raw pointers in b and c would be left
  // dangling.
  Ref<GameObject> bRef = b.go, cRef = c.go;
  world.StepFrame();
  EXPECT_EQ(killer.log->hits.size(), 2u);
  EXPECT_TRUE(second->hits.empty()) << "the first handler destroyed the other side before the second ran";
  EXPECT_TRUE(victimsSaw.empty()) << "a destroy-pending object receives nothing";
  EXPECT_FALSE(bRef);
  EXPECT_FALSE(cRef);
  world.StepFrames(2);
  EXPECT_EQ(killer.log->hits.size(), 2u);
  EXPECT_EQ(Physics2D::BodyCount(), 1);
}

TEST_F(TriggerEventsTest, HandlerDeactivatingItsOwnObjectStopsItsSideAndTheOther) {
  Body a = Make("a", 0, true);
  a.log->onEnter = [](TriggerLog& self, Collider2D&) { self.gameObject()->SetActive(false); };
  Body b = Make("b", 0.5f, false);
  Body c = Make("c", -0.5f, false);
  world.StepFrame();
  EXPECT_EQ(a.log->hits.size(), 1u) << "after deactivating, a's remaining events are skipped";
  // Whichever pair comes first, a's side is served before the other and switches a off, so that
  // pair's other side and the whole second pair get nothing. The sum avoids naming which of b and
  // c was first.
  EXPECT_EQ(b.log->hits.size() + c.log->hits.size(), 0u);
  EXPECT_EQ(Physics2D::BodyCount(), 2);
}

TEST_F(TriggerEventsTest, ShutdownFreesTheWorldAndTheNextRunWorks) {
  Make("a", 0, true);
  Make("b", 0.5f, false);
  EXPECT_EQ(Physics2D::BodyCount(), 2);
  Application::Shutdown();
  EXPECT_EQ(Physics2D::BodyCount(), 0);
  Application::Initialize("Again");
  Body a = Make("a", 0, true);
  Body b = Make("b", 0.5f, false);
  world.StepFrame();
  EXPECT_EQ(a.log->hits, Hits{"b"}) << "the physics hook outlives Initialize / Shutdown";
  EXPECT_EQ(b.log->hits, Hits{"a"});
}

}  // namespace

// Ignored layer pairs raise nothing (either order, a layer with itself), others still do, queries
// still see every layer, and a fresh run collides everything again.
TEST_F(TriggerEventsTest, IgnoredLayerPairsRaiseNoEventsButQueriesSeeThem) {
  Physics2D::IgnoreLayerCollision(8, 8);
  // Given as (10, 8) and read back as (8, 10), since the pair has no order.
  Physics2D::IgnoreLayerCollision(10, 8);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 10));
  Body a = Make("a", 0, true);
  Body b = Make("b", 5, true);
  Body c = Make("c", 5, true);
  Body d = Make("d", 5, true);
  a.go->layer = 8;
  b.go->layer = 8;
  c.go->layer = 10;
  d.go->layer = 9;
  world.StepFrame();
  b.MoveTo(0.5f, 0);
  c.MoveTo(-0.5f, 0);
  d.MoveTo(0, 0.5f);
  world.StepFrame();
  EXPECT_EQ(a.log->hits, (Hits{"d"}));
  // b and d share x = 5 in the first frame, so this overlap starts there. After the moves they are
  // still only 0.71 apart, so it lasts and is reported once.
  EXPECT_EQ(b.log->hits, (Hits{"d"}));
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f).size(), 4u);

  platform::Application::Initialize("Again");
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
}
