// The overlap world behind the colliders: exact shape pairs through both the step and the queries,
// pairs spanning many grid cells, large shapes against crowds, slot reuse, the ignore matrix over
// time, parked placements, and a crowd of moving shapes checked frame by frame against the queries.
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "support/test_world.h"

using namespace platform;

namespace {

using Hits = std::vector<std::string>;

// Every event of a run, in the order received: "receiver<-other".
std::vector<std::string>* g_events = nullptr;

class EnterLog : public Behaviour {
 public:
  Hits hits;
  void OnTriggerEnter2D(Collider2D& other) override {
    hits.push_back(other.gameObject()->name);
    if (g_events) g_events->push_back(gameObject()->name + "<-" + other.gameObject()->name);
  }
};

struct ShapeCase {
  bool circle;
  Vector2 center;
  float radius;  // circles
  Vector2 size;  // boxes
  float degrees;
};

ShapeCase C(Vector2 center, float radius) { return {true, center, radius, {}, 0}; }
ShapeCase B(Vector2 center, Vector2 size, float degrees = 0) { return {false, center, 0, size, degrees}; }

struct Made {
  GameObject* go;
  Collider2D* collider;
  EnterLog* log;
};

Made Make(const std::string& name, const ShapeCase& shape, bool trigger, int layer = 0, Vector2 shift = {}) {
  GameObject* go = GameObject::Create(name);
  go->layer = layer;
  go->transform()->SetPosition({shape.center.x + shift.x, shape.center.y + shift.y, 0});
  go->transform()->SetEulerAngles({0, 0, shape.degrees});
  Collider2D* collider;
  if (shape.circle) {
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetRadius(shape.radius);
    collider = c;
  } else {
    auto* b = go->AddComponent<BoxCollider2D>();
    b->SetSize(shape.size);
    collider = b;
  }
  collider->SetIsTrigger(trigger);
  return {go, collider, go->AddComponent<EnterLog>()};
}

Hits QueryNames(const ShapeCase& shape, Vector2 shift = {}, int mask = Physics2D::kAllLayers) {
  const Vector2 at{shape.center.x + shift.x, shape.center.y + shift.y};
  const std::vector<Collider2D*> hits = shape.circle ? Physics2D::OverlapCircleAll(at, shape.radius, mask)
                                                     : Physics2D::OverlapBoxAll(at, shape.size, shape.degrees, mask);
  Hits names;
  for (Collider2D* c : hits) names.push_back(c->gameObject()->name);
  std::sort(names.begin(), names.end());
  return names;
}

struct PairCase {
  const char* what;
  ShapeCase a, b;
  bool overlap;
};

// Each case both as two colliders meeting in a step and as a query of `a` against collider `b`.
// Most "false" cases have overlapping bounds, so that only the exact test tells them apart.
const PairCase kPairCases[] = {
    {"boxes sharing an edge", B({0, 0}, {2, 1}), B({2, 0}, {2, 1}), true},
    {"boxes a hair apart", B({0, 0}, {2, 1}), B({2.01f, 0}, {2, 1}), false},
    {"turned box's corner on a box edge", B({0, 0}, {2, 1}), B({1.70f, 0}, {1, 1}, 45), true},
    {"turned box's corner short of it", B({0, 0}, {2, 1}), B({1.75f, 0}, {1, 1}, 45), false},
    {"box corner just inside a diamond's edge", B({0, 0}, {1, 1}, 45), B({0.85f, 0.85f}, {1, 1}), true},
    {"box corner just outside it, inside its bounds", B({0, 0}, {1, 1}, 45), B({0.9f, 0.9f}, {1, 1}), false},
    {"parallel turned bars, sides overlapping", B({0, 0}, {4, 0.2f}, 30), B({-0.095f, 0.1645f}, {4, 0.2f}, 30), true},
    {"parallel turned bars, apart", B({0, 0}, {4, 0.2f}, 30), B({-0.125f, 0.2165f}, {4, 0.2f}, 30), false},
    {"crossed turned bars", B({0, 0}, {4, 0.2f}, 30), B({0, 1.5f}, {4, 0.2f}, -30), true},
    {"bar passing the corner, separated on the bar's axis", B({0, 0}, {1, 1}), B({0.606f, 0.606f}, {4, 0.2f}, -45),
     false},
    {"bar cutting the corner", B({0, 0}, {1, 1}), B({0.535f, 0.535f}, {4, 0.2f}, -45), true},
    {"circle touching a box edge", B({0, 0}, {2, 2}), C({1.5f, 0}, 0.5f), true},
    {"point-sized circle on a box edge", B({0, 0}, {2, 2}), C({1, 0.3f}, 0), true},
    {"circle inside a box", B({0, 0}, {4, 4}, 20), C({0.5f, 0.5f}, 0.2f), true},
    {"box inside a circle", C({0, 0}, 3), B({0.5f, 0}, {0.2f, 0.2f}, 10), true},
    {"circle over a turned box's corner", B({0, 0}, {2, 1}, 30), C({0.694f, 1.223f}, 0.31f), true},
    {"circle off a turned box's corner", B({0, 0}, {2, 1}, 30), C({0.694f, 1.223f}, 0.29f), false},
    {"circle by a diamond's vertex", C({1.9f, 0}, 0.5f), B({0, 0}, {2, 2}, 45), true},
    {"circle just off it", C({1.95f, 0}, 0.5f), B({0, 0}, {2, 2}, 45), false},
    {"circles touching", C({0, 0}, 1), C({1.5f, 0}, 0.5f), true},
    {"circles apart within their bounds", C({0, 0}, 1), C({1.2f, 1.2f}, 0.5f), false},
};

class OverlapWorldTest : public wktest::WorldTest {};

TEST_F(OverlapWorldTest, ExactShapePairsInTheStepAndInQueries) {
  std::vector<Made> as, bs;
  for (size_t i = 0; i < std::size(kPairCases); ++i) {
    const PairCase& c = kPairCases[i];
    const Vector2 shift{static_cast<float>(i) * 20.0f, 0};
    as.push_back(Make("a" + std::to_string(i), c.a, true, 0, shift));
    bs.push_back(Make("b" + std::to_string(i), c.b, false, 0, shift));
  }
  world.StepFrame();
  for (size_t i = 0; i < std::size(kPairCases); ++i) {
    const PairCase& c = kPairCases[i];
    const std::string b = "b" + std::to_string(i), a = "a" + std::to_string(i);
    EXPECT_EQ(as[i].log->hits, c.overlap ? Hits{b} : Hits{}) << c.what;
    EXPECT_EQ(bs[i].log->hits, c.overlap ? Hits{a} : Hits{}) << c.what;
    const Vector2 shift{static_cast<float>(i) * 20.0f, 0};
    EXPECT_EQ(QueryNames(c.a, shift), c.overlap ? (Hits{a, b}) : Hits{a}) << c.what << " (query)";
  }
}

// Two big overlapping boxes share many cells; with other shapes on the layer they meet through the
// grid, alone through the direct tests: one event each way either way.
TEST(OverlapWorldRunsTest, APairOverManyCellsIsReportedOnce) {
  for (int fillers : {0, 12}) {
    wktest::TestWorld fresh;
    Made a = Make("a", B({0.3f, 0.3f}, {5, 5}, 10), true);
    Made b = Make("b", B({1.1f, -0.4f}, {5, 4}, -20), false);
    for (int i = 0; i < fillers; ++i) Make("filler", C({50.0f + 3 * i, 0}, 0.4f), false);
    fresh.StepFrames(3);
    EXPECT_EQ(a.log->hits, Hits{"b"}) << fillers << " fillers";
    EXPECT_EQ(b.log->hits, Hits{"a"}) << fillers << " fillers";
  }
}

// Castle walls (6 × 1.6) among many small shapes: alone on their layer, in a crowded layer (through
// the grid), and a shape too large for the grid. Every small shape that touches the walls gets one
// event, matching a query with the walls' shape.
TEST(OverlapWorldRunsTest, LargeCollidersAgainstManySmallOnes) {
  struct Case {
    const char* what;
    ShapeCase walls;
    int wallsLayer;
  };
  const Case cases[] = {
      {"walls on their own layer", B({0, 1}, {6, 1.6f}, 0), 12},
      {"walls among the crowd's layer", B({0, 1}, {6, 1.6f}, 5), 8},
      {"a shape larger than the grid takes", B({0, 1}, {30, 1.6f}, 3), 8},
  };
  for (const Case& c : cases) {
    wktest::TestWorld fresh;
    // A crowd that never meets itself when the walls are elsewhere; none of it is a trigger anyway.
    if (c.wallsLayer != 8) Physics2D::IgnoreLayerCollision(8, 8);
    Made walls = Make("walls", c.walls, true, c.wallsLayer);
    std::vector<Made> crowd;
    for (int i = 0; i < 120; ++i) {
      const float x = -8.0f + 0.137f * static_cast<float>(i), y = -0.5f + 0.031f * static_cast<float>(i % 97);
      crowd.push_back(
          Make("s" + std::to_string(i), i % 3 ? C({x, y}, 0.25f) : B({x, y}, {0.4f, 0.3f}, 17.0f * i), false, 8));
    }
    fresh.StepFrame();
    Hits expected = QueryNames(c.walls, {}, 1 << 8);
    std::erase(expected, std::string("walls"));
    Hits got = walls.log->hits;
    std::sort(got.begin(), got.end());
    ASSERT_GT(expected.size(), 10u) << c.what;
    ASSERT_LT(expected.size(), crowd.size()) << c.what;
    EXPECT_EQ(got, expected) << c.what;
    for (const Made& m : crowd) {
      const bool touches = std::binary_search(expected.begin(), expected.end(), m.go->name);
      EXPECT_EQ(m.log->hits, touches ? Hits{"walls"} : Hits{}) << c.what << " " << m.go->name;
    }
  }
}

// Pool reuse within one frame: a collider that leaves and comes back, or another that takes the
// freed slot at the same spot, begins a new overlap.
TEST_F(OverlapWorldTest, ReusedSlotsBeginNewOverlaps) {
  Made trigger = Make("trigger", C({0, 0}, 1), true);
  Made a = Make("a", C({0.5f, 0}, 0.5f), false);
  world.StepFrame();
  ASSERT_EQ(trigger.log->hits, Hits{"a"});

  a.go->SetActive(false);
  a.go->SetActive(true);
  world.StepFrame();
  EXPECT_EQ(trigger.log->hits, (Hits{"a", "a"}));
  EXPECT_EQ(a.log->hits, (Hits{"trigger", "trigger"}));

  a.go->SetActive(false);
  Made b = Make("b", C({0.5f, 0}, 0.5f), false);  // takes a's slot
  world.StepFrame();
  EXPECT_EQ(trigger.log->hits, (Hits{"a", "a", "b"}));
  EXPECT_EQ(b.log->hits, Hits{"trigger"});
  world.StepFrames(3);
  EXPECT_EQ(trigger.log->hits.size(), 3u);
}

TEST_F(OverlapWorldTest, ResizingOrMovingWhileOverlappingIsNoNewOverlap) {
  Made trigger = Make("trigger", C({0, 0}, 1), true);
  Made a = Make("a", C({1.2f, 0}, 0.5f), false);
  auto* circle = static_cast<CircleCollider2D*>(a.collider);
  world.StepFrame();
  ASSERT_EQ(trigger.log->hits, Hits{"a"});
  circle->SetRadius(2);
  a.go->transform()->SetPosition({-1, 0.5f, 0});
  world.StepFrame();
  circle->SetOffset({0.3f, 0});
  a.go->transform()->SetLocalScale({0.5f, 0.5f, 1});
  world.StepFrame();
  EXPECT_EQ(trigger.log->hits, Hits{"a"});
  circle->SetRadius(0.1f);
  a.go->transform()->SetLocalScale({1, 1, 1});
  a.go->transform()->SetPosition({3, 0, 0});
  world.StepFrame();
  circle->SetRadius(2.5f);  // reaches back without moving
  world.StepFrame();
  EXPECT_EQ(trigger.log->hits, (Hits{"a", "a"}));
}

// The ignore matrix and layer changes apply to overlaps that begin afterwards: an overlap that began
// before stays begun (no new event when the pair is let through again); one that was held back while
// ignored begins at the first step that lets it through.
TEST_F(OverlapWorldTest, IgnoreMatrixAndLayerChangesApplyToOverlapsThatBeginAfterwards) {
  Made a = Make("a", C({0, 0}, 1), true, 8);
  Made b = Make("b", C({0.5f, 0}, 1), false, 9);
  world.StepFrame();
  ASSERT_EQ(a.log->hits, Hits{"b"});

  Physics2D::IgnoreLayerCollision(8, 9);
  b.go->transform()->SetPosition({0.6f, 0, 0});
  world.StepFrames(2);
  Physics2D::IgnoreLayerCollision(8, 9, false);
  world.StepFrames(2);
  EXPECT_EQ(a.log->hits, Hits{"b"}) << "the overlap began before the pair was ignored";
  Physics2D::IgnoreLayerCollision(8, 10);
  b.go->layer = 10;
  world.StepFrames(2);
  b.go->layer = 9;
  world.StepFrames(2);
  EXPECT_EQ(a.log->hits, Hits{"b"}) << "nor does a layer change end it";

  // Held back while ignored, then let through while still overlapping: by the matrix...
  Made d = Make("d", C({0, 0.5f}, 1), false, 10);
  world.StepFrames(2);
  EXPECT_TRUE(d.log->hits.empty());
  Physics2D::IgnoreLayerCollision(8, 10, false);
  world.StepFrame();
  EXPECT_EQ(d.log->hits, Hits{"a"});
  EXPECT_EQ(a.log->hits, (Hits{"b", "d"}));
  // ... or by a layer change.
  for (int layer : {8, 9, 10}) Physics2D::IgnoreLayerCollision(11, layer);
  Made e = Make("e", C({0.3f, 0.3f}, 0.5f), true, 11);
  world.StepFrames(2);
  EXPECT_TRUE(e.log->hits.empty());
  e.go->layer = 12;
  world.StepFrame();
  std::sort(e.log->hits.begin(), e.log->hits.end());
  EXPECT_EQ(e.log->hits, (Hits{"a", "b", "d"}));
}

TEST_F(OverlapWorldTest, AParkedPlacementTakesNoPartUntilValid) {
  wktest::LogCapture log;
  Made trigger = Make("trigger", C({0, 0}, 1), true);
  Made broken = Make("broken", C({NAN, 0}, 0.5f), false);
  world.StepFrames(2);
  EXPECT_TRUE(trigger.log->hits.empty());
  EXPECT_FALSE(broken.collider->OverlapPoint({0, 0}));
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f).size(), 1u);
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  broken.go->transform()->SetPosition({0.5f, 0, 0});
  world.StepFrame();
  EXPECT_EQ(trigger.log->hits, Hits{"broken"});
  EXPECT_TRUE(broken.collider->OverlapPoint({0.9f, 0}));
}

TEST_F(OverlapWorldTest, ColliderOnALayerOutsideTheMasksStillMeetsTriggers) {
  Made trigger = Make("trigger", C({0, 0}, 1), true);
  Make("odd", C({0.5f, 0}, 0.5f), false, 40);
  world.StepFrame();
  EXPECT_EQ(trigger.log->hits, Hits{"odd"});
  EXPECT_EQ(QueryNames(C({0.5f, 0}, 0.1f)), Hits{"trigger"}) << "no mask selects layer 40";
}

// A crowd of circles and turned boxes on a few layers, moving and popping in and out: the events of
// each frame must be exactly the pairs that overlap now and did not at the last step (by the queries'
// own tests), and two runs give the same events in the same order.
struct Mover {
  Made made;
  ShapeCase shape;
  Vector2 velocity;
  float spin;
  bool trigger;
};

uint32_t Next(uint32_t& state) { return state = state * 1664525u + 1013904223u; }
float Unit(uint32_t& state) { return static_cast<float>(Next(state) >> 8) / static_cast<float>(1u << 24); }

std::vector<std::string> RunCrowd(bool checkAgainstQueries, Vector2 origin = {}) {
  wktest::TestWorld world;
  Physics2D::IgnoreLayerCollision(8, 8);
  Physics2D::IgnoreLayerCollision(9, 10);
  std::vector<std::string> events;
  g_events = &events;
  uint32_t seed = 99;
  std::vector<Mover> movers;
  constexpr float kField = 14;
  for (int i = 0; i < 240; ++i) {
    Vector2 p{origin.x + Unit(seed) * kField, origin.y + Unit(seed) * kField};
    ShapeCase shape = Unit(seed) < 0.6f ? C(p, 0.1f + 0.5f * Unit(seed))
                                        : B(p, {0.1f + 1.2f * Unit(seed), 0.1f + 0.8f * Unit(seed)}, 360 * Unit(seed));
    if (i == 0) shape = B({origin.x + kField / 2, origin.y + 2}, {6, 1.6f});
    const bool trigger = Unit(seed) < 0.5f;
    const int layer = 8 + static_cast<int>(Next(seed) % 3);
    Mover m{Make("m" + std::to_string(i), shape, trigger, layer),
            shape,
            {Unit(seed) - 0.5f, Unit(seed) - 0.5f},
            (Unit(seed) - 0.5f) * 40,
            trigger};
    movers.push_back(m);
  }
  const auto shapeOf = [](const Mover& m) {
    ShapeCase s = m.shape;
    const Vector3 p = m.made.go->transform()->position();
    s.center = {p.x, p.y};
    s.degrees = m.made.go->transform()->eulerAngles().z;
    return s;
  };
  const auto overlapping = [&] {
    std::set<std::pair<std::string, std::string>> pairs;
    for (const Mover& m : movers) {
      if (!m.made.go->activeSelf()) continue;
      for (const std::string& other : QueryNames(shapeOf(m))) {
        if (other == m.made.go->name) continue;
        const Mover& o = movers[std::stoi(other.substr(1))];
        if (!(m.trigger || o.trigger) || Physics2D::GetIgnoreLayerCollision(m.made.go->layer, o.made.go->layer))
          continue;
        pairs.insert(std::minmax(m.made.go->name, other));
      }
    }
    return pairs;
  };
  std::set<std::pair<std::string, std::string>> before;
  for (int frame = 0; frame < 60; ++frame) {
    for (size_t i = 0; i < movers.size(); ++i) {
      Mover& m = movers[i];
      Transform* t = m.made.go->transform();
      Vector3 p = t->position() + Vector3(m.velocity.x, m.velocity.y, 0) * 0.2f;
      if (p.x < origin.x || p.x > origin.x + kField) m.velocity.x = -m.velocity.x;
      if (p.y < origin.y || p.y > origin.y + kField) m.velocity.y = -m.velocity.y;
      t->SetPosition(p);
      t->Rotate({0, 0, m.spin});
      if ((frame + static_cast<int>(i)) % 17 == 0) m.made.go->SetActive(!m.made.go->activeSelf());
    }
    const size_t first = events.size();
    world.StepFrame();
    if (!checkAgainstQueries) continue;
    const auto now = overlapping();
    std::multiset<std::pair<std::string, std::string>> expected, got;
    for (const auto& p : now)
      if (!before.count(p)) {
        expected.insert(p);
        expected.insert({p.second, p.first});
      }
    for (size_t e = first; e < events.size(); ++e) {
      const size_t arrow = events[e].find("<-");
      got.insert({events[e].substr(0, arrow), events[e].substr(arrow + 2)});
    }
    EXPECT_EQ(got, expected) << "frame " << frame;
    // Deactivated objects leave the overlap set; coming back counts as new.
    before = now;
  }
  g_events = nullptr;
  return events;
}

TEST(OverlapWorldRunsTest, EventsMatchTheQueriesFrameByFrameAndRepeat) {
  const std::vector<std::string> first = RunCrowd(true);
  EXPECT_GT(first.size(), 200u);
  EXPECT_EQ(RunCrowd(false), first);
}

// The same crowd across cell rows of negative index, and far from the origin.
TEST(OverlapWorldRunsTest, EventsMatchTheQueriesAwayFromTheOrigin) {
  for (Vector2 origin : {Vector2{-7, -7}, Vector2{-1000.5f, 2000.25f}, Vector2{-40000, -40000}}) {
    SCOPED_TRACE(testing::Message() << "origin " << origin.x << ", " << origin.y);
    EXPECT_GT(RunCrowd(true, origin).size(), 200u);
  }
}

}  // namespace
