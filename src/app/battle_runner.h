#pragma once
// The developer's way into one battle: `wardkeep --battle 1-4` / `--hunt 1-2` picks it, and with
// --headless plays it to its end without a window and reports the outcome in one line.
//
// A picked battle never touches the player's progress: the run uses an in-memory preference store
// and a throwaway data folder (the caller sets both up), in which every level before the picked
// one counts as completed and the picked one onwards does not, so that LevelManager's own
// selection lands on it.
#include <optional>
#include <string>
#include <vector>

#include "app/game_scene.h"

namespace platform {
class InputScript;
}
class TowerSkillCardData;
class GameManager;

namespace wardkeep {

struct BattleChoice {
  bool hunt = false;
  int world = 0;     // 0-based
  int index = 0;     // 0-based level of the world, or hunt of the world
  std::string text;  // as given ("1-4")
};

// Parses "WORLD-LEVEL" (or "WORLD-HUNT" with `hunt`), both 1-based, against the shipped content.
// Nullopt with `error` naming the valid range for an unknown battle or a malformed text.
std::optional<BattleChoice> ParseBattleChoice(const std::string& text, bool hunt, std::string& error);

// Marks the progress that makes LevelManager select `choice`, unlocks the cards that progress
// reaches, and selects it (mode and world or hunt). Needs the run-long managers; call before
// "GameScene" loads.
void SelectBattle(const BattleChoice& choice);

// Parses the developer's `--towers ID,ID,...` against `cards`: an ID is a card's id text or its
// skillName, both compared ignoring case, spaces, hyphens and underscores ("archer-tower",
// "ArcherTower" and "Archer Tower" are one name); a name that no card has in full may be the start
// of exactly one card's name ("archer"). The first mention of a card builds it (in the order
// given); each repetition levels it up once. Nullopt with `error` for an empty ID, an unknown or
// ambiguous one (naming it and listing the known towers), or a card repeated past its top level.
std::optional<std::vector<StartingTower>> ParseTowerList(const std::string& text,
                                                         const std::vector<const TowerSkillCardData*>& cards,
                                                         std::string& error);

// The number of tower slots the castle of the next battle has: its size level as the castle-size
// talent picks it from the shipped battlefield. Needs the run-long managers.
int CastleSlotsAtStart();

struct BattleReport {
  enum class Outcome { Victory, Defeat, Unfinished };
  Outcome outcome = Outcome::Unfinished;
  std::string line;  // "Battle 1-1: Defeat at wave 3/5 after 84.3 s"
  int exitCode = 1;  // 0 for a decided battle, 1 for an unfinished one
};

// "Battle 1-1: Defeat at wave 3/5 after 84.3 s": the battle `gm` runs (or ran), its wave and game
// time so far.
std::string DescribeBattleOutcome(const GameManager* gm, BattleReport::Outcome outcome);

// A battle undecided after this much game time is reported unfinished.
inline constexpr double kBattleTimeLimit = 30 * 60;

// Steps the loaded "GameScene" with fixed `step`s as fast as the machine allows until the battle
// ends (the end screen is shown, or the battle controller's flags have decided it), until
// kBattleTimeLimit seconds of game time have passed since the battle started, or until
// `maxFrames` frames (< 0: no cap). A `script`'s events are delivered when due.
BattleReport RunBattleHeadless(double step, long long maxFrames = -1, platform::InputScript* script = nullptr);

// One line per live enemy: "enemy <name> at <x> <y> size <w> <h>", the centre and size of its body
// in the pixels of a screenshot (origin top left, y down), and one for the castle's picture:
// "castle <sprite file> at <x> <y> size <w> <h>", the background's ("background <sprite file> at ..."
// or "background none"), one per tower ("tower <sprite file> at ...", "towerflipped" when drawn
// mirrored) and one per shot in flight ("shot <sprite file> at ..."). For the screenshot checker.
std::vector<std::string> DescribeBattleScreen();

}  // namespace wardkeep
