#include "app/wardkeep_app.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "platform/app/application.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"

namespace wardkeep {
namespace {

struct Options {
  bool version = false;
  bool headless = false;
  int frames = -1;
  std::string dataDir;
  std::string window = "450x1000";
  uint32_t seed = 0;
  bool seedGiven = false;
};

int RunHeadless(const Options& o) {
  using namespace platform;
  Application::isHeadless = true;
  Application::Initialize("Empty");
  if (!o.dataDir.empty()) DataFolder::Set(o.dataDir);
  Prefs::OpenFile(DataFolder::File("prefs.sqlite"));
  if (o.seedGiven) Random::InitState(o.seed);
  const double step = 1.0 / Application::targetFrameRate;
  // Headless runs as fast as the machine allows; the step is the frame-rate target's.
  int frames = o.frames < 0 ? 0 : o.frames;
  Application::StepFrames(frames, step);
  int code = Application::exitCode();
  std::printf("Ran %lld frames (%.2f s of game time) headless.\n", static_cast<long long>(Time::frameCount),
              Time::timeAsDouble);
  Application::Shutdown();
  return code;
}

}  // namespace

int RunMain(int argc, char** argv) {
  CLI::App app{"Wardkeep: a castle-defence game with a roguelite card draft", "wardkeep"};
  Options o;
  app.add_flag("--version", o.version, "Print the version and exit");
  app.add_flag("--headless", o.headless, "Run without a window");
  app.add_option("--frames", o.frames, "Run this many frames, then exit")->check(CLI::Range(0, 1 << 30));
  app.add_option("--data-dir", o.dataDir, "Folder for saves and preferences");
  app.add_option("--window", o.window, "Window size WxH")->check([](const std::string& s) {
    unsigned w = 0, h = 0;
    char x = 0;
    return std::sscanf(s.c_str(), "%u%c%u", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w > 0 && h > 0
               ? std::string()
               : std::string("expected WIDTHxHEIGHT, such as 450x1000");
  });
  auto* seedOpt = app.add_option("--seed", o.seed, "Seed of the random generator (a repeatable run)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  o.seedGiven = seedOpt->count() > 0;
  if (o.version) {
    std::printf("wardkeep %s\n", platform::Application::version().c_str());
    return 0;
  }
  if (!o.headless) {
    // The window driver is not part of this build yet; run the same game headless.
    std::printf("wardkeep: no window driver in this build; running headless.\n");
  }
  return RunHeadless(o);
}

}  // namespace wardkeep
