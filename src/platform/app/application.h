#pragma once
// Application: owns the frame loop. Each frame, in this order:
//   clocks (unscaled step from the driver; scaled step = unscaled × time scale)
//   → Input hooks (UI first, then world colliders) → Start of new behaviours
//   → FixedUpdate steps (only while game time runs) → Update → routines whose wait is over
//   → tweens → Physics hooks (overlap events; only when the scaled step is above 0)
//   → LateUpdate → end-of-frame destruction and pending scene loads → prefs write-behind
//   → Render hooks (window driver only).
// The driver (headless stepping or the real-time window loop) waits for the frame-rate target.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Application {
 public:
  enum class Phase { Input, Physics, Render, EndOfFrame };

  // Resets clocks, lists and scenes and creates an empty active scene named `firstScene`.
  static void Initialize(const std::string& firstScene = "Empty");
  // Tears down every scene (OnDisable/OnDestroy run), kills routines and tweens, closes prefs.
  static void Shutdown();

  // Runs one frame with the given real step in seconds.
  static void Step(double unscaledDeltaTime);
  static void StepFrames(int frames, double unscaledDeltaTime);
  // Steps whole frames of `step` until at least `seconds` of real time have passed.
  static void StepSeconds(double seconds, double step);

  static int targetFrameRate;  // 90 by default
  static bool isHeadless;
  static std::string version();

  // Asks the driver to stop after the current frame.
  static void Quit(int exitCode = 0);
  static bool quitRequested();
  static int exitCode();

  // Opens a web address in the system browser. Only http:// and https:// addresses are accepted
  // (a browser hand-off must never run a local file or another program's scheme); anything else
  // is logged and refused. A headless run opens nothing; every accepted address is recorded. True
  // when the address was handed over (headless: accepted).
  static bool OpenURL(const std::string& url);
  // "http://" or "https://" (any case) followed by a host, with no spaces or control characters.
  static bool IsWebAddress(std::string_view url);
  // The addresses OpenURL accepted since Initialize, oldest first (tests and tools).
  static const std::vector<std::string>& OpenedURLs();

  // Subsystems (input, physics, rendering) register their phase work here. Returns a token.
  static int AddPhaseHook(Phase phase, std::function<void()> hook);
  static void RemovePhaseHook(int token);
};

}  // namespace platform
