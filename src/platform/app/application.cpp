/*
 * Drives the frame loop over static state: Step advances the clocks, then runs hooks, behaviours,
 * routines, tweens and scene loads in a fixed order. Initialize begins with Shutdown, so one
 * process can hold several runs; phase hooks outlive both, since neither touches g_hooks.
 * StepFrames and StepSeconds repeat Step until their limit or until Quit has raised its flag,
 * which Step itself does not check. OpenURL stands apart from the loop and records the addresses
 * it accepted.
 */
#include "platform/app/application.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "platform/app/input.h"
#include "platform/app/online_services.h"
#include "platform/core/debug.h"
#include "platform/core/player_loop.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/net/http.h"
#include "platform/physics/physics_world.h"
#include "platform/routines/routine.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/tween/tween.h"

namespace platform {
namespace {

struct Hook {
  int token;
  Application::Phase phase;
  std::function<void()> fn;
};
std::vector<Hook> g_hooks;
// An immutable copy that RunHooks walks; rebuilt only when the hooks change, so a frame allocates
// nothing and a hook may add or remove hooks while the copy is walked.
std::shared_ptr<const std::vector<Hook>> g_snapshot;
// Starts at 1 and is not reset by Initialize, so a token from an earlier run is not handed out
// again to another hook.
int g_nextHook = 1;
bool g_quit = false;
int g_exitCode = 0;
double g_fixedAccumulator = 0;
std::vector<std::string> g_openedUrls;

void RunHooks(Application::Phase phase) {
  if (!g_snapshot) g_snapshot = std::make_shared<const std::vector<Hook>>(g_hooks);
  // This second reference keeps the walked copy alive when a hook adds or removes hooks, which
  // drops g_snapshot. Such a change takes effect from the next RunHooks call: a hook removed
  // midway still runs if its turn was yet to come.
  std::shared_ptr<const std::vector<Hook>> hooks = g_snapshot;
  for (const Hook& h : *hooks)
    if (h.phase == phase) h.fn();
}

}  // namespace

int Application::targetFrameRate = 90;
bool Application::isHeadless = true;

std::string Application::version() { return WARDKEEP_VERSION; }

void Application::Initialize(const std::string& firstScene) {
  Shutdown();
  Time::Reset();
  PhysicsWorld::ResetLayerCollisions();  // every run starts with all layers colliding
  g_quit = false;
  g_exitCode = 0;
  g_fixedAccumulator = 0;
  g_openedUrls.clear();
  OnlineServices::Reset();
  SceneManager::Initialize(firstScene);
}

void Application::Shutdown() {
  // Requests of this run never answer into the teardown or the next run.
  Http::AbandonAll();
  // Routines and tweens end before the objects they point at; the second reset ends what the
  // teardown's OnDisable / OnDestroy callbacks started.
  RoutineScheduler::Reset();
  Tweens::Reset();
  SceneManager::Shutdown();
  RoutineScheduler::Reset();
  Tweens::Reset();
  PlayerLoop::Reset();
  Input::Clear();
  Prefs::Close();
  Files::FinishKeptWrites();
  Http::AbandonAll();  // any the teardown started
}

void Application::Step(double dt) {
  // The clocks must not run backwards, so a negative step counts as a frame of length zero.
  if (dt < 0) dt = 0;
  Time::unscaledDeltaTime = static_cast<float>(dt);
  Time::unscaledTimeAsDouble += dt;
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  // Follows the stepped time, not the wall clock, so headless runs see the same value for the same
  // steps.
  Time::realtimeSinceStartup = Time::unscaledTimeAsDouble;
  double scaled = dt * Time::timeScale;
  Time::deltaTime = static_cast<float>(scaled);
  Time::timeAsDouble += scaled;
  Time::time = static_cast<float>(Time::timeAsDouble);
  ++Time::frameCount;

  PlayerLoop::SetInFrame(true);
  Input::BeginFrame();
  RunHooks(Phase::Input);
  PlayerLoop::RunStart();
  if (scaled > 0) {
    g_fixedAccumulator += scaled;
    Time::inFixedTimeStep = true;
    // FixedUpdate code reads deltaTime as the fixed step, so the frame's own value is kept here
    // and put back before Update. Whatever is left in the accumulator carries over: with a fixed
    // step of 0.02, a scaled frame of 0.05 runs two steps and leaves 0.01. fixedDeltaTime must
    // stay above 0, or the loop would not end.
    const float frameDelta = Time::deltaTime;
    while (g_fixedAccumulator >= Time::fixedDeltaTime) {
      g_fixedAccumulator -= Time::fixedDeltaTime;
      Time::fixedTime += Time::fixedDeltaTime;
      Time::deltaTime = Time::fixedDeltaTime;
      PlayerLoop::RunFixedUpdate();
    }
    Time::deltaTime = frameDelta;
    Time::inFixedTimeStep = false;
  }
  PlayerLoop::RunUpdate();
  RoutineScheduler::Tick();
  Tweens::Update();
  if (scaled > 0) RunHooks(Phase::Physics);
  PlayerLoop::RunLateUpdate();
  PlayerLoop::FlushDestroyed();
  SceneManager::ProcessPendingLoads();
  PlayerLoop::SetInFrame(false);
  RunHooks(Phase::EndOfFrame);
  Prefs::Tick(Time::unscaledTimeAsDouble);
  RunHooks(Phase::Render);
}

void Application::StepFrames(int frames, double dt) {
  for (int i = 0; i < frames && !g_quit; ++i) Step(dt);
}

void Application::StepSeconds(double seconds, double step) {
  // The small allowance absorbs rounding: 90 steps of 1/90 may add up to a hair under 1 second,
  // and without it a 91st step would run. step must be above 0 for the clock to reach the end.
  double end = Time::unscaledTimeAsDouble + seconds - 1e-9;
  while (Time::unscaledTimeAsDouble < end && !g_quit) Step(step);
}

void Application::Quit(int code) {
  g_quit = true;
  g_exitCode = code;
}
bool Application::quitRequested() { return g_quit; }
int Application::exitCode() { return g_exitCode; }

bool Application::IsWebAddress(std::string_view url) {
  // Folds just the address to lower case, so the scheme passed in must already be lower case.
  auto startsWith = [url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  size_t hostStart = 0;
  if (startsWith("https://"))
    hostStart = 8;
  else if (startsWith("http://"))
    hostStart = 7;
  else
    return false;
  if (hostStart >= url.size() || url[hostStart] == '/') return false;  // no host
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;  // spaces and control characters
  }
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Debug::LogError("Application::OpenURL: refused \"" + url + "\": not an http:// or https:// address");
    return false;
  }
  // SDL_OpenURL returns 0 on success. A failed hand-over returns before the push below, so it is
  // not recorded.
  if (!isHeadless && SDL_OpenURL(url.c_str()) != 0) {
    Debug::LogError("Application::OpenURL: the system could not open \"" + url + "\": " + SDL_GetError());
    return false;
  }
  g_openedUrls.push_back(url);
  return true;
}

const std::vector<std::string>& Application::OpenedURLs() { return g_openedUrls; }

int Application::AddPhaseHook(Phase phase, std::function<void()> hook) {
  g_hooks.push_back({g_nextHook, phase, std::move(hook)});
  g_snapshot.reset();
  return g_nextHook++;
}

void Application::RemovePhaseHook(int token) {
  std::erase_if(g_hooks, [token](const Hook& h) { return h.token == token; });
  g_snapshot.reset();
}

}  // namespace platform
