/*
 * Runs the content check and the levels sheet, and registers them with the other content tools on
 * the command line. The check gathers messages from the content loader, the sound library, a
 * search for asset files and the level check into one list, and the size of that list decides the
 * exit code. The sheet is stricter: it prints nothing to its output unless the content loaded
 * without errors. The overloads without a folder use the one under the data root.
 */
#include "app/content_commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "app/simulate_command.h"
#include "app/sound_commands.h"
#include "content/content_database.h"
#include "content/level_data_scriptable.h"
#include "content/sound_library.h"
#include "content/world_data_scriptable.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/core/debug.h"
#include "platform/render/sprite.h"
#include "progression/level_manager.h"
#include "services/analytics.h"

namespace wardkeep {
namespace {

// The check reports through the engine log as well; the command prints the messages itself, so
// the log's copy stays off stderr meanwhile.
class QuietStderr {
 public:
  // Remembers the earlier setting instead of assuming it was on, so the destructor leaves stderr
  // as it was even when the log was already quiet.
  QuietStderr() : was_(platform::Debug::StderrEnabled()) { platform::Debug::SetStderrEnabled(false); }
  ~QuietStderr() { platform::Debug::SetStderrEnabled(was_); }

 private:
  bool was_;
};

std::filesystem::path ShippedContent() { return platform::Assets::Path("content"); }

// Every picture and sound the content names must have its file under the data root's assets/
// (looked for where the game's loaders look: a sprite as .svg or .png, a clip as .wav), whichever
// content folder is being checked; a clip may instead be a sound of that folder's sounds.json.
std::vector<std::string> MissingAssets(const std::vector<ContentAssetUse>& uses, const SoundLibrary& sounds) {
  namespace fs = std::filesystem;
  std::vector<std::string> problems;
  auto exists = [](const fs::path& path) {
    // With an error_code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
  };
  for (const ContentAssetUse& use : uses) {
    std::string missing;
    if (use.kind == ContentAssetUse::Kind::Clip) {
      const std::string relative = platform::AudioClip::RelativePath(use.name);
      // Either source is enough for a clip: a file on disk or a definition in the sound library.
      if (!exists(platform::Assets::Path(relative)) && !sounds.Defines(use.name))
        missing = "no sound " + use.name + " in " + SoundLibrary::kFileName + " nor a sound file " + relative;
    } else {
      const std::vector<std::string> candidates = platform::Sprite::CandidateFiles(use.name);
      // One existing candidate is enough. The message names the first candidate, so the list must
      // not be empty.
      if (std::none_of(candidates.begin(), candidates.end(),
                       [&](const std::string& c) { return exists(platform::Assets::Path(c)); }))
        missing = "no picture file " + candidates[0] + (candidates.size() > 1 ? " (nor .png)" : "");
    }
    // Wrapped with the file and path of the place that uses the asset, so the message points at
    // the content entry to edit.
    if (!missing.empty()) problems.push_back(ContentError{use.file, use.path, missing}.ToString());
  }
  return problems;
}

}  // namespace

int RunCheckContent(std::ostream& out, std::ostream& err) { return RunCheckContent(out, err, ShippedContent()); }

int RunCheckContent(std::ostream& out, std::ostream& err, const std::filesystem::path& contentDir) {
  // This does not end the check: loading goes on, and the problems collected below set the exit
  // code.
  if (!std::filesystem::is_directory(contentDir))
    err << "check-content: no content folder at " << contentDir.string() << '\n';
  ContentDatabase::LoadResult loaded = ContentDatabase::Load(contentDir);
  std::vector<std::string> problems = loaded.ErrorMessages();
  SoundLibrary::LoadResult sounds = SoundLibrary::Load(contentDir);
  for (std::string& message : sounds.ErrorMessages()) problems.push_back(std::move(message));
  // Runs even when loading reported errors, so one run can show both load errors and missing
  // files.
  for (std::string& message : MissingAssets(loaded.assets, *sounds.library)) problems.push_back(std::move(message));
  {
    // Lives just for this block, so the engine log is back on stderr before the results are
    // printed.
    QuietStderr quiet;
    for (std::string& message : LevelManager::CheckForErrors(loaded.content->worlds))
      problems.push_back(std::move(message));
  }
  if (problems.empty()) {
    out << "No errors found\n";
    return 0;
  }
  for (const std::string& message : problems) out << message << '\n';
  out << problems.size() << (problems.size() == 1 ? " error" : " errors") << " found in " << contentDir.string()
      << '\n';
  return 1;
}

int RunLevelsCsv(std::ostream& out, std::ostream& err) { return RunLevelsCsv(out, err, ShippedContent()); }

int RunLevelsCsv(std::ostream& out, std::ostream& err, const std::filesystem::path& contentDir) {
  ContentDatabase::LoadResult loaded = ContentDatabase::Load(contentDir);
  // Checked before the header is written, so output redirected to a file holds no partial sheet
  // when the content is broken.
  if (!loaded.ok()) {
    for (const std::string& message : loaded.ErrorMessages()) err << message << '\n';
    err << "levels-csv: the content in " << contentDir.string() << " has errors; no sheet written\n";
    return 1;
  }
  out << LevelDataScriptable::CSVHeader() << '\n';
  for (const WorldDataScriptable* world : loaded.content->worlds)
    for (const LevelDataScriptable* level : world->levels) out << level->ToCSVLine() << '\n';
  return 0;
}

void AddContentCommands(CLI::App& app, int& exitCode) {
  app.add_option_function<std::string>(
      "--analytics-log",
      [](const std::string& path) {
        // The file is opened while the arguments are parsed, so a bad path is reported as a usage
        // error.
        if (!Analytics::SetLogFile(path))
          throw CLI::ValidationError("--analytics-log", "cannot open \"" + path + "\" for writing");
      },
      "Write every analytics event to FILE, one JSON object per line");
  app.get_option("--analytics-log")->type_name("FILE");
  CLI::App* check = app.add_subcommand("check-content", "Check the shipped content for mistakes");
  // Runs during parsing, after this function has returned; the caller's exitCode is held by
  // reference and must outlive the parse.
  check->callback([&exitCode] { exitCode = RunCheckContent(std::cout, std::cerr); });
  CLI::App* csv = app.add_subcommand("levels-csv", "Print the levels sheet for balancing (CSV)");
  csv->callback([&exitCode] { exitCode = RunLevelsCsv(std::cout, std::cerr); });
  AddSoundCommands(app, exitCode);
  AddSimulateCommand(app, exitCode);
}

}  // namespace wardkeep
