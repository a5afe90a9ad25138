// Collision cost per frame, headless: 2,000 circle colliders (half of them triggers) drifting in a
// 60 × 60 field, every one moved each frame, so pairs keep entering and leaving; each collider's
// object counts its OnTriggerEnter2D calls. One iteration is one Application::Step(1/90) plus the
// moves. The target is well under 2 ms per frame and no allocation once warm.
//   MovingColliders/1: as described.
//   MovingColliders/0: the same objects and moves without colliders: the frame's own cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"

namespace {

using namespace platform;

constexpr int kColliders = 2000;
constexpr float kField = 60.0f;
constexpr double kFrame = 1.0 / 90.0;

int64_t g_enters = 0;

class EnterCounter : public Behaviour {
 public:
  void OnTriggerEnter2D(Collider2D&) override { ++g_enters; }
};

struct Mover {
  Transform* transform;
  Vector2 position;
  Vector2 velocity;
};

float Unit(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

void MoveAll(std::vector<Mover>& movers) {
  const float dt = static_cast<float>(kFrame);
  for (Mover& m : movers) {
    m.position += m.velocity * dt;
    if (m.position.x < 0 || m.position.x > kField) m.velocity.x = -m.velocity.x;
    if (m.position.y < 0 || m.position.y > kField) m.velocity.y = -m.velocity.y;
    m.transform->SetPosition(m.position);
  }
}

void MovingColliders(benchmark::State& state) {
  const bool withColliders = state.range(0) != 0;
  Application::Initialize("Bench");
  uint32_t seed = 7;
  std::vector<Mover> movers;
  movers.reserve(kColliders);
  for (int i = 0; i < kColliders; ++i) {
    GameObject* go = GameObject::Create("collider");
    Vector2 p{Unit(seed) * kField, Unit(seed) * kField};
    Vector2 v{(Unit(seed) - 0.5f) * 4.0f, (Unit(seed) - 0.5f) * 4.0f};
    go->transform()->SetPosition(p);
    if (withColliders) {
      auto* c = go->AddComponent<CircleCollider2D>();
      c->SetRadius(0.3f);
      c->SetIsTrigger(i % 2 == 0);
      go->AddComponent<EnterCounter>();
    }
    movers.push_back({go->transform(), p, v});
  }
  for (int i = 0; i < 180; ++i) {  // warm: two seconds of play
    MoveAll(movers);
    Application::Step(kFrame);
  }

  g_enters = 0;
  const uint64_t allocsBefore = bench::AllocationCount();
  for (auto _ : state) {
    MoveAll(movers);
    Application::Step(kFrame);
  }
  const uint64_t allocs = bench::AllocationCount() - allocsBefore;
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  state.counters["enter_calls_per_frame"] = static_cast<double>(g_enters) / frames;
  state.counters["bodies"] = Physics2D::BodyCount();
  Application::Shutdown();
}
BENCHMARK(MovingColliders)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
