/*
 * Steps particle systems through simulated time and checks how many particles exist, how they move
 * and what they draw. A test sets up its system before the first frame, then compares the count
 * with what the rate and bursts give by that time. Where the lifetime outlasts the test, the count
 * equals the number emitted. Random values depend on the world's seed, and Time::timeScale is
 * shared state that the pause test sets back to 1.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/render_pipeline.h"
#include "render_test_util.h"
#include "support/test_world.h"

namespace {

using namespace platform;

ParticleSystem* MakeSystem(float rate, std::vector<ParticleSystem::Burst> bursts = {}) {
  auto* go = GameObject::Create("Sparks");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->rateOverTime = rate;
  ps->bursts = std::move(bursts);
  return ps;
}

class ParticleSystemTest : public wktest::WorldTest {};

TEST_F(ParticleSystemTest, BurstEmitsItsCountOncePerCycle) {
  ParticleSystem* ps = MakeSystem(0, {{0.0f, 30}});
  ps->startLifetime = 10;
  ps->duration = 0.5f;
  world.StepFrame();
  EXPECT_EQ(ps->particleCount(), 30);
  world.Step(0.3);
  EXPECT_EQ(ps->particleCount(), 30);
  // Looping: the burst fires again at the start of each cycle (0.5 s and 1.0 s).
  world.Step(0.9);
  // Bursts at 0, 0.5 and 1.0 s give 3 * 30; the clock stands a little past 1.2 s, short of the
  // fourth at 1.5 s.
  EXPECT_EQ(ps->particleCount(), 90);
}

TEST_F(ParticleSystemTest, RepeatedBurstCyclesAndMaxParticles) {
  // Four particles, three times, 0.1 s apart: the bursts at 0.1, 0.2 and 0.3 s make 12.
  ParticleSystem* ps = MakeSystem(0, {{0.1f, 4, 3, 0.1f}});
  ps->loop = false;
  ps->duration = 1;
  ps->startLifetime = 10;
  world.Step(0.5);
  EXPECT_EQ(ps->particleCount(), 12);
  ps->maxParticles = 15;
  // Only 3 of the 10 fit under the limit of 15.
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(ParticleSystemTest, RateEmitsOverTime) {
  ParticleSystem* ps = MakeSystem(50);
  ps->startLifetime = 10;
  world.Step(1.0);
  EXPECT_NEAR(ps->particleCount(), 50, 1);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem* ps = MakeSystem(0, {{0.0f, 10}});
  ps->loop = false;
  ps->duration = 0.2f;
  ps->startLifetime = 0.5f;
  world.StepFrame();
  ASSERT_EQ(ps->particleCount(), 10);
  world.Step(0.45);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_FALSE(ps->isEmitting());  // past its duration
  EXPECT_TRUE(ps->isPlaying());    // until the last particle is gone
  world.Step(0.1);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishAndClearRemovesThem) {
  ParticleSystem* ps = MakeSystem(100);
  ps->startLifetime = 1;
  world.Step(0.5);
  const int live = ps->particleCount();
  ASSERT_GT(live, 40);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  // Stop ends playing at once although particles live on; a system that merely runs past its
  // duration still counts as playing until they are gone.
  EXPECT_FALSE(ps->isPlaying());
  world.Step(0.2);
  EXPECT_EQ(ps->particleCount(), live);  // no new ones, none old enough to die yet
  EXPECT_TRUE(ps->IsAlive());
  // The youngest particle was emitted just before Stop, so after 0.2 + 0.85 s it is past its
  // lifetime of 1 s.
  world.Step(0.85);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  world.Step(0.3);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isEmitting());  // Clear does not stop
  world.Step(0.1);
  EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PausedGameTimeFreezesUnlessUnscaled) {
  ParticleSystem* frozen = MakeSystem(100);
  ParticleSystem* live = MakeSystem(100);
  live->useUnscaledTime = true;
  world.Step(0.2);
  const int before = frozen->particleCount();
  const Vector2 first = frozen->particles()[0].position;
  const int liveBefore = live->particleCount();
  Time::timeScale = 0;
  world.Step(0.3);
  EXPECT_EQ(frozen->particleCount(), before);
  EXPECT_EQ(frozen->particles()[0].position, first);
  EXPECT_GT(live->particleCount(), liveBefore);
  Time::timeScale = 1;
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlay) {
  ParticleSystem* ps = MakeSystem(100);
  ps->playOnAwake = false;  // set after AddComponent, before the first frame
  world.Step(0.2);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  world.Step(0.2);
  EXPECT_GT(ps->particleCount(), 0);
}

std::vector<ParticleSystem::Particle> RunSparks(uint32_t seed) {
  wktest::TestWorld world(seed);
  ParticleSystem* ps = MakeSystem(40, {{0.0f, 5}});
  ps->startSpeed = {1, 4};
  ps->startSize = {0.1f, 0.3f};
  ps->shape = ParticleSystem::Shape::Cone;
  ps->radius = 0.5f;
  ps->gravityModifier = 1;
  world.Step(0.5);
  // The particles are copied out before the world, and the system with it, is destroyed on return.
  return {ps->particles().begin(), ps->particles().end()};
}

TEST(ParticleSystemDeterminism, SameSeedSameParticles) {
  auto a = RunSparks(7), b = RunSparks(7), c = RunSparks(8);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  bool differs = a.size() != c.size();
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].size, b[i].size);
    // Runs with different seeds may differ in length, so c is read only as far as it goes.
    if (i < c.size() && !(a[i].position == c[i].position)) differs = true;
  }
  EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, ConeEmitsAlongTheTransformUpAndGravityPulls) {
  ParticleSystem* ps = MakeSystem(0, {{0.0f, 50}});
  ps->shape = ParticleSystem::Shape::Cone;
  ps->angle = 10;
  ps->startSpeed = 2;
  ps->transform()->SetEulerAngles({0, 0, -90});  // up now points along +X
  world.StepFrame();
  for (const auto& p : ps->particles()) {
    // At most 10 degrees off the axis at speed 2: x is at least 2 * cos 10° = 1.97 and y at most 2
    // * sin 10° = 0.35.
    EXPECT_GT(p.velocity.x, 1.9f);
    EXPECT_LT(std::abs(p.velocity.y), 0.4f);
  }
  ps->gravityModifier = 1;
  const float vy = ps->particles()[0].velocity.y;
  world.Step(0.1);
  EXPECT_NEAR(ps->particles()[0].velocity.y, vy - 0.981f, 0.1f);
}

TEST_F(ParticleSystemTest, DrawsOneQuadPerParticleSizedOverLifetime) {
  wktest::ScreenSize screen(1000, 1000);
  wktest::MakeCamera();  // 100 px per unit
  ParticleSystem* ps = MakeSystem(0, {{0.0f, 3}});
  ps->startSpeed = 0;
  ps->startSize = 1;
  ps->startLifetime = 1;
  ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
  ps->endColor = Color(1, 1, 1, 0);
  world.StepFrame();
  DrawList list;
  RenderPipeline::BuildFrame(list);
  ASSERT_EQ(list.commands.size(), 3u);
  const float young = list.commands[0].rect.width;
  // The first frame may already have shrunk it a little from the full 100 pixels, hence the
  // tolerance.
  EXPECT_NEAR(young, 100, 2);
  world.Step(0.5);
  RenderPipeline::BuildFrame(list);
  // Still three, not six: BuildFrame starts the list afresh.
  ASSERT_EQ(list.commands.size(), 3u);
  // Half the lifetime is gone, so the curve gives half of 100 pixels, and the alpha is halfway to
  // the end colour's 0.
  EXPECT_NEAR(list.commands[0].rect.width, 50, 2);
  EXPECT_NEAR(list.commands[0].color.a, 0.5f, 0.02f);
  EXPECT_EQ(list.commands[0].rect.center(), Vector2(500, 500));
}

}  // namespace
