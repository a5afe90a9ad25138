/*
 * Connects an SDL window to Application. Open builds the video system, window, renderers, render
 * hook and audio in that order, and Close takes them down in reverse, skipping what was not made.
 * Run repeats one cycle: poll events, queue script events, step, present, wait; drawing happens
 * inside the step, through the hook. HandleEvent turns SDL events into Input events, scaled and
 * flipped with the size that UpdateScreenSize keeps in Screen, and FingerSlots gives touches their
 * small pointer ids.
 */
#include "platform/app/sdl_driver.h"

#include <SDL.h>

#include <algorithm>

#include "platform/app/application.h"
#include "platform/app/input.h"
#include "platform/app/input_script.h"
#include "platform/app/screen.h"
#include "platform/audio/audio.h"
#include "platform/audio/sdl_audio_player.h"
#include "platform/core/debug.h"
#include "platform/core/time.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_renderer.h"

namespace platform {
namespace {

// Starts or stops the system's text input (on phones, the on-screen keyboard) when a field gains
// or loses focus. `on` is what was last applied.
void SyncTextInput(bool& on) {
  const bool want = Input::TextInputActive();
  if (want == on) return;
  if (want)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  on = want;
}

}  // namespace

SdlDriver::SdlDriver() = default;
SdlDriver::~SdlDriver() { Close(); }

// In a 450 x 1000 window with a 900 x 2000 drawable both scales are 2, so point (100, 50) becomes
// (200, 1900). A window side of zero uses a scale of 1 to avoid dividing by it.
Vector2 SdlDriver::WindowToScreen(Vector2 point, Vector2 window, Vector2 drawable) {
  const float sx = window.x > 0 ? drawable.x / window.x : 1.0f;
  const float sy = window.y > 0 ? drawable.y / window.y : 1.0f;
  return {point.x * sx, drawable.y - point.y * sy};
}

Vector2 SdlDriver::TouchToScreen(Vector2 normalised, Vector2 drawable) {
  return {normalised.x * drawable.x, (1.0f - normalised.y) * drawable.y};
}

double SdlDriver::ClampStep(double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN
  return std::min(seconds, maxStep);
}

bool SdlDriver::Open(const Options& options, std::string& error) {
  // Opening again first releases the earlier window and everything built on it.
  Close();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  // Set only once the start has succeeded, so that Close gives back exactly what was taken from
  // SDL.
  videoInit_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.width), std::max(1, options.height), flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!sdlRenderer_) {
    Debug::LogWarning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software.");
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdlRenderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    Close();
    return false;
  }
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
  Renderer::SetCurrent(renderer_.get());
  // The returned id is kept so Close can remove the hook; 0 stands for no hook.
  renderHook_ = Application::AddPhaseHook(Application::Phase::Render, [] { RenderPipeline::RenderFrame(); });
  // Screen must hold the real drawable size before the first frame, since pointer positions are
  // mapped with it.
  UpdateScreenSize();
  Application::isHeadless = false;
  // Desktop builds start with text input on; it stays off until a field has focus.
  SDL_StopTextInput();

  if (options.audio) {
    auto player = std::make_unique<SdlAudioPlayer>();
    // Open() logs why when there is no device; the recording player stays then.
    if (player->Open()) {
      audio_ = std::move(player);
      Audio::SetPlayer(audio_.get());
    }
  }
  return true;
}

void SdlDriver::Close() {
  // The player is unset before it is destroyed, so Audio::Player falls back to the recorder and
  // not to a dangling pointer.
  if (audio_) {
    Audio::SetPlayer(nullptr);
    audio_.reset();
  }
  if (renderHook_) {
    Application::RemovePhaseHook(renderHook_);
    renderHook_ = 0;
  }
  // renderer_ was built on sdlRenderer_, so it goes first; the SDL renderer in turn goes before
  // its window.
  if (renderer_) {
    Renderer::SetCurrent(nullptr);
    renderer_.reset();
  }
  if (sdlRenderer_) {
    SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  // Closing a driver that never started video leaves isHeadless as it was.
  if (videoInit_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoInit_ = false;
    Application::isHeadless = true;
  }
  fingers_.Clear();
}

void SdlDriver::UpdateScreenSize() {
  int w = 0, h = 0;
  // The renderer's output size is preferred, as those are the pixels drawn to. If that query fails
  // or gives an empty size, the window's pixel size is used.
  if (sdlRenderer_ && SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) == 0 && w > 0 && h > 0) {
    Screen::SetSize(w, h);
    return;
  }
  if (window_) {
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    Screen::SetSize(w, h);
  }
}

void SdlDriver::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Application::Quit(0);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        UpdateScreenSize();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The textures of the backend's caches are gone with the targets.
      if (renderer_) renderer_->ClearCaches();
      UpdateScreenSize();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // Touches arrive as finger events; the mouse copies SDL makes of them would double them.
      const bool isButton = e.type != SDL_MOUSEMOTION;
      if ((isButton ? e.button.which : e.motion.which) == SDL_TOUCH_MOUSEID) break;
      if (isButton && e.button.button != SDL_BUTTON_LEFT) break;
      int ww = 0, wh = 0;
      // Mouse positions come in window points, so the scale needs the window size in points too,
      // not in pixels.
      SDL_GetWindowSize(window_, &ww, &wh);
      Vector2 point = isButton ? Vector2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)}
                               : Vector2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      PointerEvent p;
      p.type = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down
               : e.type == SDL_MOUSEBUTTONUP ? PointerEvent::Type::Up
                                             : PointerEvent::Type::Move;
      p.position = WindowToScreen(point, {static_cast<float>(ww), static_cast<float>(wh)},
                                  {static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
      Input::Push(p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      HandleFinger(e);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key is one press, except Backspace while typing: holding it keeps deleting.
      if (e.key.repeat && !(Input::TextInputActive() && e.key.keysym.sym == SDLK_BACKSPACE)) break;
      Input::Push(KeyEvent{static_cast<int32_t>(e.key.keysym.sym), e.type == SDL_KEYDOWN});
      break;
    case SDL_TEXTINPUT:
      Input::Push(TextEvent{e.text.text});
      break;
    default:
      break;
  }
}

void SdlDriver::HandleFinger(const SDL_Event& e) {
  const int64_t finger = static_cast<int64_t>(e.tfinger.fingerId);
  // Motion or lift of a finger that went down before the window saw it is dropped.
  const int id = e.type == SDL_FINGERDOWN ? fingers_.Down(finger) : fingers_.Find(finger);
  if (id < 0) return;
  PointerEvent p;
  p.type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
           : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                    : PointerEvent::Type::Move;
  p.pointerId = id;
  p.touchCount = fingers_.count();  // the lifting finger still counts
  p.position = TouchToScreen({e.tfinger.x, e.tfinger.y},
                             {static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
  Input::Push(p);
  // The slot is freed last, because the id and touch count above still need it.
  if (e.type == SDL_FINGERUP) fingers_.Up(finger);
}

// With fingers at ids 0, 1 and 2, lifting the first frees 0 and the next new finger takes it,
// while the others keep 1 and 2.
int FingerSlots::Down(int64_t finger) {
  if (int id = Find(finger); id >= 0) return id;
  auto slot = std::find(slots_.begin(), slots_.end(), int64_t{-1});
  // insert returns an iterator that is valid even when the vector had to move its storage.
  if (slot == slots_.end()) slot = slots_.insert(slots_.end(), -1);
  *slot = finger;
  return static_cast<int>(slot - slots_.begin());
}

int FingerSlots::Find(int64_t finger) const {
  // Free slots hold -1, so a negative finger would otherwise match one of them.
  if (finger < 0) return -1;
  auto slot = std::find(slots_.begin(), slots_.end(), finger);
  return slot == slots_.end() ? -1 : static_cast<int>(slot - slots_.begin());
}

// Only free slots at the end are removed; erasing one in the middle would shift the ids of fingers
// still down.
void FingerSlots::Up(int64_t finger) {
  if (int id = Find(finger); id >= 0) slots_[id] = -1;
  while (!slots_.empty() && slots_.back() < 0) slots_.pop_back();
}

int FingerSlots::count() const {
  // Gaps left by lifted fingers are not counted, so this can be less than slots_.size().
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](int64_t f) { return f >= 0; }));
}

void SdlDriver::WaitForFrameTarget(uint64_t frameStart) {
  if (Application::targetFrameRate <= 0) return;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double target = 1.0 / Application::targetFrameRate;
  auto elapsed = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency; };
  // Sleep for most of what is left (the scheduler may oversleep by a millisecond or two), then
  // yield until the target instead of burning the core.
  double left = target - elapsed();
  // At 60 frames a second with 6 ms used, about 10.7 ms are left: it sleeps 9 ms and yields for
  // the rest. The test also keeps a late frame's negative remainder out of the unsigned cast.
  if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000.0));
  while (elapsed() < target) SDL_Delay(0);
}

void SdlDriver::ApplySleepTimeout() {
  const bool awake = Screen::sleepTimeout == Screen::NeverSleep;
  // Compares only awake or not, so a timeout other than NeverSleep counts as SystemSetting.
  if (awake == (appliedSleepTimeout_ == Screen::NeverSleep)) return;
  if (awake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
  appliedSleepTimeout_ = Screen::sleepTimeout;
}

int SdlDriver::Run(const RunOptions& options) {
  if (!isOpen()) return 0;
  int frames = 0;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t previous = SDL_GetPerformanceCounter();
  bool first = true;
  // Starts from what SDL reports, so the first SyncTextInput acts only on a real difference.
  bool textInput = SDL_IsTextInputActive() == SDL_TRUE;
  while (!Application::quitRequested() && (options.maxFrames < 0 || frames < options.maxFrames)) {
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    double dt;
    // A fixed step is used as given, without the maxStep cut. The first frame has no earlier one
    // to measure from and takes the nominal length, 1/60 s at a target of 60. Later frames measure
    // from start to start, so the wait is included.
    if (options.fixedStep > 0) {
      dt = options.fixedStep;
    } else if (first) {
      dt = Application::targetFrameRate > 0 ? 1.0 / Application::targetFrameRate : 0;
    } else {
      dt = ClampStep(static_cast<double>(frameStart - previous) / frequency);
    }
    previous = frameStart;
    first = false;

    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    // Runs before Step so that due events are queued for this frame. With the clock at 1.00 and a
    // step of 0.02, an event at 1.01 goes in now.
    if (options.script) options.script->PushDue(Time::unscaledTimeAsDouble + dt);

    Application::Step(dt);  // renders in its Render phase
    ApplySleepTimeout();
    // Follows the step, so a focus change made in this frame takes effect at once.
    SyncTextInput(textInput);
    ++frames;
    // frames is already counted up, so with maxFrames 10 the tenth frame is the last. A quit
    // during polling or the step still lets this frame be presented.
    const bool last = Application::quitRequested() || frames == options.maxFrames;
    if (options.afterRender) options.afterRender(last);
    SDL_RenderPresent(sdlRenderer_);
    if (options.fixedStep <= 0 && !last) WaitForFrameTarget(frameStart);
  }
  return frames;
}

}  // namespace platform
