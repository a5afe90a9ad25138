#pragma once
// SdlDriver: the window driver of Application. Open() makes a resizable high-DPI window, a
// renderer (accelerated, else software) installed as Renderer::Current(), and the audio device
// (the recording player stays when there is none). Run() is the real-time loop: each frame it
// turns the window's events into Input events (pointer in screen pixels, origin bottom left) and
// Screen sizes, steps Application with the measured real step (or a fixed one), renders in the
// Render phase, presents, and waits for Application::targetFrameRate. Application::Quit or
// closing the window ends the loop. Close() (or the destructor) undoes Open.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/screen.h"
#include "platform/core/math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

class InputScript;
class SdlRenderer;
class SdlAudioPlayer;

// Touch fingers → pointer ids: a finger keeps the lowest id free when it went down, so the first
// finger of every new touch is pointer 0 (the pointer the UI follows).
class FingerSlots {
 public:
  int Down(int64_t finger);        // the finger's pointer id (its old one if already down)
  int Find(int64_t finger) const;  // -1 for a finger that is not down
  void Up(int64_t finger);
  int count() const;  // fingers down
  void Clear() { slots_.clear(); }

 private:
  std::vector<int64_t> slots_;  // finger id per pointer id, -1 when free
};

class SdlDriver {
 public:
  struct Options {
    int width = 450;  // window size in points
    int height = 1000;
    std::string title = "Wardkeep";
    bool audio = true;
    bool hidden = false;  // no visible window (tests)
  };
  struct RunOptions {
    int maxFrames = -1;    // < 0: until Quit
    double fixedStep = 0;  // > 0: every frame steps this much (deterministic runs), no waiting
    InputScript* script = nullptr;
    // Runs after each frame was stepped and drawn, before it is presented (the back buffer still
    // holds the frame). `lastFrame` is true for the frame that ends the run.
    std::function<void(bool lastFrame)> afterRender;
  };

  // A real step longer than this (a breakpoint, a stalled window) is cut to it.
  static constexpr double maxStep = 0.25;

  SdlDriver();
  ~SdlDriver();
  SdlDriver(const SdlDriver&) = delete;
  SdlDriver& operator=(const SdlDriver&) = delete;

  // False with `error` set when the video system, the window or the renderer cannot be made.
  bool Open(const Options& options, std::string& error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  // Returns the number of frames run.
  int Run(const RunOptions& options);

  // A window point (origin top left, y down, in window points) → screen pixels (origin bottom
  // left, y up) of a drawable of `drawable` pixels in a window of `window` points.
  static Vector2 WindowToScreen(Vector2 point, Vector2 window, Vector2 drawable);
  // A touch point normalised to 0..1 over the window (origin top left) → screen pixels.
  static Vector2 TouchToScreen(Vector2 normalised, Vector2 drawable);
  // A measured real step → the step the frame runs with (negative → 0, huge → maxStep).
  static double ClampStep(double seconds);

 private:
  void HandleEvent(const SDL_Event& event);
  void HandleFinger(const SDL_Event& event);
  // Re-reads the drawable size into Screen.
  void UpdateScreenSize();
  void WaitForFrameTarget(uint64_t frameStart);
  // Follows Screen::sleepTimeout with the system's screen saver.
  void ApplySleepTimeout();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<SdlAudioPlayer> audio_;
  int renderHook_ = 0;
  bool videoInit_ = false;
  int appliedSleepTimeout_ = Screen::SystemSetting;
  FingerSlots fingers_;
};

}  // namespace platform
