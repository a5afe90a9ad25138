// Overlap queries and collider bounds: exact shapes (rotated, offset, scaled, parented), layer
// masks, what queries leave out, and fresh placement without a frame in between.
#include "platform/physics/physics2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "support/test_world.h"

using namespace platform;

namespace {

// Sorting makes the comparisons independent of the order in which a query returns its hits, so
// expected lists must be written alphabetically. Duplicates are kept, so a collider returned twice
// fails the test.
std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
  std::vector<std::string> names;
  for (Collider2D* c : hits) names.push_back(c->gameObject()->name);
  std::sort(names.begin(), names.end());
  return names;
}

// Returns the collider rather than the object, so a caller can chain an offset, scale or layer
// change onto the call. The radius is in local units: a scale set later multiplies it.
CircleCollider2D* Circle(const char* name, Vector3 position, float radius) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  auto* c = go->AddComponent<CircleCollider2D>();
  c->SetRadius(radius);
  return c;
}

// The turn goes on the transform, about z, and the size stays local. That is why an offset or
// scale applied afterwards turns and grows with the object.
BoxCollider2D* Box(const char* name, Vector3 position, Vector2 size, float degrees) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles({0, 0, degrees});
  auto* b = go->AddComponent<BoxCollider2D>();
  b->SetSize(size);
  return b;
}

// Shapes spread along X so that each case touches at most one (the large queries aside).
class Physics2DQueryTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    Circle("circle", {0, 0}, 1.0f);
    Box("rotatedBox", {10, 0}, {2, 1}, 45.0f);  // half extents (1, 0.5), corner (1, 0.5) at (10.354, 1.061)
    // The centre ends up at (22, 0), covering x from 21.5 to 22.5 on the axis. The object's own
    // position at x = 20 lies outside its shape.
    Circle("offsetCircle", {20, 0}, 0.5f)->SetOffset({2, 0});
    BoxCollider2D* scaled = Box("scaledBox", {30, 0}, {1, 1}, 0.0f);
    scaled->transform()->SetLocalScale({2, 3, 1});                                 // half extents (1, 1.5)
    Circle("scaledCircle", {40, 0}, 0.5f)->transform()->SetLocalScale({3, 1, 1});  // radius 1.5
    Circle("enemy", {50, 0}, 1.0f)->gameObject()->layer = LayerMask::NameToLayer("Enemy");
    // A child of a turned parent: local (1, 0) lands at (60, 1); the offset (0.5, 0) turns with it,
    // and the 1 × 0.2 box stands upright: x in [59.9, 60.1], y in [1, 2].
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({60, 0, 0});
    parent->transform()->SetEulerAngles({0, 0, 90});
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    auto* box = child->AddComponent<BoxCollider2D>();
    box->SetSize({1, 0.2f});
    // Turned by 90°, the offset becomes (0, 0.5) in the world, so the box is centred at (60, 1.5).
    box->SetOffset({0.5f, 0});
  }
};

struct PointCase {
  Vector2 point;
  const char* hit;  // "" for none
};

// Puts each point through the list query, the single query and the found collider's own test,
// which must all agree with one table.
TEST_F(Physics2DQueryTest, PointsAgainstEveryShapeKind) {
  // The diagonal points bracket the unit circle: 0.70² × 2 = 0.98 is inside, 0.72² × 2 = 1.04 is
  // outside. For the box turned 45°, (10.9, 0.9) is (1.27, 0) in the box's own axes, past the half
  // extent of 1, though its world bounds reach 1.06 each way.
  const PointCase cases[] = {
      {{0, 0}, "circle"},
      {{0.99f, 0}, "circle"},
      {{1.01f, 0}, ""},
      {{0.70f, 0.70f}, "circle"},
      {{0.72f, 0.72f}, ""},
      {{10.6f, 0.6f}, "rotatedBox"},        // outside the box unturned
      {{10.3536f, 1.0182f}, "rotatedBox"},  // just inside the turned corner
      {{10.3536f, 1.1031f}, ""},            // just beyond it
      {{10.9f, 0.9f}, ""},                  // inside the turned box's AABB only
      {{22, 0}, "offsetCircle"},
      {{22.49f, 0}, "offsetCircle"},
      {{22.51f, 0}, ""},
      {{20, 0}, ""},  // the object's own position, left by the offset
      {{30.9f, 1.4f}, "scaledBox"},
      {{30, 1.6f}, ""},
      {{31.1f, 0}, ""},
      {{41.4f, 0}, "scaledCircle"},
      {{40, 1.4f}, "scaledCircle"},  // a circle takes the larger scale on both axes
      {{41.6f, 0}, ""},
      {{60, 1.9f}, "child"},
      {{60.05f, 1.05f}, "child"},
      {{60, 0.9f}, ""},
      {{60.5f, 1.5f}, ""},
      {{61.5f, 0}, ""},  // where it would be if the parent's turn were ignored
  };
  for (const PointCase& c : cases) {
    const std::vector<std::string> expected = *c.hit ? std::vector<std::string>{c.hit} : std::vector<std::string>{};
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(c.point)), expected) << c.point.x << ", " << c.point.y;
    Collider2D* first = Physics2D::OverlapPoint(c.point);
    // A null result is mapped to an empty name to fit the table's "none". Comparing a single name
    // works only because no point here touches two shapes.
    EXPECT_EQ(first ? first->gameObject()->name : std::string(), c.hit) << c.point.x << ", " << c.point.y;
    if (first) {
      EXPECT_TRUE(first->OverlapPoint(c.point));
    }
  }
}

// `box` picks the query: circle cases ignore `size` and `degrees`, box cases ignore `radius`.
struct ShapeCase {
  const char* what;
  bool box;
  Vector2 center;
  float radius;  // circles
  Vector2 size;  // boxes
  float degrees;
  // In alphabetical order, as Names() returns them.
  std::vector<std::string> hits;
};

TEST_F(Physics2DQueryTest, CirclesAndTurnedBoxesAgainstTheShapes) {
  // Circles meet when the centre distance is at most the sum of radii: 1.4 is below 1 + 0.5, 1.6
  // is above. The large circle spans x from -5 to 45, so it stops short of "enemy", which starts
  // at 49. The lying 4 × 0.2 box starts at x = -0.8 and reaches the circle; stood up it starts at
  // 1.1 and misses. The circle a hair outside leaves a gap of 0.004 to the edge at x = 31, which a
  // padded shape would close.
  const ShapeCase cases[] = {
      {"circles within reach", false, {1.4f, 0}, 0.5f, {}, 0, {"circle"}},
      {"circles apart", false, {1.6f, 0}, 0.5f, {}, 0, {}},
      {"circle by the turned box's corner, inside its AABB", false, {10.9f, 0.9f}, 0.2f, {}, 0, {}},
      {"circle over the turned box's corner", false, {10.45f, 1.15f}, 0.2f, {}, 0, {"rotatedBox"}},
      {"large circle",
       false,
       {20, 0},
       25.0f,
       {},
       0,
       {"circle", "offsetCircle", "rotatedBox", "scaledBox", "scaledCircle"}},
      {"lying box reaches the circle", true, {1.2f, 0}, 0, {4, 0.2f}, 0, {"circle"}},
      {"the same box stood up misses it", true, {1.2f, 0}, 0, {4, 0.2f}, 90, {}},
      {"box by the turned box's corner", true, {10.9f, 0.9f}, 0, {0.2f, 0.2f}, 0, {}},
      {"box turned onto the child", true, {61, 1.5f}, 0, {2, 0.1f}, 0, {"child"}},
      {"box turned away from the child", true, {61, 1.5f}, 0, {2, 0.1f}, 60, {}},
      {"circle a hair outside a box edge: no collision skin", false, {31.005f, 0}, 0.001f, {}, 0, {}},
      {"circle a hair inside it", false, {30.9995f, 0}, 0.001f, {}, 0, {"scaledBox"}},
      {"negative box size counts as its magnitude", true, {30, 0}, 0, {-0.5f, -0.5f}, 0, {"scaledBox"}},
  };
  for (const ShapeCase& c : cases) {
    std::vector<Collider2D*> hits =
        c.box ? Physics2D::OverlapBoxAll(c.center, c.size, c.degrees) : Physics2D::OverlapCircleAll(c.center, c.radius);
    EXPECT_EQ(Names(hits), c.hits) << c.what;
    Collider2D* any =
        c.box ? Physics2D::OverlapBox(c.center, c.size, c.degrees) : Physics2D::OverlapCircle(c.center, c.radius);
    // Only whether something was found is compared: with several hits, as for the large circle,
    // the test doesn't fix which one the single query returns.
    EXPECT_EQ(any != nullptr, !c.hits.empty()) << c.what;
  }
}

// NameToLayer gives an index, which is what an object stores, while GetMask gives a set of bits,
// which is what a query takes.
TEST_F(Physics2DQueryTest, LayerMasksSelectByTheObjectsLayer) {
  const Vector2 at{50, 0};
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll(at, 0.5f, LayerMask::GetMask({"Enemy"}))),
            std::vector<std::string>{"enemy"});
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll(at, 0.5f, LayerMask::GetMask({"Tower", "Default"}))),
            std::vector<std::string>{});
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll(at, 0.5f, LayerMask::GetMask({"Tower", "Enemy"}))),
            std::vector<std::string>{"enemy"});
  // The circle does cover this point; the mask alone hides it, as the next check with all layers
  // shows.
  EXPECT_EQ(Physics2D::OverlapPoint(at, LayerMask::GetMask({"Default"})), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint(at, Physics2D::kAllLayers), nullptr);
  // The layer is read at query time.
  Physics2D::OverlapPoint(at)->gameObject()->layer = LayerMask::NameToLayer("Tower");
  EXPECT_EQ(Physics2D::OverlapPoint(at, LayerMask::GetMask({"Enemy"})), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint(at, LayerMask::GetMask({"Tower"})), nullptr);
}

// No frame is stepped anywhere in this test, so each query has to pick up the transform and shape
// changes by itself.
TEST_F(Physics2DQueryTest, QueriesSeeMovesAndResizesWithoutAFrame) {
  // The fixture keeps no pointers, so the circle is fetched by a query at its known place.
  Collider2D* circle = Physics2D::OverlapPoint({0, 0});
  ASSERT_NE(circle, nullptr);
  circle->transform()->SetPosition({5, 5, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), circle);
  // The cast holds because only the circle covers the origin. The point checked next is 2.5 from
  // the centre: outside the old radius of 1, inside the new one of 3.
  static_cast<CircleCollider2D*>(circle)->SetRadius(3.0f);
  EXPECT_EQ(Physics2D::OverlapPoint({7.5f, 5}), circle);
  // Turning a parent moves its child's shape.
  ASSERT_NE(Physics2D::OverlapPoint({60, 1.9f}), nullptr);
  // With the parent unturned the child sits at (61, 0) and its box is centred at (61.5, 0),
  // spanning x from 61 to 62, so (61.9, 0) is inside.
  SceneManager::Find("parent")->transform()->SetEulerAngles({0, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({60, 1.9f}), nullptr);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({61.9f, 0})), std::vector<std::string>{"child"});
}

TEST_F(Physics2DQueryTest, LeavesOutDisabledInactiveAndDestroyPending) {
  std::array<CircleCollider2D*, 4> stack{};
  const char* names[] = {"kept", "disabled", "inactive", "destroyed"};
  // All four share one spot and size, so only their state can tell them apart.
  for (int i = 0; i < 4; ++i) stack[i] = Circle(names[i], {-20, 0}, 1.0f);
  stack[1]->SetEnabled(false);
  stack[2]->gameObject()->SetActive(false);
  // No frame runs before the queries, so this covers the time between the Destroy call and the end
  // of the frame.
  Destroy(stack[3]->gameObject());
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({-20, 0}, 0.5f)), std::vector<std::string>{"kept"});
  // The collider's own point test follows the same rule as the queries.
  EXPECT_FALSE(stack[1]->OverlapPoint({-20, 0}));
  stack[1]->SetEnabled(true);
  stack[2]->gameObject()->SetActive(true);
  // The two switched back on return without a frame; the one waiting for destruction stays out.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({-20, 0})), (std::vector<std::string>{"disabled", "inactive", "kept"}));
}

TEST_F(Physics2DQueryTest, NonAllocFillsAtMostTheSpan) {
  for (const char* name : {"a", "b", "c"}) Circle(name, {-30, 0}, 1.0f);
  std::array<Collider2D*, 2> two{};
  // The return value is the number written, not the number overlapping: three circles lie here,
  // but the span holds two.
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({-30, 0}, 0.1f, two), 2);
  EXPECT_NE(two[0], two[1]);
  std::array<Collider2D*, 8> eight{};
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({-30, 0}, 0.1f, eight), 3);
  EXPECT_EQ(Physics2D::OverlapBoxNonAlloc({-30, 0}, {0.1f, 0.1f}, 30, eight), 3);
  // An empty span is valid input and gives 0.
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({-30, 0}, 0.1f, std::span<Collider2D*>()), 0);
}

TEST_F(Physics2DQueryTest, NonFiniteQueryIsAnErrorAndFindsNothing) {
  // The capture has to exist before the queries run for their errors to be recorded.
  wktest::LogCapture log;
  EXPECT_TRUE(Physics2D::OverlapCircleAll({NAN, 0}, 1.0f).empty());
  EXPECT_TRUE(Physics2D::OverlapBoxAll({0, 0}, {1, 1}, INFINITY).empty());
  EXPECT_TRUE(log.AnyErrorContains("OverlapCircle", "not finite"));
  EXPECT_TRUE(log.AnyErrorContains("OverlapBox", "not finite"));
}

TEST_F(Physics2DQueryTest, NonFinitePlacementIsReportedOnceAndKeepsTheLastValidOne) {
  wktest::LogCapture log;
  Collider2D* circle = Physics2D::OverlapPoint({0, 0});
  ASSERT_NE(circle, nullptr);
  circle->transform()->SetPosition({NAN, 0, 0});
  world.StepFrames(2);
  // The position is still NaN here, so the placement goes from one broken state to another without
  // a valid one between. That must not count as a second error.
  circle->transform()->SetLocalScale({INFINITY, 1, 1});
  world.StepFrame();
  // The circle is still found where it last had a valid placement.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), circle);
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_TRUE(log.AnyErrorContains("circle", "not finite"));
  // Both values need repair: the placement stays invalid until the position is set as well.
  circle->transform()->SetLocalScale({1, 1, 1});
  circle->transform()->SetPosition({-5, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({-5, 0}), circle);

  // Created with a broken placement: nowhere until it is valid.
  CircleCollider2D* broken = Circle("broken", {NAN, NAN}, 1.0f);
  // The first circle now covers only x from -6 to -4, so a hit here would mean the broken one had
  // been put at the origin by default.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  broken->transform()->SetPosition({-10, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({-10, 0}), broken);
}

TEST(Collider2DBoundsTest, CircleAndTurnedBoxBounds) {
  // This test has no fixture, so it needs its own world before any object is created.
  wktest::TestWorld world;
  CircleCollider2D* circle = Circle("c", {1, 2, 3}, 0.5f);
  circle->SetOffset({1, 0});
  // The larger scale, 2, makes the radius 1 and so the size 2 × 2. The offset scales too: 1 × 2
  // moves the centre from x = 1 to 3.
  circle->transform()->SetLocalScale({2, 1, 1});
  Bounds b = circle->bounds();
  EXPECT_FLOAT_EQ(b.center.x, 3);
  EXPECT_FLOAT_EQ(b.center.y, 2);
  EXPECT_FLOAT_EQ(b.center.z, 3);
  EXPECT_FLOAT_EQ(b.size.x, 2);
  EXPECT_FLOAT_EQ(b.size.y, 2);

  // 2 × 1 turned 30°: extents (cos30 + sin30 / 2, sin30 + cos30 / 2); the offset (0, 1) turns too.
  BoxCollider2D* box = Box("b", {0, 0}, {2, 1}, 30.0f);
  box->SetOffset({0, 1});
  b = box->bounds();
  const float c30 = std::cos(30 * Mathf::Deg2Rad), s30 = std::sin(30 * Mathf::Deg2Rad);
  // Turning (0, 1) by 30° gives (-sin30, cos30), about (-0.5, 0.866). With extents of about
  // (1.116, 0.933), the left side is near -1.616 and the top near 1.799.
  EXPECT_NEAR(b.center.x, -s30, 1e-5f);
  EXPECT_NEAR(b.center.y, c30, 1e-5f);
  EXPECT_NEAR(b.extents().x, c30 + s30 * 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents().y, s30 + c30 * 0.5f, 1e-5f);
  EXPECT_NEAR(b.min().x, -s30 - (c30 + s30 * 0.5f), 1e-5f);
  EXPECT_NEAR(b.max().y, c30 + s30 + c30 * 0.5f, 1e-5f);
}

TEST(BoundsTest, ContainsAndIntersectsIncludeTheFaces) {
  // The second argument is the full size, not the half extents: this spans -1 to 1 in x and y and
  // is flat at z = 0.
  const Bounds a({0, 0, 0}, {2, 2, 0});
  EXPECT_TRUE(a.Contains({1, -1, 0}));
  EXPECT_FALSE(a.Contains({1.01f, 0, 0}));
  // Spans x from 1 to 3, sharing only the face at x = 1. Moved to 2.1 it starts at 1.1 and misses.
  EXPECT_TRUE(a.Intersects(Bounds({2, 0, 0}, {2, 2, 0})));
  EXPECT_FALSE(a.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 0})));
  // Same place in x and y, but z runs from 4 to 6: depth counts as well.
  EXPECT_FALSE(a.Intersects(Bounds({0, 0, 5}, {2, 2, 2})));
}

TEST(LayerMaskTest, NamesMasksAndContentLayers) {
  wktest::LogCapture log;
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Soldier"), 13);
  // An unknown name gives -1, which has to be checked before use as an object's layer or a shift
  // count.
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::LayerToName(12), "Castle");
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask({"UI", "Enemy"}), (1 << 5) | (1 << 8));
  // An unknown name adds no bit and is logged, while the known names still count.
  EXPECT_EQ(LayerMask::GetMask({"Enemy", "Missing"}), 1 << 8);
  EXPECT_TRUE(log.AnyErrorContains("Missing"));

  EXPECT_TRUE(LayerMask::SetLayerName(20, "Boss"));
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Boss"}), 1 << 20);
  EXPECT_FALSE(LayerMask::SetLayerName(21, "Boss")) << "a name names one layer";
  EXPECT_FALSE(LayerMask::SetLayerName(2, "Mine")) << "built-in layers keep their names";
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Out"));
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  // An empty name clears the layer's entry, after which the old name is no longer found.
  EXPECT_TRUE(LayerMask::SetLayerName(20, ""));
  EXPECT_EQ(LayerMask::NameToLayer("Boss"), -1);
  // Bit 31 is the sign bit of an int, so this mask is negative and a test for "greater than zero"
  // would miss it.
  EXPECT_TRUE(LayerMask{1 << 31}.Includes(31));
  // Even with all bits set, 32 is out of range. Shifting a 32-bit int by 32 is undefined, so the
  // index must be checked before any shift.
  EXPECT_FALSE(LayerMask{-1}.Includes(32));
}

}  // namespace
