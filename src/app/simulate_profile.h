#pragma once
// The player profile of `wardkeep simulate`: how strong the player is when a battle is played —
// tower upgrade levels, talents bought and cards owned beyond the ones progress unlocks.
//
// A profile file is JSON. Its top level may hold the four strength fields ("towerLevels",
// "smallTalents", "bigTalents", "cards"), which hold from the first battle, and "stages": a list,
// in battle order, of the same fields plus "from" (a world battle "W-L"), each applying from that
// battle onwards. A stage changes only what it names: tower levels are merged tower by tower,
// talent counts replaced, cards added. The command line's flags apply last, to every battle.
//
// Cards: a battle always owns the Start cards and the Progression cards its progress unlocks
// (every battle before it won); "cards" adds towers or passives to those. A hunt is played with the
// strength and the unlocks of the last world battle of its world (the hunts open alongside the
// world and the tickets come later, so a player meets them at full world strength).
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ContentDatabase;
class SkillCardData;
class TowerSkillCardData;

namespace wardkeep {

struct BattleChoice;

// One set of strength fields; an unset field leaves the one before it in force.
struct ProfileStage {
  std::string from;  // the battle text as written ("1-5"); empty for the file's top level or the flags
  int world = 0;     // 0-based world battle the stage starts at
  int index = 0;
  std::vector<std::pair<const TowerSkillCardData*, int>> towerLevels;
  std::optional<int> smallTalents;
  std::optional<int> bigTalents;
  std::vector<const SkillCardData*> cards;
};

// The strength a battle is played with, everything resolved.
struct ResolvedProfile {
  std::vector<std::pair<const TowerSkillCardData*, int>> towerLevels;  // content order, levels above 0 only
  int smallTalents = 0;
  int bigTalents = 0;
  // Every card to unlock before the battle beyond the Start ones: the progress's unlocks in
  // content order (towers, then passives), then the profile's extra cards in content order.
  std::vector<const SkillCardData*> cards;
};

struct PlayerProfile {
  std::string source;                // the file name for messages ("" without a file)
  std::optional<ProfileStage> base;  // the file's top level
  std::vector<ProfileStage> stages;  // ascending by battle
  std::optional<ProfileStage> flags;

  // The strength `battle` is played with (a hunt: that of its world's last battle).
  ResolvedProfile For(const BattleChoice& battle, const ContentDatabase& content) const;
  // Checks every stage's talent counts (as merged, with the flags) against the lines and their
  // gating; false with `error` naming the file, the stage and the field.
  bool Check(const ContentDatabase& content, std::string& error) const;
};

// Reads a profile file; nullopt with `error` ("FILE: stage 2 (from 1-5): towerLevels: ...") for
// broken JSON, an unknown field, a wrong type, an unknown battle, tower or card, or a bad number.
std::optional<PlayerProfile> LoadProfile(const std::filesystem::path& file, const ContentDatabase& content,
                                         std::string& error);
std::optional<PlayerProfile> ParseProfile(const std::string& text, const std::string& source,
                                          const ContentDatabase& content, std::string& error);

// The flags: `--tower-level NAME=L` (repeatable), `--talents N`, `--big-talents N`, `--cards
// NAME,...`. Names as --towers reads them (case, spaces, hyphens and underscores do not count; a
// unique start of a name will do). False with `error` naming the flag.
bool ParseProfileFlags(const std::vector<std::string>& towerLevels, std::optional<int> smallTalents,
                       std::optional<int> bigTalents, const std::string& cards, const ContentDatabase& content,
                       ProfileStage& into, std::string& error);

// True when the progress before world battle (world, index) — every earlier battle won — unlocks
// this Progression card.
bool UnlockedByProgress(const SkillCardData& card, int world, int index);

// Unlocks the profile's cards and sets the tower levels and talent counts on the run-long managers
// (through their own API). Call after they are made and before the battle scene loads.
void ApplyProfile(const ResolvedProfile& profile);

// ---- the profile of a player who plays every battle once ----

// What a player who won every battle before a world battle once has collected (the planning sums
// of LevelManager: GetGoldSoFar, GetGemsSoFar, GetDupesSoFar).
struct OnceBattle {
  std::string text;  // "1-5"
  int world = 0;
  int index = 0;
  int gold = 0;
  int gems = 0;
  int towerExp = 0;
};

struct OnceInputs {
  std::vector<OnceBattle> battles;  // every world battle in play order
  std::vector<const TowerSkillCardData*> towers;
  std::vector<const SkillCardData*> passives;
  int smallTalents = 0;  // the lengths of the talent lines
  int bigTalents = 0;
};

// The planning sums of the shipped content, through the live LevelManager (needs the run-long
// managers).
OnceInputs CollectOnceInputs(const ContentDatabase& content);

// One stage per world battle, spending what was collected before it by this policy (all prices the
// game's own):
//  1. Gems buy the Currency cards priced in gems, towers then passives in content order, each once
//     the gems cover it and the one before it (a card not yet affordable waits, and the ones after
//     it wait with it). Cards priced in gold are left to the shop.
//  2. Tower experience raises the owned towers evenly: each upgrade goes to the tower of the lowest
//     level, the starting towers first among equals, then content order; the experience is spent
//     battle after battle, so a tower that joins later starts from 0 beside the others' levels.
//  3. Gold pays, in one fixed order, for the free talents at the head of the lines, then those
//     upgrades (their gold cost: 0, 25, 50), then the talent lines, always the cheaper next entry
//     that is not hidden (small first among equals); buying stops at the first it cannot pay.
// The purchases are a prefix of an order fixed before the gold is counted, so more gold never makes
// a stage weaker; the upgrade order only grows from battle to battle, so no tower's level falls
// from one stage to the next, and talents bought stay bought (new upgrades may take the next gold).
std::vector<ProfileStage> DeriveOnceStages(const OnceInputs& inputs);

// A profile file holding `stages` ("stages" only; tower levels of 0 left out).
std::string ProfileJson(const std::vector<ProfileStage>& stages);

}  // namespace wardkeep
