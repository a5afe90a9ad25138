// Cost of the floating numbers over a big battle, headless (no drawing):
//   DamageNumbersLive: one frame with `range` numbers on the field rising and being placed over
//     the camera's view of their points, none created.
//   DamageNumbersChurn: one frame in a steady stream of `range` new numbers a frame, each living
//     its half second (range × 45 on the field at once), labels taken from and returned to the pool.
// Each reports heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "screens/hud/battle_hud_prefab.h"
#include "screens/hud/damage_numbers_manager.h"

namespace {

using namespace platform;

constexpr double kStep = 1.0 / 90;

struct Field {
  Field() {
    Application::Initialize("Bench");
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 6.5f, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 8;
    Canvas* canvas = Canvas::Create("BattleHUD", 10);
    numbers = wardkeep::BuildBattleHudWidgets(canvas->transform(), camera).damageNumbers;
    Application::StepFrames(2, kStep);
  }
  ~Field() { Application::Shutdown(); }
  void Hit(int i) {
    const float x = static_cast<float>(i % 11) * 0.5f - 2.5f;
    const float y = static_cast<float>(i % 17) * 0.6f + 2.0f;
    numbers->CreateDamageText({x, y, 0}, 10 + i % 90, Color(0.97f, 0.77f, 0.2f, 1));
  }
  Camera* camera = nullptr;
  DamageNumbersManager* numbers = nullptr;
};

void DamageNumbersLive(benchmark::State& state) {
  Field field;
  for (int i = 0; i < state.range(0); ++i) field.Hit(i);
  for (DamageText* t : field.numbers->ActiveTexts()) t->SetLifeTime(1e9f);  // they stay for the run
  for (int i = 0; i < 10; ++i) Application::Step(kStep);
  const size_t before = bench::AllocationCount();
  for (auto _ : state) Application::Step(kStep);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / state.iterations());
  state.counters["live"] = static_cast<double>(field.numbers->ActiveTexts().size());
}

void DamageNumbersChurn(benchmark::State& state) {
  Field field;
  const int perFrame = static_cast<int>(state.range(0));
  int n = 0;
  for (int f = 0; f < 120; ++f) {  // warm: the pool holds what the stream needs
    for (int i = 0; i < perFrame; ++i) field.Hit(n++);
    Application::Step(kStep);
  }
  const size_t before = bench::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) field.Hit(n++);
    Application::Step(kStep);
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / state.iterations());
  state.counters["live"] = static_cast<double>(field.numbers->ActiveTexts().size());
}

}  // namespace

BENCHMARK(DamageNumbersLive)->Arg(100)->Arg(300);
BENCHMARK(DamageNumbersChurn)->Arg(1)->Arg(2)->Arg(4);
