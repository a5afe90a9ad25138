// Handlers that change the world while the overlap events of a step are being sent: what they do
// takes effect from the next step, events already found for a body that has since left are dropped
// whichever slot it comes back to, and the events of unrelated pairs still arrive.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "support/test_world.h"

using namespace platform;

namespace {

using Hits = std::vector<std::string>;

class EnterLog : public Behaviour {
 public:
  Hits hits;
  std::function<void(Collider2D&)> onEnter;
  void OnTriggerEnter2D(Collider2D& other) override {
    hits.push_back(other.gameObject()->name);
    if (onEnter) onEnter(other);
  }
};

struct Body {
  GameObject* go = nullptr;
  CircleCollider2D* collider = nullptr;
  EnterLog* log = nullptr;
};

Body Make(const std::string& name, Vector2 at, float radius, bool trigger, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->layer = layer;
  go->transform()->SetPosition({at.x, at.y, 0});
  auto* c = go->AddComponent<CircleCollider2D>();
  c->SetRadius(radius);
  c->SetIsTrigger(trigger);
  return {go, c, go->AddComponent<EnterLog>()};
}

Hits Names(const std::vector<Collider2D*>& hits) {
  Hits names;
  for (Collider2D* c : hits) names.push_back(c->gameObject()->name);
  std::sort(names.begin(), names.end());
  return names;
}

class OverlapDispatchTest : public wktest::WorldTest {};

// t's handler takes `a` out and puts it back while a's own event is still to be sent. The body
// that event was found for is gone, so it is dropped; the overlap of the body that came back is new
// and reported at the next step, to both sides. The same whether a comes back to its own slot or,
// because another collider took that one meanwhile, to another.
TEST_F(OverlapDispatchTest, ABodyTakenOutAndBackDuringSendingGetsTheNewOverlapOnly) {
  for (bool otherSlot : {false, true}) {
    SCOPED_TRACE(otherSlot ? "back in another slot" : "back in its own slot");
    wktest::TestWorld fresh;
    Body t = Make("t", {0, 0}, 1, true);
    Body a = Make("a", {0.5f, 0}, 0.5f, false);
    Body spare = Make("spare", {50, 0}, 0.5f, false);
    Body p = Make("p", {20, 0}, 1, true);  // an unrelated pair, sent after t's
    Body q = Make("q", {20.5f, 0}, 0.5f, false);
    bool done = false;
    t.log->onEnter = [&](Collider2D& other) {
      if (done || other.gameObject() != a.go) return;
      done = true;
      if (otherSlot) spare.go->SetActive(false);
      a.go->SetActive(false);
      if (otherSlot) Make("filler", {80, 0}, 0.5f, false);  // takes a's slot; a takes spare's
      a.go->SetActive(true);
    };
    fresh.StepFrame();
    EXPECT_EQ(t.log->hits, Hits{"a"});
    EXPECT_EQ(a.log->hits, Hits{}) << "an event found for the body that left";
    EXPECT_EQ(p.log->hits, Hits{"q"});
    EXPECT_EQ(q.log->hits, Hits{"p"});
    fresh.StepFrames(2);
    EXPECT_EQ(t.log->hits, (Hits{"a", "a"}));
    EXPECT_EQ(a.log->hits, Hits{"t"});
  }
}

// During sending a handler queries, creates a collider, moves one onto an ignored layer and turns
// another into a trigger: the query sees the world as it is, the events already found are all
// sent, and the changes count from the next step (the layer change neither ends nor renews the
// overlap that began before it).
TEST_F(OverlapDispatchTest, ChangesMadeWhileSendingCountFromTheNextStep) {
  Physics2D::IgnoreLayerCollision(8, 9);
  Body t = Make("t", {0, 0}, 1, true, 8);
  Body a = Make("a", {0.5f, 0}, 0.5f, false, 8);
  Body b = Make("b", {-0.6f, 0}, 0.5f, false, 8);
  Body n;
  Hits seen;
  t.log->onEnter = [&](Collider2D& other) {
    if (other.gameObject() != a.go) return;
    seen = Names(Physics2D::OverlapCircleAll({0, 0}, 2));
    n = Make("n", {0, 0.5f}, 0.5f, false, 8);
    a.go->layer = 9;
    b.collider->SetIsTrigger(true);
  };
  world.StepFrame();
  EXPECT_EQ(seen, (Hits{"a", "b", "t"}));
  EXPECT_EQ(t.log->hits, (Hits{"a", "b"}));
  EXPECT_EQ(a.log->hits, Hits{"t"});
  EXPECT_EQ(b.log->hits, Hits{"t"});
  ASSERT_NE(n.log, nullptr);
  EXPECT_TRUE(n.log->hits.empty()) << "created during sending: its overlaps begin at the next step";

  t.log->onEnter = nullptr;
  world.StepFrame();
  EXPECT_EQ(t.log->hits, (Hits{"a", "b", "n"}));
  EXPECT_EQ(n.log->hits, (Hits{"t", "b"}));
  EXPECT_EQ(b.log->hits, (Hits{"t", "n"}));
  Physics2D::IgnoreLayerCollision(8, 9, false);
  world.StepFrames(2);
  EXPECT_EQ(a.log->hits, Hits{"t"});
  EXPECT_EQ(t.log->hits.size(), 3u);
}

}  // namespace
