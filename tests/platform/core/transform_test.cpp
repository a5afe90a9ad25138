/*
 * Checks how local, parent and world placement turn into one another, using values small enough to
 * work out by hand. The tests set one side, read the other and compare with a tolerance for float
 * rounding. The last test covers the hierarchy itself: the order of children and the refusal of
 * cycles.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "support/test_world.h"

using namespace platform;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = wktest::WorldTest;

TEST_F(TransformTest, WorldFollowsParentTranslationRotationAndScale) {
  Transform* p = GameObject::Create("p")->transform();
  Transform* c = GameObject::Create("c", p)->transform();
  p->SetPosition({10, 0, 0});
  p->SetLocalEulerAngles({0, 0, 90});
  p->SetLocalScale({2, 2, 2});
  c->SetLocalPosition({1, 0, 0});
  ExpectNear(c->position(), {10, 2, 0});  // +X of the parent points to +Y after +90° about Z
  ExpectNear(c->up(), {-1, 0, 0});
  c->SetPosition({10, 4, 0});
  // The way back undoes each step: (10, 4, 0) less the parent's position is (0, 4, 0), turned by
  // -90° it is (4, 0, 0), and halved it is (2, 0, 0).
  ExpectNear(c->localPosition(), {2, 0, 0});
  ExpectNear(c->lossyScale(), {2, 2, 2});
  ExpectNear(p->InverseTransformPoint(c->position()), c->localPosition());
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementByDefault) {
  Transform* p = GameObject::Create("p")->transform();
  p->SetPosition({5, 5, 0});
  p->SetLocalEulerAngles({0, 0, 45});
  Transform* c = GameObject::Create("c")->transform();
  c->SetPosition({1, 2, 0});
  c->SetParent(p);
  ExpectNear(c->position(), {1, 2, 0});
  // The world angle stays 0 under a parent turned by 45°, so the local rotation has to make up the
  // difference.
  ExpectNear(c->eulerAngles(), {0, 0, 0});
  // Passing false keeps the local values instead, so the world position changes to match them.
  c->SetParent(nullptr, false);
  ExpectNear(c->position(), c->localPosition());
}

TEST_F(TransformTest, EulerRoundTripAndUp) {
  struct Case {
    Vector3 euler;
    Vector3 up;
  };
  // A turn by z about the Z axis takes up to (-sin z, cos z, 0): 30° gives (-0.5, 0.866, 0).
  const Case cases[] = {{{0, 0, 0}, {0, 1, 0}}, {{0, 0, 90}, {-1, 0, 0}}, {{0, 0, 180}, {0, -1, 0}},
                        {{0, 0, 270}, {1, 0, 0}}, {{0, 0, 30}, {-0.5f, 0.8660254f, 0}}};
  Transform* t = GameObject::Create("t")->transform();
  for (const Case& c : cases) {
    t->SetLocalEulerAngles(c.euler);
    ExpectNear(t->up(), c.up);
    ExpectNear(t->rotation().eulerAngles(), c.euler, 1e-3f);
  }
  t->SetUp({1, 0, 0});
  ExpectNear(t->up(), {1, 0, 0});
}

TEST_F(TransformTest, SiblingOrderAndCycleGuard) {
  Transform* p = GameObject::Create("p")->transform();
  Transform* a = GameObject::Create("a", p)->transform();
  Transform* b = GameObject::Create("b", p)->transform();
  b->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), b);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  p->SetParent(a);  // would make a cycle: refused
  EXPECT_EQ(p->parent(), nullptr);
}

}  // namespace
