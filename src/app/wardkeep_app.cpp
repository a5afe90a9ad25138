/*
 * Turns the command line into one run of the game: in a window, headless, or as a subcommand that
 * finishes during parsing. RunMain registers the scenes, parses the flags into Options, refuses
 * combinations that cannot work, then hands the options, an optional input script and an optional
 * throwaway folder to RunWindow, RunBattle or RunHeadless. Each of these calls StartGame and then
 * StartFirstScene, so the store is open before the persistent managers exist. When no window
 * opens, RunWindow undoes its start and the headless runners begin again from StartGame.
 */
#include "app/wardkeep_app.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/battle_log.h"
#include "app/autoplay.h"
#include "app/battle_runner.h"
#include "app/clock_command.h"
#include "app/content_commands.h"
#include "app/contact_sheet_scene.h"
#include "app/demo_scene.h"
#include "app/game_scene.h"
#include "app/persistent_managers.h"
#include "content/content_database.h"
#include "devtools/panels/velmo_debugger.h"
#include "platform/app/application.h"
#include "platform/app/input_script.h"
#include "platform/app/sdl_driver.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "progression/state_journal.h"
#include "progression/world_time_api.h"
#include "screens/currency_glyphs.h"
#include "screens/loading_scene.h"
#include "screens/menu_scene.h"

namespace wardkeep {
namespace {

constexpr const char* kInputScriptHelp =
    "Drive the run with timed input from a text file, one event a line:\n"
    "  at <seconds> press|drag|release|click <x> <y> [fingers <n>]\n"
    "  at <seconds> key <name>      (a, 1, Escape, Return, Space, Left, F1, ...)\n"
    "  at <seconds> quit\n"
    "x, y in the 1080x1920 reference resolution from the top left (y down); '#' starts a comment";

// Most fields are filled by the parser. seedGiven, battle and towers are worked out in RunMain
// afterwards, and a picked battle also overwrites scene. From then on the runners only read it.
struct Options {
  bool version = false;
  bool headless = false;
  int frames = -1;  // < 0: not given
  std::string dataDir;
  std::string window = "450x1000";
  uint32_t seed = 0;
  // Any number, 0 included, is a usable seed, so a separate flag records whether one was asked
  // for.
  bool seedGiven = false;
  std::string screenshot;
  std::string inputScript;
  std::string scene = "loading";
  bool offline = false;
  int battles = 0;                     // --battles: 0 = not given
  std::optional<BattleChoice> battle;  // --battle / --hunt
  std::vector<StartingTower> towers;   // --towers
  bool autoplay = false;
  bool dev = false;  // --dev: a development run, with the developer panel
  bool skipTutorials = false;
  bool errands = false;  // --errands: the menu bot also shops, opens chests and claims the calendar
  std::string journal;   // --journal: the state journal's file (a testing aid)
};

// Goes to stderr, apart from the outcome lines that the runners print on stdout.
void PrintError(const std::string& message) { std::fprintf(stderr, "wardkeep: %s\n", message.c_str()); }

// The scene a --scene value names: a short name ("game", "demo") or a registered scene's own name.
std::optional<std::string> ResolveScene(const std::string& value) {
  if (value == "loading") return std::string(kLoadingSceneName);
  if (value == "game") return std::string(kGameSceneName);
  if (value == "demo") return std::string(kDemoSceneName);
  if (value == "menu") return std::string(kMenuSceneName);
  if (value == "contact-sheet") return std::string(kContactSheetSceneName);
  if (platform::SceneManager::HasScene(value)) return value;
  // The --scene check turns this into a usage error, so an unknown name does not get past the
  // parse.
  return std::nullopt;
}

// A picked battle's stand-in for the player's data folder: a fresh folder, removed at exit, so
// that nothing the battle saves (or reads) is the player's. Only a folder it made itself is ever
// removed: a name that already exists may be someone else's.
class ThrowawayDataFolder {
 public:
  // Has to be spelled out: the deleted copy constructor suppresses the implicit one, and RunMain
  // emplaces the object empty before calling Create.
  ThrowawayDataFolder() = default;
  // False with `error` when no new folder could be made (the battle's promise cannot be kept).
  bool Create(std::string& error) {
    namespace fs = std::filesystem;
    // The error_code overloads report failures here as values, so they can become the message in
    // `error`.
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    // With no temporary folder to be had, the working directory serves as the base.
    if (ec) base = ".";
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
      const fs::path candidate = base / ("wardkeep-battle-" + std::to_string(random()));
      // For a directory that already exists this returns false without setting ec, so the loop
      // tries another name. A set ec is a real failure, such as a missing permission, and ends the
      // search at once.
      if (fs::create_directory(candidate, ec)) {
        // Set only after this object created the folder itself; the destructor deletes whatever
        // path_ holds.
        path_ = candidate;
        return true;
      }
      if (ec) {
        error = "cannot create a throwaway data folder " + candidate.string() + ": " + ec.message();
        return false;
      }
    }
    error = "cannot create a throwaway data folder in " + base.string() + ": every name tried is taken";
    return false;
  }
  // Runs when RunMain returns, by which time the runner has shut the application down and nothing
  // in the game is still using the folder.
  ~ThrowawayDataFolder() {
    platform::DataFolder::Set("");
    std::error_code ec;
    // An empty path_ means Create did not succeed and there is nothing to delete. A failed removal
    // is ignored, since a destructor must not throw.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the same folder a second time, possibly while the other object still uses
  // it.
  ThrowawayDataFolder(const ThrowawayDataFolder&) = delete;
  ThrowawayDataFolder& operator=(const ThrowawayDataFolder&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Opens the store and seeds the generator; the scene is loaded by the caller once the screen size
// is known. A picked battle runs on an in-memory store over a throwaway folder.
void StartGame(const Options& o, ThrowawayDataFolder* throwaway) {
  using namespace platform;
  Application::Initialize("Empty");
  if (throwaway) {
    DataFolder::Set(throwaway->path());
    Prefs::OpenInMemory();
  } else {
    if (!o.dataDir.empty()) DataFolder::Set(o.dataDir);
    // The file's place depends on the data folder, so --data-dir has to be applied before this
    // line.
    Prefs::OpenFile(DataFolder::File("prefs.sqlite"));
  }
  // Seeded before the managers and the first scene are created, so that what they draw already
  // comes from the requested sequence.
  if (o.seedGiven) Random::InitState(o.seed);
  if (o.offline) WorldTimeAPI::offline = true;
}

// The first scene: the run-long managers, the picked battle's selection, then the scene asked for.
// False (with the message printed) when the castle has too few slots for --towers: the run stops
// before its first frame.
bool StartFirstScene(const Options& o) {
  RegisterCurrencyGlyphs();
  CreatePersistentManagers();
  // A picked battle plays on a throwaway store: its tutorials would only pause it.
  if (o.skipTutorials || o.battle) SkipAllTutorials();
  // Only a development run carries the panel (and its console button).
  if (o.dev) BuildVelmoDebugger();
  // The selection must be in place before the scene is loaded at the end, because the game scene
  // is what plays it.
  if (o.battle) SelectBattle(*o.battle);
  if (!o.towers.empty()) {
    // Slots are counted here, after the managers and the battle's selection, so this usage error
    // appears later than those in RunMain. The list holds different towers: archer,archer,archer
    // is one entry and needs one slot.
    const int slots = CastleSlotsAtStart();
    if (static_cast<int>(o.towers.size()) > slots) {
      PrintError("--towers names " + std::to_string(o.towers.size()) + " different towers, but the castle has " +
                 std::to_string(slots) + " tower slots");
      return false;
    }
    SetStartingTowers(o.towers);
  }
  SetAutoplay(o.autoplay);
  // Created only for a counted run; RunHeadless looks the log up again through Instance() to
  // report on it.
  if (o.battles > 0) BattleLog::Create(o.battles);
  // Dereferenced without a test because the value is the default, has passed the option's check,
  // or is the "game" that RunMain sets for a picked battle.
  platform::SceneManager::LoadScene(*ResolveScene(o.scene));
  return true;
}

// The start of a run without a window; false (everything shut down again) when the first scene
// cannot start.
bool StartHeadless(const Options& o, ThrowawayDataFolder* throwaway) {
  // Set before StartGame, so that everything initialised from there on sees a run without a
  // window.
  platform::Application::isHeadless = true;
  StartGame(o, throwaway);
  if (StartFirstScene(o)) return true;
  // Balances the Initialize in StartGame; callers just return 2 and must not shut down again.
  platform::Application::Shutdown();
  return false;
}

// --headless with --battle or --hunt: the battle to its end, one line of outcome.
int RunBattle(const Options& o, platform::InputScript* script, ThrowawayDataFolder* throwaway) {
  using namespace platform;
  // Only a note: the battle still runs, and ends undecided at the limit.
  if (!o.autoplay && !script)
    PrintError(
        "note: nobody picks the cards in this run (no --autoplay, no --input-script): the battle waits at "
        "its first card choice until the time limit");
  if (!StartHeadless(o, throwaway)) return 2;
  // The exit code comes from the battle's report, not from Application::exitCode as in the other
  // runners. o.frames is passed as it stands, so it is negative when --frames was not given.
  BattleReport report = RunBattleHeadless(1.0 / Application::targetFrameRate, o.frames, script);
  std::printf("%s\n", report.line.c_str());
  // Pushes the outcome line out before shutdown starts, even when stdout is a pipe and therefore
  // buffered.
  std::fflush(stdout);
  Application::Shutdown();
  return report.exitCode;
}

// The frame count comes from the first of these that applies: --frames, --battles, the script's
// length, or 0, which starts the game and shuts it down again.
int RunHeadless(const Options& o, platform::InputScript* script, ThrowawayDataFolder* throwaway) {
  using namespace platform;
  if (!StartHeadless(o, throwaway)) return 2;
  const double step = 1.0 / Application::targetFrameRate;
  // Headless runs as fast as the machine allows; the step is the frame-rate target's. Without
  // --frames a script runs to its last event and one frame past it.
  int frames = o.frames;
  if (frames < 0 && o.battles > 0) {
    // Every battle has its game-time limit; menus and end screens take a little real time besides.
    frames = static_cast<int>(std::min(double(1 << 30), (o.battles + 1) * 2 * kBattleTimeLimit / step));
  }
  // At 90 frames a second a script ending at 2 s gives 180 steps, and one more makes 181 frames.
  // Subtracting 1e-6 keeps a quotient such as 180.0000000001 from being rounded up to 181 steps.
  if (frames < 0) frames = script ? static_cast<int>(std::ceil(script->endTime() / step - 1e-6)) + 1 : 0;
  for (int i = 0; i < frames && !Application::quitRequested(); ++i) {
    // The time passed is the one the coming step will reach, so an event due within the step is
    // queued before that frame runs. Unscaled time keeps events coming while the game's own clock
    // is paused.
    if (script) script->PushDue(Time::unscaledTimeAsDouble + step);
    Application::Step(step);
  }
  int code = Application::exitCode();
  if (BattleLog* log = BattleLog::Instance(); log && o.battles > 0) {
    std::printf("Played %d of %d battles (%d won).\n", log->battlesPlayed, o.battles, log->victories);
    // An unfinished count fails the run, whatever code the application itself would have returned.
    if (!log->Done()) code = 1;
  }
  std::printf("Ran %lld frames (%.2f s of game time) headless.\n", static_cast<long long>(Time::frameCount),
              Time::timeAsDouble);
  Application::Shutdown();
  return code;
}

// Must run while the rendered frame can still be read back, which is why RunWindow calls it from
// the afterRender hook.
bool SaveScreenshot(const std::string& file) {
  using namespace platform;
  Image8 image;
  if (!Renderer::Current().ReadPixels(image) || image.width <= 0 || image.height <= 0) {
    PrintError("cannot save the screenshot " + file + ": the renderer could not read the frame back");
    return false;
  }
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(file).parent_path();
  // The error is not examined here: if the folder could not be made, saving the PNG fails below
  // and is reported there.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!SavePng(image, file)) {
    PrintError("cannot save the screenshot " + file);
    return false;
  }
  std::printf("Saved %s (%dx%d) after %lld frames.\n", file.c_str(), image.width, image.height,
              static_cast<long long>(Time::frameCount));
  return true;
}

// Returns the exit code, or nullopt when no window could be opened (the caller runs headless).
std::optional<int> RunWindow(const Options& o, int width, int height, platform::InputScript* script,
                             ThrowawayDataFolder* throwaway) {
  using namespace platform;
  const bool screenshot = !o.screenshot.empty();
  SdlDriver driver;
  SdlDriver::Options window;
  window.width = width;
  window.height = height;
  window.audio = !screenshot;  // a screenshot run is a test: no sound device needed
  StartGame(o, throwaway);
  std::string error;
  if (!driver.Open(window, error)) {
    // Undoes StartGame, since the headless runner that takes over calls StartGame itself.
    Application::Shutdown();
    // A screenshot cannot fall back to a headless run, which draws nothing, so this ends the
    // program.
    if (screenshot) {
      PrintError("cannot take the screenshot " + o.screenshot + " without a window: " + error);
      return 1;
    }
    std::printf("wardkeep: no window (%s); running headless.\n", error.c_str());
    return std::nullopt;
  }
  if (!StartFirstScene(o)) {
    // The same order as at the end of a normal run: the game goes first, while the window it draws
    // to is still open.
    Application::Shutdown();
    driver.Close();
    return 2;
  }

  SdlDriver::RunOptions run;
  run.maxFrames = o.frames;
  run.script = script;
  // Stays true in runs without a screenshot, so that the check at the end fails only a picture
  // that was asked for and not saved.
  bool saved = true;
  if (screenshot) {
    run.fixedStep = 1.0 / Application::targetFrameRate;  // the same pixels on every run
    // Captures locals by reference, which holds because the hook is called only from driver.Run,
    // inside this function. Frames before the last are drawn but not saved.
    run.afterRender = [&](bool last) {
      if (!last) return;
      saved = SaveScreenshot(o.screenshot);
      // Where the battle's things are in the picture, for the screenshot checker.
      if (o.battle)
        for (const std::string& line : DescribeBattleScreen()) std::printf("%s\n", line.c_str());
      for (const std::string& line : DescribeContactSheet()) std::printf("%s\n", line.c_str());
    };
  }
  driver.Run(run);
  // Read before Shutdown, as in RunHeadless, so that the code is the one the run ended with.
  int code = Application::exitCode();
  Application::Shutdown();
  driver.Close();
  if (!saved) return 1;
  return code;
}

// Accepts WIDTHxHEIGHT with either case of x and both sides from 1 to 16384. On failure w and h
// are left as the caller set them.
bool ParseWindowSize(const std::string& s, int& w, int& h) {
  unsigned uw = 0, uh = 0;
  char x = 0;
  int used = 0;
  // %n stores how many characters were consumed and is not counted in the result, so 3 is a full
  // match. "450x1000" consumes all 8 characters; "450x1000px" also stops at 8, but its size is 10,
  // so it is refused.
  if (std::sscanf(s.c_str(), "%u%c%u%n", &uw, &x, &uh, &used) != 3 || used != static_cast<int>(s.size())) return false;
  // The upper bound also catches a sign: %u reads "-5" as 4294967291, far above 16384.
  if ((x != 'x' && x != 'X') || uw == 0 || uh == 0 || uw > 16384 || uh > 16384) return false;
  w = static_cast<int>(uw);
  h = static_cast<int>(uh);
  return true;
}

}  // namespace

// Returns 2 for options that cannot be used together or cannot be read, and 1 when the throwaway
// folder cannot be made. Parse errors use the parser's own codes, and otherwise the subcommand or
// runner decides.
int RunMain(int argc, char** argv) {
  // Scenes are registered before the parse because the --scene check accepts any registered
  // scene's name.
  RegisterDemoScene();
  RegisterContactSheetScene();
  RegisterGameScene();
  RegisterMenuScene();
  RegisterLoadingScene();

  CLI::App app{"Wardkeep: a castle-defence game with a roguelite card draft", "wardkeep"};
  Options o;
  app.add_flag("--version", o.version, "Print the version and exit");
  app.add_flag("--headless", o.headless, "Run without a window");
  app.add_option("--frames", o.frames, "Run this many frames, then exit")->check(CLI::Range(0, 1 << 30));
  app.add_option("--data-dir", o.dataDir, "Folder for saves and preferences");
  // A CLI11 check returns an empty string to accept the text and a message to refuse it.
  app.add_option("--window", o.window, "Window size WxH in points (default 450x1000)")->check([](const std::string& s) {
    int w = 0, h = 0;
    return ParseWindowSize(s, w, h) ? std::string() : std::string("expected WIDTHxHEIGHT, such as 450x1000");
  });
  // The option's handle is kept for its count(), which tells a given value from the default.
  auto* seedOpt = app.add_option("--seed", o.seed, "Seed of the random generator (a repeatable run)");
  app.add_option("--screenshot", o.screenshot,
                 "Render --frames N frames with a fixed 1/90 s step in a window, save the last as this PNG, exit");
  app.add_option("--input-script", o.inputScript, kInputScriptHelp);
  auto* sceneOpt =
      app.add_option("--scene", o.scene,
                     "Scene to start: loading (default: the start-up screen, then the menu), menu, game (the "
                     "player's next battle), demo, contact-sheet (every picture on one screen), or a scene's name")
          ->check([](const std::string& s) {
            return ResolveScene(s) ? std::string()
                                   : std::string("unknown scene '" + s + "'; known: loading, menu, game, demo");
          });
  std::string battleText, huntText;
  auto* battleOpt = app.add_option(
      "--battle", battleText,
      "Play world battle WORLD-LEVEL (1-based, e.g. 1-1, 1-12); with --headless it runs "
      "to its end and prints one line: the outcome, the wave reached and the game time "
      "(exit 0 won or lost, 1 undecided after 30 minutes of game time or --frames N). A developer run: it uses an "
      "in-memory preference store and a throwaway data folder, so the player's progress "
      "and saves are never read or changed; its tutorials are skipped");
  battleOpt->type_name("WORLD-LEVEL");
  auto* huntOpt =
      app.add_option("--hunt", huntText, "Play boss hunt WORLD-HUNT (1-based, e.g. 1-1); otherwise like --battle");
  huntOpt->type_name("WORLD-HUNT");
  std::string towersText;
  auto* towersOpt = app.add_option(
      "--towers", towersText,
      "Start the battle with these towers built on the castle, in this order, in its first free slots "
      "(every battle of the run; for tests and tuning: the draft counts them as taken). "
      "Each ID is a tower card's name or id; case, spaces, hyphens and underscores do not count, and a "
      "name may be cut to a start no other tower shares (archer = Archer Tower). Repeating a tower levels "
      "it up once per repetition: archer,archer,archer is one archer at level 2 (two level-ups). An "
      "unknown name, more repetitions than the tower has levels, or more different towers than the "
      "castle has slots exits with 2");
  towersOpt->type_name("ID,ID,...");
  app.add_flag("--autoplay", o.autoplay,
               "Let a simple bot play every battle of the run, in the window or headless: it takes a card on "
               "every choice (a new tower first, then the lowest-levelled tower, then a passive it holds, then a "
               "new passive), launches each power when it is ready and worth it (the soldiers dropped at the "
               "enemy nearest to the castle) and declines the revive. A headless --battle needs it (or an input "
               "script): nobody else picks the cards");
  app.add_flag("--dev", o.dev,
               "A development run: the developer panel (console, marked fields and functions, watched values) "
               "comes into view with the back-quote key or a three-finger tap");
  app.add_flag("--skip-tutorials", o.skipTutorials,
               "Developer option: store every tutorial as done and unlock every feature they introduce (for "
               "this data folder, for good), so that a run goes straight to play");
  app.add_flag("--offline", o.offline,
               "Use the device clock instead of asking the time servers (for play where none can be reached; "
               "the lives timer, the daily calendar and the shop then trust the device's date)");
  auto* battlesOpt =
      app.add_option("--battles", o.battles,
                     "With --autoplay: play this many battles from the menu, one line per battle as it ends, "
                     "then exit back in the menu (exit 1 if they could not all be played)")
          ->check(CLI::Range(1, 10000));
  app.add_flag("--errands", o.errands,
               "With --autoplay: between battles the bot also claims the calendar's reward when one is due, "
               "claims the battle chest, and buys one offer in the shop it can afford with gold or gems "
               "(chests are tapped open), printing a line before and after each");
  app.add_option("--journal", o.journal,
                 "Testing aid: append one line per change of the kept state (amounts, items, progress, battles, "
                 "what the screens confirm) to this file, each written before the change can reach the disk");
  battleOpt->excludes(huntOpt);
  // A picked battle replaces the scene with "game", so an explicit --scene would be lost without a
  // word.
  battleOpt->excludes(sceneOpt);
  huntOpt->excludes(sceneOpt);
  // Subcommands store their result here through a reference while app.parse is still running, so
  // it must outlive the parse.
  int commandExitCode = 0;
  AddContentCommands(app, commandExitCode);
  AddClockCommand(app, commandExitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports --help by throwing; app.exit prints the right text and returns 0 for help
    // and non-zero for real errors.
    return app.exit(e);
  }
  o.seedGiven = seedOpt->count() > 0;
  auto* dataDirOpt = app.get_option("--data-dir");
  // A content maker's subcommand has already run during the parse.
  if (!app.get_subcommands().empty()) return commandExitCode;
  if (o.version) {
    std::printf("wardkeep %s\n", platform::Application::version().c_str());
    return 0;
  }
  if (battleOpt->count() || huntOpt->count()) {
    // At most one of the two options is present, because they exclude each other.
    const bool hunt = huntOpt->count() > 0;
    if (dataDirOpt->count()) {
      PrintError(std::string(hunt ? "--hunt" : "--battle") +
                 " runs on a throwaway store and never uses the player's data folder; drop --data-dir");
      return 2;
    }
    std::string error;
    o.battle = ParseBattleChoice(hunt ? huntText : battleText, hunt, error);
    if (!o.battle) {
      PrintError(error);
      return 2;
    }
    o.scene = "game";  // a picked battle starts at once
  }
  if (towersOpt->count()) {
    // Compares resolved names, so the short "demo" and the scene's registered name are both
    // caught.
    if (ResolveScene(o.scene) == std::string(kDemoSceneName)) {
      PrintError("--towers builds towers in a battle; it cannot be combined with --scene " + o.scene);
      return 2;
    }
    std::string error;
    std::optional<std::vector<StartingTower>> towers =
        ParseTowerList(towersText, ContentDatabase::Instance().towerCards, error);
    if (!towers) {
      PrintError(error);
      return 2;
    }
    o.towers = std::move(*towers);
  }
  // Loading is allowed because it leads on to the menu, where the bot can start a battle. Other
  // scenes, such as the contact sheet, are refused.
  if (o.autoplay && ResolveScene(o.scene) != std::string(kGameSceneName) &&
      ResolveScene(o.scene) != std::string(kMenuSceneName) && ResolveScene(o.scene) != std::string(kLoadingSceneName)) {
    PrintError("--autoplay plays battles from the menu or a battle; it cannot be combined with --scene " + o.scene);
    return 2;
  }
  if (o.errands && !o.autoplay) {
    PrintError("--errands gives the autoplay bot errands in the menu; add --autoplay");
    return 2;
  }
  AutoplayMenu::errands = o.errands;
  // Opened before StartGame opens the store, so the journal is ready for changes made while the
  // game starts.
  if (!o.journal.empty()) {
    std::string error;
    if (!StateJournal::Open(o.journal, &error)) {
      PrintError(error);
      return 2;
    }
  }
  if (battlesOpt->count()) {
    if (!o.autoplay) {
      PrintError("--battles counts the battles the autoplay bot plays; add --autoplay");
      return 2;
    }
    if (o.battle) {
      PrintError("--battles plays battles from the menu; it cannot be combined with --battle or --hunt");
      return 2;
    }
  }
  if (!o.screenshot.empty()) {
    if (o.headless) {
      PrintError("--screenshot draws in a window; it cannot be combined with --headless");
      return 2;
    }
    // Also catches a missing --frames, whose default is -1: without a frame count there would be
    // no last frame to save.
    if (o.frames < 1) {
      PrintError("--screenshot needs --frames N (N >= 1): the frame to save");
      return 2;
    }
  }
  std::optional<platform::InputScript> script;
  if (!o.inputScript.empty()) {
    std::string error;
    script = platform::InputScript::Load(o.inputScript, error);
    if (!script) {
      PrintError(error);
      return 2;
    }
  }
  // Runners borrow the script and the folder as raw pointers, null meaning none. Both optionals
  // live until RunMain returns, so the pointers also serve a headless run that follows a failed
  // window.
  platform::InputScript* scriptPtr = script ? &*script : nullptr;

  std::optional<ThrowawayDataFolder> throwaway;
  if (o.battle) {
    std::string error;
    if (!throwaway.emplace().Create(error)) {
      PrintError(error);
      // Code 1 and not 2: the command line was fine, the machine could not provide the folder.
      return 1;
    }
  }
  ThrowawayDataFolder* throwawayPtr = throwaway ? &*throwaway : nullptr;
  if (!o.headless) {
    int w = 450, h = 1000;
    // The result can be ignored: a given --window already passed this parser as the option's
    // check, and the default text has the same form.
    ParseWindowSize(o.window, w, h);
    // An empty result means that no window opened, and control falls through to the headless
    // runners below.
    if (std::optional<int> code = RunWindow(o, w, h, scriptPtr, throwawayPtr)) return *code;
  }
  if (o.battle) return RunBattle(o, scriptPtr, throwawayPtr);
  return RunHeadless(o, scriptPtr, throwawayPtr);
}

}  // namespace wardkeep
