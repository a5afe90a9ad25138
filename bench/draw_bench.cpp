// Drawing cost per frame: 2,000 sprites (SpriteRenderers on objects, three SVG sprites at a few
// scales and rotations) and 200 text labels, built by the RenderPipeline.
//   DrawFrameWindow: RenderFrame + present with the SDL renderer in a real window (run under
//     xvfb-run where there is no display); skipped with a message when there is no video.
//   DrawFrameSoftware: the same frame on the software renderer of a surface (no window).
//   BuildFrameOnly: the world and label passes into the DrawList, no backend.
//   ParticlesWarm: 20 looping systems of about 250 live particles each, simulated and built.
// Each reports ms per frame and heap allocations per frame once warm.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/font.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace {

using namespace platform;

constexpr int kSprites = 2000;
constexpr int kLabels = 200;
constexpr int kWidth = 450, kHeight = 1000;

// The battle-like scene: a camera showing 10 units of height, sprites spread over the view,
// labels drawn by a pass in the UI's slot.
struct Scene {
  // Made once in Build, so the label pass formats no strings during measured frames.
  std::vector<std::string> labels;
  std::shared_ptr<Font> font;
  int labelPass = 0;

  // The pass added here captures this, so a Scene must stay at the same address from Build until
  // its destructor.
  void Build(int screenW, int screenH) {
    Application::Initialize("DrawBench");
    Screen::SetSize(screenW, screenH);
    // A fixed seed gives each run the same sprite positions, so timings can be compared.
    Random::InitState(42);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->orthographicSize = 5;
    const char* names[] = {"demo/castle", "demo/enemy", "demo/coin"};
    std::shared_ptr<Sprite> sprites[3];
    for (int i = 0; i < 3; ++i) sprites[i] = Sprite::Load(names[i]);
    // Half the view's width in world units: the half height of 5 times the aspect ratio, so 450 by
    // 1000 gives 2.25.
    const float halfW = 5.0f * static_cast<float>(screenW) / static_cast<float>(screenH);
    for (int i = 0; i < kSprites; ++i) {
      auto* go = GameObject::Create("Sprite");
      go->transform()->SetPosition({Random::Range(-halfW, halfW), Random::Range(-5.0f, 5.0f), 0});
      // The scale changes every three sprites while the image changes with each one, so all nine
      // pairs occur. Sprite 4 gets (4 / 3) % 3 = 1, hence scale 0.5, with image 1.
      const float scale = 0.25f + 0.25f * static_cast<float>((i / 3) % 3);
      go->transform()->SetLocalScale({scale, scale, 1});
      if (i % 4 == 0) go->transform()->SetEulerAngles({0, 0, static_cast<float>(i % 360)});
      auto* r = go->AddComponent<SpriteRenderer>();
      r->sprite = sprites[i % 3];
      r->sortingOrder = i % 5;
      if (i % 10 == 0) r->material = Material::Greyscale;
      // Comes second, so multiples of 50, which pass both tests, end as SolidColor. Of 2,000
      // sprites, 80 are SolidColor, 160 Greyscale and the rest keep their default.
      if (i % 25 == 0) r->material = Material::SolidColor;
    }
    font = Font::Default();
    labels.clear();
    for (int i = 0; i < kLabels; ++i) labels.push_back("Enemy " + std::to_string(i) + " hp " + std::to_string(i * 7));
    labelPass = RenderPipeline::AddPass(100, [this](DrawList& list) {
      for (int i = 0; i < kLabels; ++i) {
        // Scatters the labels by fixed strides, the same in every frame. At 450 by 1000, label 10
        // lands at x = 370 % 330 = 40 and y = 530. The width must be above 120 to keep the x
        // modulus positive.
        Vector2 at{static_cast<float>((i * 37) % (Screen::width - 120)), static_cast<float>((i * 53) % Screen::height)};
        list.AddText(font.get(), 18, labels[static_cast<size_t>(i)], at, Color::white());
      }
    });
  }

  // The pass goes first because it points into this object, then the current renderer is cleared
  // before the application shuts down. Callers declare their renderer before the Scene, so it is
  // still alive here.
  ~Scene() {
    RenderPipeline::RemovePass(labelPass);
    Renderer::SetCurrent(nullptr);
    Application::Shutdown();
  }
};

void Report(benchmark::State& state, uint64_t allocs) {
  const double frames = static_cast<double>(state.iterations());
  // An inverted rate yields time divided by value, and dividing the frames by 1000 turns seconds
  // into milliseconds: 500 frames in 2 s give 0.5 / 2 = 0.25, inverted to 4 ms.
  state.counters["ms_per_frame"] =
      benchmark::Counter(frames / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  state.counters["commands"] = static_cast<double>(RenderPipeline::lastFrame().commands.size());
}

void DrawFrameWindow(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(
        (std::string("no video (run under xvfb-run where there is no display): ") + SDL_GetError()).c_str());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("draw_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                        SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  // Falls back to SDL's software renderer when no accelerated one can be made; the label set at
  // the end tells which was used.
  if (window && !sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  // Also reached when the window itself failed. The error text is read before the clean-up calls,
  // which could replace it.
  if (!sdl) {
    state.SkipWithError((std::string("no window or renderer: ") + SDL_GetError()).c_str());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl, &info);
  int w = kWidth, h = kHeight;
  // With high DPI allowed, the output may have more pixels than the window's nominal size, so the
  // scene is built for the real output.
  SDL_GetRendererOutputSize(sdl, &w, &h);
  {
    // The inner block ends the scene, then the SdlRenderer, before the SDL renderer and window
    // they draw with are destroyed.
    auto renderer = std::make_unique<SdlRenderer>(sdl);
    Scene scene;
    scene.Build(w, h);
    Renderer::SetCurrent(renderer.get());
    auto frame = [&] {
      SDL_PumpEvents();
      RenderPipeline::RenderFrame();
      SDL_RenderPresent(sdl);
    };
    for (int i = 0; i < 10; ++i) frame();  // warm: every raster and label cached
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) frame();
    // The difference is taken before Report runs, so allocations made while filling the counters
    // are not charged to the frames.
    Report(state, bench::AllocationCount() - before);
    state.counters["sprite_textures"] = static_cast<double>(renderer->spriteTextureCount());
    state.SetLabel(std::string(info.name ? info.name : "?") + " " + std::to_string(w) + "x" + std::to_string(h));
    Renderer::SetCurrent(nullptr);
  }
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// Wall time is used because presenting may wait without using this thread's CPU time.
BENCHMARK(DrawFrameWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void DrawFrameSoftware(benchmark::State& state) {
  auto renderer = SdlRenderer::CreateSoftware(kWidth, kHeight);
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  Scene scene;
  scene.Build(kWidth, kHeight);
  Renderer::SetCurrent(renderer.get());
  for (int i = 0; i < 5; ++i) RenderPipeline::RenderFrame();
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) RenderPipeline::RenderFrame();
  Report(state, bench::AllocationCount() - before);
  Renderer::SetCurrent(nullptr);
}
BENCHMARK(DrawFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

void BuildFrameOnly(benchmark::State& state) {
  Scene scene;
  scene.Build(kWidth, kHeight);
  // One list serves all the frames, so storage grown during the warm-up can be reused in the
  // measured ones.
  DrawList list;
  for (int i = 0; i < 5; ++i) RenderPipeline::BuildFrame(list);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    RenderPipeline::BuildFrame(list);
    // Makes the built commands count as used, so the compiler can't treat the work as dead.
    benchmark::DoNotOptimize(list.commands.data());
  }
  // Fills its own counters instead of calling Report, which takes the command count from the
  // pipeline's last frame and not from this local list.
  const double frames = static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] =
      benchmark::Counter(frames / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
  state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BuildFrameOnly)->Unit(benchmark::kMicrosecond);

// Sets up its own camera without a Scene, so no sprites or labels add to the cost, and must
// therefore call Shutdown itself.
void ParticlesWarm(benchmark::State& state) {
  Application::Initialize("ParticleBench");
  Screen::SetSize(kWidth, kHeight);
  Random::InitState(7);
  auto* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->AddComponent<Camera>();
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < 20; ++i) {
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    // A grid of five columns and four rows, one unit apart: system 13 sits at x = 3 - 2 = 1, y = 2
    // - 2 = 0.
    ps->transform()->SetPosition({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f, 0});
    // 250 births a second with lifetimes averaging about 1 s hold some 250 particles per system,
    // about 5,000 in all.
    ps->rateOverTime = 250;
    ps->startLifetime = {0.5f, 1.5f};
    ps->startSpeed = {0.5f, 2.0f};
    ps->gravityModifier = 0.3f;
    ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    ps->endColor = Color(1, 1, 1, 0);
    ps->Play();
    systems.push_back(ps);
  }
  constexpr float kStep = 1.0f / 90.0f;
  DrawList list;
  auto frame = [&] {
    // The systems are advanced directly instead of through Application::Step, which leaves other
    // per-frame work out of the figure.
    for (ParticleSystem* ps : systems) ps->Simulate(kStep);
    RenderPipeline::BuildFrame(list);
  };
  // 300 steps of 1/90 s make 3.3 s, over twice the 1.5 s maximum lifetime, so deaths already
  // balance births when counting starts.
  for (int i = 0; i < 300; ++i) frame();  // warm: past the longest lifetime
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
  // Counted before Shutdown, while the systems behind these raw pointers still exist.
  int live = 0;
  for (ParticleSystem* ps : systems) live += ps->particleCount();
  state.counters["particles"] = live;
  Application::Shutdown();
}
BENCHMARK(ParticlesWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
