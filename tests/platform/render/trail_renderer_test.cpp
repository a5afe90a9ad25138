/*
 * Runs a trail on a moving object and checks when points are recorded, when they expire and what
 * strip is drawn from them. Mover shifts the object in Update, the stepped world lets the trail
 * sample its position, and the tests read the points or build a frame. The expected counts rest on
 * 90 frames a second.
 */
#include "platform/render/trail_renderer.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/render_pipeline.h"
#include "render_test_util.h"
#include "support/test_world.h"

namespace {

using namespace platform;

class Mover : public Behaviour {
 public:
  Vector3 velocity;  // units per second
  // Uses the scaled frame time, so the object stands still while Time::timeScale is 0.
  void Update() override { transform()->Translate(velocity * Time::deltaTime); }
};

class TrailRendererTest : public wktest::WorldTest {
 protected:
  TrailRenderer* MakeTrail(Vector3 velocity) {
    auto* go = GameObject::Create("Arrow");
    go->AddComponent<Mover>()->velocity = velocity;
    return go->AddComponent<TrailRenderer>();
  }
};

TEST_F(TrailRendererTest, SamplesWhenMovedFarEnough) {
  TrailRenderer* trail = MakeTrail({4.5f, 0, 0});  // 0.05 units a frame at 90 frames a second
  // Slightly less than the 0.1 units covered in two frames, so that float rounding cannot push a
  // sample to the third frame.
  trail->minVertexDistance = 0.09f;
  trail->time = 10;
  world.StepFrames(21);
  // The first point, then one every second frame.
  EXPECT_NEAR(trail->positionCount(), 11, 1);
  const auto& pts = trail->points();
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_GE(Vector2::Distance(pts[i - 1].position, pts[i].position), 0.09f);
}

TEST_F(TrailRendererTest, PointsExpireAfterTheirTime) {
  TrailRenderer* trail = MakeTrail({9, 0, 0});
  trail->time = 0.2f;
  // Without a minimum distance a point is taken every frame, so 0.2 s at 90 frames a second holds
  // 18.
  trail->minVertexDistance = 0;
  world.Step(0.5);
  // Only the last 0.2 s of points are alive.
  EXPECT_NEAR(trail->positionCount(), 18, 1);
  EXPECT_GE(trail->points().front().time, Time::timeAsDouble - 0.2 - 1e-6);
  trail->emitting = false;
  // Longer than the 0.2 s lifetime, so with no new points coming in the whole trail has run out.
  world.Step(0.25);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, PausedGameKeepsPointsAndClearEmpties) {
  TrailRenderer* trail = MakeTrail({9, 0, 0});
  trail->time = 0.2f;
  world.Step(0.1);
  const int count = trail->positionCount();
  ASSERT_GT(count, 0);
  Time::timeScale = 0;
  // One real second is five lifetimes, so the points survive only if their age follows scaled
  // time.
  world.Step(1.0);
  EXPECT_EQ(trail->positionCount(), count);
  Time::timeScale = 1;
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, DrawsAStripThatNarrowsTowardsTheTail) {
  wktest::ScreenSize screen(1000, 1000);
  wktest::MakeCamera();
  TrailRenderer* trail = MakeTrail({9, 0, 0});
  trail->time = 1;
  trail->startWidth = 0.4f;
  trail->endWidth = 0;
  trail->minVertexDistance = 0;
  world.Step(0.3);
  DrawList list;
  RenderPipeline::BuildFrame(list);
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawCommand& c = list.commands[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Triangles);
  EXPECT_EQ(c.vertexCount % 2, 0u);
  // The strip has two vertices per point and two triangles between neighbouring points: 10
  // vertices are 5 pairs, hence 4 quads and 24 indices.
  EXPECT_EQ(c.indexCount, (c.vertexCount / 2 - 1) * 6);
  // Measures across the strip at one point, in pixels; pair 0 belongs to the oldest point.
  auto width = [&](uint32_t pair) {
    return Vector2::Distance(list.vertices[c.firstVertex + 2 * pair].position,
                             list.vertices[c.firstVertex + 2 * pair + 1].position);
  };
  const uint32_t last = c.vertexCount / 2 - 1;
  EXPECT_LT(width(0), width(last));  // the oldest point is the narrowest
  EXPECT_NEAR(width(last), 40, 2);   // 0.4 units at 100 px per unit at the object
}

}  // namespace
