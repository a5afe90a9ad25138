/*
 * Turns a player profile into the strength a simulated battle starts with, and derives a profile
 * from what the battles' own earnings can pay for. A JSON profile passes through `LoadProfile`,
 * `ParseProfile`, `ReadStage` and `Check`, while command-line flags become one more
 * `ProfileStage`. `PlayerProfile::For` then merges base, reached stages and flags into a
 * `ResolvedProfile`, which `ApplyProfile` writes into the run-long managers. The derived path runs
 * from `CollectOnceInputs` through `DeriveOnceStages` to `ProfileJson`, whose output uses the
 * field names `ReadStage` accepts. Cards are held as pointers taken from the content database, so
 * it must outlive the stages and profiles.
 */
#include "app/simulate_profile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "app/battle_runner.h"
#include "app/card_names.h"
#include "content/content_database.h"
#include "content/currency_type.h"
#include "content/passive_skill_card_data.h"
#include "content/skill_card_data.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/debug.h"
#include "progression/level_manager.h"
#include "progression/talents_manager.h"
#include "progression/towers_manager.h"

namespace wardkeep {
namespace {

using nlohmann::json;

// The card `name` names (its whole name or id, or the start of exactly one name); null with `error`.
template <class Card>
const Card* FindCard(std::string_view name, const std::vector<const Card*>& cards, const char* kind,
                     std::string& error) {
  // An empty candidate list means nothing fits, so the message lists every known name. Otherwise
  // the text is the start of several names and only those are listed.
  const CardNameMatch<Card> match = MatchCardName(name, cards);
  if (match.card) return match.card;
  if (match.candidates.empty())
    error = "no " + std::string(kind) + " '" + std::string(name) + "' (known: " + CardNames(cards, "none") + ")";
  else
    error = "'" + std::string(name) + "' could be any of " + CardNames(match.candidates, "none") +
            "; give more of the name";
  return nullptr;
}

// Towers come first, then passives, each in content order. `For` walks this list, so it also fixes
// the order of a resolved profile's cards.
std::vector<const SkillCardData*> AllCards(const ContentDatabase& content) {
  std::vector<const SkillCardData*> cards(content.towerCards.begin(), content.towerCards.end());
  cards.insert(cards.end(), content.passiveCards.begin(), content.passiveCards.end());
  return cards;
}

// Where in a profile a mistake is: "FILE: stage 2 (from 1-5)" / "FILE" / "the flags".
std::string Where(const std::string& source, int stage, const std::string& from) {
  // `stage` is 0-based and shown 1-based, so 1 prints as "stage 2". A negative value leaves the
  // stage part out, for mistakes in the top-level fields.
  std::string where = source.empty() ? std::string("the flags") : source;
  if (stage >= 0) where += ": stage " + std::to_string(stage + 1) + (from.empty() ? "" : " (from " + from + ")");
  return where;
}

// Overwrites the level of a tower already listed, so a tower appears once and the last value set
// wins. Level 0 is stored like any other, which lets a later stage or flag bring a tower back
// down; `For` drops the zeros at the end.
bool SetLevel(ProfileStage& stage, const TowerSkillCardData* tower, int level) {
  for (auto& [card, value] : stage.towerLevels)
    if (card == tower) {
      value = level;
      return true;
    }
  stage.towerLevels.emplace_back(tower, level);
  return true;
}

// A card already present keeps its first position, and the repeat is dropped without an error.
void AddCard(std::vector<const SkillCardData*>& cards, const SkillCardData* card) {
  if (std::find(cards.begin(), cards.end(), card) == cards.end()) cards.push_back(card);
}

// A level a tower can hold: 0 … the top of the experience table.
bool ValidLevel(long long level) { return level >= 0 && level <= TowersManager::kMaxTowerLevel; }

// Reads one set of strength fields (and "from" when `staged`) from `node`; false with `error`.
bool ReadStage(const json& node, bool staged, bool topLevel, const ContentDatabase& content, const std::string& where,
               ProfileStage& stage, std::string& error) {
  // Stops at the first mistake and can leave `stage` half filled, so a caller must discard it when
  // this returns false.
  if (!node.is_object()) {
    error = where + ": expected an object";
    return false;
  }
  // The range is tested as `long long` before the value is narrowed to `int`, so an oversized
  // number is refused instead of wrapping into a plausible count.
  auto count = [&](const char* field, std::optional<int>& into) {
    const json& v = node.at(field);
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100000) {
      error = where + ": " + field + ": expected a whole number of 0 or more, not " + v.dump();
      return false;
    }
    into = v.get<int>();
    return true;
  };
  // `nlohmann::json` iterates an object's keys in sorted order, not in file order. With two
  // mistakes in one object, the one reported is the first by key name.
  for (const auto& [key, value] : node.items()) {
    // Outside a stage, "from" falls through to the unknown-field error, since the top-level fields
    // apply from the very first battle.
    if (key == "from" && staged) {
      if (!value.is_string()) {
        error = where + ": from: expected a world battle such as \"1-5\", not " + value.dump();
        return false;
      }
      std::string parseError;
      std::optional<BattleChoice> battle = ParseBattleChoice(value.get<std::string>(), false, parseError);
      if (!battle) {
        // ParseBattleChoice names its flag; here the field is meant.
        const size_t space = parseError.find(' ');
        error = where + ": from: " + (space == std::string::npos ? parseError : parseError.substr(space + 1));
        return false;
      }
      // The text is kept for messages and for writing the stage out again; the parsed world and
      // index are what the order comparisons use.
      stage.from = value.get<std::string>();
      stage.world = battle->world;
      stage.index = battle->index;
    } else if (key == "stages" && topLevel) {
      continue;  // read by the caller
    } else if (key == "towerLevels") {
      if (!value.is_object()) {
        error = where + ": towerLevels: expected an object of tower name: level, not " + value.dump();
        return false;
      }
      // Two different keys can name the same tower, one by its full name and one by its start.
      // Both are accepted, and the later one in key order sets the level.
      for (const auto& [name, level] : value.items()) {
        std::string findError;
        const TowerSkillCardData* tower = FindCard(name, content.towerCards, "tower", findError);
        if (!tower) {
          error = where + ": towerLevels: " + findError;
          return false;
        }
        if (!level.is_number_integer() || !ValidLevel(level.get<long long>())) {
          error = where + ": towerLevels: " + name + ": expected a level from 0 to " +
                  std::to_string(TowersManager::kMaxTowerLevel) + ", not " + level.dump();
          return false;
        }
        SetLevel(stage, tower, level.get<int>());
      }
    } else if (key == "smallTalents") {
      if (!count("smallTalents", stage.smallTalents)) return false;
    } else if (key == "bigTalents") {
      if (!count("bigTalents", stage.bigTalents)) return false;
    } else if (key == "cards") {
      if (!value.is_array()) {
        error = where + ": cards: expected a list of card names, not " + value.dump();
        return false;
      }
      const std::vector<const SkillCardData*> all = AllCards(content);
      for (const json& name : value) {
        if (!name.is_string()) {
          error = where + ": cards: expected a card name, not " + name.dump();
          return false;
        }
        std::string findError;
        const SkillCardData* card = FindCard(name.get<std::string>(), all, "card", findError);
        if (!card) {
          error = where + ": cards: " + findError;
          return false;
        }
        AddCard(stage.cards, card);
      }
    } else {
      // An unknown key is an error so that a misspelt field can't quietly leave the player weaker
      // than the profile says. A new field needs both a branch above and a mention in this list.
      error = where + ": unknown field \"" + key + "\" (known: " + (topLevel ? "stages, " : "") +
              (staged ? "from, " : "") + "towerLevels, smallTalents, bigTalents, cards)";
      return false;
    }
  }
  // Can only be decided after the loop, because the keys may come in any order.
  if (staged && stage.from.empty()) {
    error = where + ": from: missing (the world battle the stage applies from, such as \"1-5\")";
    return false;
  }
  return true;
}

// `later` on top of `into`.
void Merge(ProfileStage& into, const ProfileStage& later) {
  // Levels and talent counts replace earlier ones, but an unset count inherits: 4 small talents
  // stay 4 through a stage that doesn't mention them and become 0 through one that says 0. Cards
  // only accumulate, so no later stage can take one away.
  for (const auto& [tower, level] : later.towerLevels) SetLevel(into, tower, level);
  if (later.smallTalents) into.smallTalents = later.smallTalents;
  if (later.bigTalents) into.bigTalents = later.bigTalents;
  for (const SkillCardData* card : later.cards) AddCard(into.cards, card);
}

// Strict play order: a battle is not before itself. That makes a stage apply to the very battle it
// is "from", and makes two stages from the same battle an ordering error.
bool Before(int world, int index, int otherWorld, int otherIndex) {
  return world < otherWorld || (world == otherWorld && index < otherIndex);
}

// The world battle whose strength and unlocks `battle` is played with.
std::pair<int, int> ReferenceBattle(const BattleChoice& battle, const ContentDatabase& content) {
  // A hunt is played with the strength of its world's last battle: in a world of 20 levels that is
  // index 19. A world outside the content counts as having one level, and the `max` keeps an empty
  // world from giving index -1.
  if (!battle.hunt) return {battle.world, battle.index};
  const int levels = battle.world < static_cast<int>(content.worlds.size())
                         ? static_cast<int>(content.worlds[battle.world]->levels.size())
                         : 1;
  return {battle.world, std::max(0, levels - 1)};
}

// A state of the two talent lines the buying order can reach; false with `error`.
bool CheckTalents(int small, int big, int smallLength, int bigLength, std::string& error) {
  // The lengths are tested first, so the visibility tests below only ask about entries that exist.
  if (small > smallLength) {
    error = "smallTalents: " + std::to_string(small) + " is more than the small line's " + std::to_string(smallLength) +
            " entries";
    return false;
  }
  if (big > bigLength) {
    error =
        "bigTalents: " + std::to_string(big) + " is more than the big line's " + std::to_string(bigLength) + " entries";
    return false;
  }
  // The last entry bought of each line must have been visible when it was bought.
  if (small > 0 && TalentsManager::SmallTalentHidden(small - 1, small - 1, big)) {
    // The verdict comes from `SmallTalentHidden`; this formula only fills in the message, so it
    // has to change together with that rule. For 6 small talents it prints (6 + 2) / 4 = 2 big
    // ones.
    error = "smallTalents: " + std::to_string(small) + " small talents need at least " +
            std::to_string((small + 2) / 4) + " big talents bought (bigTalents is " + std::to_string(big) + ")";
    return false;
  }
  if (big > 0 && TalentsManager::BigTalentHidden(big - 1, small, big - 1)) {
    // As above, the number serves the message only: 3 big talents print 4 * 2 = 8 small ones.
    error = "bigTalents: " + std::to_string(big) + " big talents need at least " + std::to_string(4 * (big - 1)) +
            " small talents bought (smallTalents is " + std::to_string(small) + ")";
    return false;
  }
  return true;
}

// The whole text must be one number that fits an `int`: "", "+2", " 2" and "2x" all give nullopt.
// A minus sign does parse, so callers have to refuse negative values themselves.
std::optional<int> ParseCount(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// A card is judged by the last battle won, not by the one about to be played. Battle (1, 3) asks
// about (1, 2), (1, 0) asks about the end of world 0, and (0, 0) has nothing behind it, so nothing
// is unlocked by progress there.
bool UnlockedByProgress(const SkillCardData& card, int world, int index) {
  // The last battle won before (world, index); none before the very first.
  int w = world, b = index - 1;
  if (b < 0) {
    if (w == 0) return false;
    --w;
    b = 1 << 20;  // the last battle of the world before: past every authored index
  }
  return card.ReachedByProgress(w, b);
}

// The merge order is the precedence: base, then each stage whose battle has been reached, then the
// flags, which therefore override everything but cards. With stages from 1-3 and 1-6, battle 1-5
// gets the first only and 1-6 gets both.
ResolvedProfile PlayerProfile::For(const BattleChoice& battle, const ContentDatabase& content) const {
  auto [world, index] = ReferenceBattle(battle, content);
  ProfileStage merged;
  if (base) Merge(merged, *base);
  for (const ProfileStage& stage : stages)
    if (!Before(world, index, stage.world, stage.index)) Merge(merged, stage);
  if (flags) Merge(merged, *flags);

  // Walking the content's towers instead of the merged list gives the same order however the
  // profile was written, and leaves out towers at level 0.
  ResolvedProfile out;
  for (const TowerSkillCardData* tower : content.towerCards)
    for (const auto& [card, level] : merged.towerLevels)
      if (card == tower && level > 0) out.towerLevels.emplace_back(tower, level);
  out.smallTalents = merged.smallTalents.value_or(0);
  out.bigTalents = merged.bigTalents.value_or(0);
  const std::vector<const SkillCardData*> all = AllCards(content);
  // Cards earned by progress are added whether or not the profile names them, so a profile needs
  // to list only the others.
  for (const SkillCardData* card : all)
    if (card && UnlockedByProgress(*card, world, index)) AddCard(out.cards, card);
  // Cards unlocked from the start are skipped even when the profile names them, and `AddCard`
  // drops those that progress has already given.
  for (const SkillCardData* card : all)
    if (card && !card->UnlockedFromStart() &&
        std::find(merged.cards.begin(), merged.cards.end(), card) != merged.cards.end())
      AddCard(out.cards, card);
  return out;
}

// Replays the stages in order and tests the state after each one. `For` always merges such a
// leading run of stages, so this covers every talent state a battle can be played with, including
// battles that weren't asked for.
bool PlayerProfile::Check(const ContentDatabase& content, std::string& error) const {
  const int smallLength = static_cast<int>(content.smallTalents.size());
  const int bigLength = static_cast<int>(content.bigTalents.size());
  ProfileStage merged;
  auto check = [&](const std::string& where) {
    // The flags go onto a copy. Merged into `merged` itself, they would be overwritten by the next
    // stage, whereas `For` applies them last.
    ProfileStage withFlags = merged;
    if (flags) Merge(withFlags, *flags);
    std::string talentError;
    if (CheckTalents(withFlags.smallTalents.value_or(0), withFlags.bigTalents.value_or(0), smallLength, bigLength,
                     talentError))
      return true;
    error = where + (flags && where != "the flags" ? " with the flags" : "") + ": " + talentError;
    return false;
  };
  if (base) Merge(merged, *base);
  if (!check(Where(source, -1, ""))) return false;
  for (size_t i = 0; i < stages.size(); ++i) {
    Merge(merged, stages[i]);
    if (!check(Where(source, static_cast<int>(i), stages[i].from))) return false;
  }
  return true;
}

std::optional<PlayerProfile> ParseProfile(const std::string& text, const std::string& source,
                                          const ContentDatabase& content, std::string& error) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
    std::string what = e.what();
    const size_t tag = what.find("] ");
    error = source + ": not valid JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
    return std::nullopt;
  }
  PlayerProfile profile;
  profile.source = source;
  if (!root.is_object()) {
    error = source + ": expected an object with \"stages\" (and the strength fields), not " + root.dump();
    return std::nullopt;
  }
  ProfileStage base;
  if (!ReadStage(root, false, true, content, source, base, error)) return std::nullopt;
  // `base` stays unset when the top level holds nothing but "stages" or empty fields, and `For`
  // and `Check` then skip it.
  if (!base.towerLevels.empty() || base.smallTalents || base.bigTalents || !base.cards.empty())
    profile.base = std::move(base);
  if (root.contains("stages")) {
    const json& stages = root.at("stages");
    if (!stages.is_array()) {
      error = source + ": stages: expected a list of stages, not " + stages.dump();
      return std::nullopt;
    }
    for (size_t i = 0; i < stages.size(); ++i) {
      ProfileStage stage;
      // "from" is peeked at before the stage is validated so that an error inside the stage can
      // name its battle. When it is missing or not a string, the message has only the stage's
      // number.
      const std::string from = stages[i].is_object() && stages[i].contains("from") && stages[i]["from"].is_string()
                                   ? stages[i]["from"].get<std::string>()
                                   : std::string();
      if (!ReadStage(stages[i], true, false, content, Where(source, static_cast<int>(i), from), stage, error))
        return std::nullopt;
      // Stages must strictly ascend, because `For` merges them in list order and relies on the
      // later battle's values coming last.
      if (!profile.stages.empty() &&
          !Before(profile.stages.back().world, profile.stages.back().index, stage.world, stage.index)) {
        // `i` is printed as it is: the previous stage has 0-based index i - 1, which is i when
        // counted from 1. For the third stage, i = 2 and the message points at stage 2.
        error = Where(source, static_cast<int>(i), from) +
                ": from: stages must be in battle order, each after the one " + "before (stage " + std::to_string(i) +
                " is from " + profile.stages.back().from + ")";
        return std::nullopt;
      }
      profile.stages.push_back(std::move(stage));
    }
  }
  // No flags are attached yet, so the file has to be valid by itself. Flags set on the returned
  // profile afterwards need another `Check`.
  if (!profile.Check(content, error)) return std::nullopt;
  return profile;
}

std::optional<PlayerProfile> LoadProfile(const std::filesystem::path& file, const ContentDatabase& content,
                                         std::string& error) {
  // Folders are ruled out first because on some platforms opening one as a stream succeeds and
  // reads as empty, which would surface as a puzzling JSON error. The `error_code` overload keeps
  // a failed lookup from throwing.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + ": a folder, not a profile file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot read the profile file";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseProfile(text.str(), file.string(), content, error);
}

// Checks each flag by itself and writes it into `into` as it goes, so `into` may be partly filled
// on failure. Whether the two talent counts fit each other and the content's lines is left to
// `PlayerProfile::Check`, which knows what the flags are merged with.
bool ParseProfileFlags(const std::vector<std::string>& towerLevels, std::optional<int> smallTalents,
                       std::optional<int> bigTalents, const std::string& cards, const ContentDatabase& content,
                       ProfileStage& into, std::string& error) {
  for (const std::string& item : towerLevels) {
    // Splits at the last '=', so a name may itself contain one: "Archer Tower=2" gives "Archer
    // Tower" and 2.
    const size_t eq = item.rfind('=');
    const std::optional<int> level = eq == std::string::npos ? std::nullopt : ParseCount(item.substr(eq + 1));
    if (eq == std::string::npos || CardNameKey(item.substr(0, eq)).empty() || !level) {
      error = "--tower-level " + item + ": expected NAME=LEVEL such as \"Archer Tower=2\"";
      return false;
    }
    if (!ValidLevel(*level)) {
      error = "--tower-level " + item + ": expected a level from 0 to " + std::to_string(TowersManager::kMaxTowerLevel);
      return false;
    }
    std::string findError;
    const TowerSkillCardData* tower = FindCard(item.substr(0, eq), content.towerCards, "tower", findError);
    if (!tower) {
      error = "--tower-level " + item + ": " + findError;
      return false;
    }
    // When a tower is given twice, the last flag wins. Level 0 is kept so that a flag can cancel a
    // level from the profile.
    SetLevel(into, tower, *level);
  }
  if (smallTalents) {
    if (*smallTalents < 0) {
      error = "--talents " + std::to_string(*smallTalents) + ": expected 0 or more";
      return false;
    }
    into.smallTalents = smallTalents;
  }
  if (bigTalents) {
    if (*bigTalents < 0) {
      error = "--big-talents " + std::to_string(*bigTalents) + ": expected 0 or more";
      return false;
    }
    into.bigTalents = bigTalents;
  }
  if (!cards.empty()) {
    const std::vector<const SkillCardData*> all = AllCards(content);
    size_t begin = 0;
    for (;;) {
      const size_t comma = cards.find(',', begin);
      const std::string name = cards.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
      // Also catches a doubled or trailing comma: "A,,B" and "A," both produce an empty name here.
      if (CardNameKey(name).empty()) {
        error = "--cards " + cards + ": an empty card name (expected NAME,NAME,...)";
        return false;
      }
      std::string findError;
      const SkillCardData* card = FindCard(name, all, "card", findError);
      if (!card) {
        error = "--cards: " + findError;
        return false;
      }
      AddCard(into.cards, card);
      // Leaves only after the last name has been handled; testing for the comma any earlier would
      // skip the name behind it.
      if (comma == std::string::npos) break;
      begin = comma + 1;
    }
  }
  return true;
}

void ApplyProfile(const ResolvedProfile& profile) {
  TowersManager* towers = TowersManager::Instance();
  TalentsManager* talents = TalentsManager::Instance();
  // Without both managers nothing is applied at all, so a run never starts with half a profile.
  if (!towers || !talents) {
    platform::Debug::LogError("simulate: the run-long managers are missing; the profile is not applied");
    return;
  }
  for (const SkillCardData* card : profile.cards) {
    if (card->isTower)
      towers->UnlockTower(card->skillID);
    else
      towers->UnlockPassive(card->skillID);
  }
  // Levels are added one at a time from the current one: a tower at 1 with a wanted level of 3
  // gets two `AddLevel` calls. A tower already at or above the level is left alone, so this can
  // raise but not lower.
  for (const auto& [tower, level] : profile.towerLevels)
    for (int i = towers->GetLevel(tower->skillID); i < level; ++i) towers->AddLevel(tower->skillID);
  talents->SetSmallTalentsUnlocked(profile.smallTalents);
  talents->SetBigTalentsUnlocked(profile.bigTalents);
}

// ---- the once profile ----

OnceInputs CollectOnceInputs(const ContentDatabase& content) {
  OnceInputs inputs;
  inputs.towers = content.towerCards;
  inputs.passives.assign(content.passiveCards.begin(), content.passiveCards.end());
  inputs.smallTalents = static_cast<int>(content.smallTalents.size());
  inputs.bigTalents = static_cast<int>(content.bigTalents.size());
  const LevelManager* levels = LevelManager::Instance();
  // The inputs then hold no battles, and `DeriveOnceStages` returns no stages for them.
  if (!levels) return inputs;  // logged by Instance
  // Battles are collected in play order, which `DeriveOnceStages` needs because it carries
  // purchases from one battle to the next. The text is 1-based and the indices 0-based: w = 0, l =
  // 4 is "1-5".
  for (int w = 0; w < static_cast<int>(levels->worlds.size()); ++w)
    for (int l = 0; l < static_cast<int>(levels->worlds[w]->levels.size()); ++l)
      inputs.battles.push_back({std::to_string(w + 1) + "-" + std::to_string(l + 1), w, l, levels->GetGoldSoFar(w, l),
                                levels->GetGemsSoFar(w, l), levels->GetDupesSoFar(w, l)});
  return inputs;
}

// Makes one stage per battle. Each battle's gold, gems and tower experience are treated as totals
// earned so far: gems and gold are spent afresh from the total every time, while experience
// spending, the upgrade list and the talents bought carry over. Experience decides which upgrades
// exist and in what order, and gold decides how many of them are paid for. The battles must
// therefore come in play order.
std::vector<ProfileStage> DeriveOnceStages(const OnceInputs& inputs) {
  struct Owned {
    const TowerSkillCardData* tower;
    int expLevel;  // the level the experience spent on it so far pays for
  };
  // The towers in the order even raising prefers among equal levels: starting ones, then content order.
  std::vector<const TowerSkillCardData*> preference;
  for (const TowerSkillCardData* t : inputs.towers)
    if (t && t->UnlockedFromStart()) preference.push_back(t);
  for (const TowerSkillCardData* t : inputs.towers)
    if (t && !t->UnlockedFromStart()) preference.push_back(t);
  std::vector<const SkillCardData*> gemCards;
  for (const TowerSkillCardData* t : inputs.towers)
    if (t && t->unlockType == UnlockType::Currency && t->unlockCurrencyType == CurrencyType::Gems)
      gemCards.push_back(t);
  for (const SkillCardData* p : inputs.passives)
    if (p && p->unlockType == UnlockType::Currency && p->unlockCurrencyType == CurrencyType::Gems)
      gemCards.push_back(p);

  // The talent lines in the one order the gold buys them: the cheaper next entry that is not hidden.
  struct Talent {
    bool big;
    int price;
  };
  std::vector<Talent> talentOrder;
  // Plays the purchases through with s small and b big entries bought so far, until neither line
  // has a visible entry left. The result depends on prices and visibility alone, so it is computed
  // once for all battles.
  for (int s = 0, b = 0;;) {
    const bool smallOpen = s < inputs.smallTalents && !TalentsManager::SmallTalentHidden(s, s, b);
    const bool bigOpen = b < inputs.bigTalents && !TalentsManager::BigTalentHidden(b, s, b);
    if (!smallOpen && !bigOpen) break;
    // The strict comparison gives a tie to the small line.
    const bool big = !smallOpen || (bigOpen && TalentsManager::BigTalentPrice(b) < TalentsManager::SmallTalentPrice(s));
    talentOrder.push_back({big, big ? TalentsManager::BigTalentPrice(b) : TalentsManager::SmallTalentPrice(s)});
    (big ? b : s)++;
  }
  // Counts just the free entries at the front of the order. They are granted even when the
  // upgrades use up the gold.
  size_t freeTalents = 0;
  while (freeTalents < talentOrder.size() && talentOrder[freeTalents].price == 0) ++freeTalents;

  std::vector<Owned> owned;
  struct Upgrade {
    const TowerSkillCardData* tower;
    int gold;
  };
  std::vector<Upgrade> upgrades;  // grows battle after battle; never reordered
  int expSpent = 0;
  size_t talentsKept = 0;  // a talent once bought stays bought
  std::vector<ProfileStage> stages;
  for (const OnceBattle& battle : inputs.battles) {
    ProfileStage stage;
    stage.from = battle.text;
    stage.world = battle.world;
    stage.index = battle.index;
    // 1. Gem cards, strictly in order.
    int gems = battle.gems;
    std::vector<const SkillCardData*> bought;
    // Stops at the first card that is too dear instead of trying cheaper ones behind it. With 100
    // gems and costs 60, 50, 30, the first is bought, 40 are left and the 30 card waits.
    for (const SkillCardData* card : gemCards) {
      if (card->unlockCost > gems) break;
      gems -= card->unlockCost;
      bought.push_back(card);
    }
    // Only gem purchases are listed; `For` adds the cards unlocked by progress for each battle.
    stage.cards = bought;
    // 2. The towers owned now join the raising at level 0.
    for (const TowerSkillCardData* t : preference) {
      // Ownership comes from the start, from progress or from a gem purchase. A tower already in
      // `owned` is not added again, which would reset its raising to 0.
      const bool has = std::any_of(owned.begin(), owned.end(), [t](const Owned& o) { return o.tower == t; });
      const bool owns = t->UnlockedFromStart() || UnlockedByProgress(*t, battle.world, battle.index) ||
                        std::find(bought.begin(), bought.end(), t) != bought.end();
      if (!has && owns) owned.push_back({t, 0});
    }
    // New towers were appended at the end, so the preference order is restored here; the search
    // below settles ties by position.
    std::stable_sort(owned.begin(), owned.end(), [&](const Owned& a, const Owned& b) {
      return std::find(preference.begin(), preference.end(), a.tower) <
             std::find(preference.begin(), preference.end(), b.tower);
    });
    for (;;) {
      // The strict `<` keeps the first of equally low towers. Levels 2, 0, 0 become 2, 1, 0, then
      // 2, 1, 1, then 2, 2, 1.
      Owned* lowest = nullptr;
      for (Owned& o : owned)
        if (!lowest || o.expLevel < lowest->expLevel) lowest = &o;
      // If the lowest tower is at the top level, so are all the others, and there is nothing left
      // to raise.
      if (!lowest || lowest->expLevel >= TowersManager::kMaxTowerLevel) break;
      const int cost = TowersManager::experienceCosts[lowest->expLevel];
      // `expSpent` outlives the battle, so a remainder is saved up. With 95 spent and a cost of
      // 10, a total of 100 stops here, and a later total of 120 lets the same upgrade through.
      if (expSpent + cost > battle.towerExp) break;
      expSpent += cost;
      // Levels beyond the end of the gold table cost its last entry.
      const int goldCost = TowersManager::upgradeGoldCosts[std::min<size_t>(
          lowest->expLevel, TowersManager::upgradeGoldCosts.size() - 1)];
      upgrades.push_back({lowest->tower, goldCost});
      ++lowest->expLevel;
    }
    // 3. Gold: free talents, upgrades, talents; a prefix of that order.
    int gold = battle.gold;
    size_t talentsBought = freeTalents;
    bool stopped = false;
    // Upgrades are paid strictly in the order the experience made them, and the first unaffordable
    // one ends all buying. With 250 gold and three upgrades at 100, two are bought and the
    // remaining 50 does not go into talents, however cheap.
    for (const Upgrade& u : upgrades) {
      if (u.gold > gold) {
        stopped = true;
        break;
      }
      gold -= u.gold;
      bool found = false;
      for (auto& [tower, level] : stage.towerLevels)
        if (tower == u.tower) {
          ++level;
          found = true;
        }
      if (!found) stage.towerLevels.emplace_back(u.tower, 1);
    }
    for (; !stopped && talentsBought < talentOrder.size(); ++talentsBought) {
      if (talentOrder[talentsBought].price > gold) break;
      gold -= talentOrder[talentsBought].price;
    }
    // Gold is counted from scratch each battle, so new upgrades can leave less of it for the line
    // than an earlier battle had; what the player bought then is still theirs.
    talentsBought = std::max(talentsBought, talentsKept);
    talentsKept = talentsBought;
    // Tower levels in content order.
    std::vector<std::pair<const TowerSkillCardData*, int>> levels;
    for (const TowerSkillCardData* t : inputs.towers)
      for (const auto& entry : stage.towerLevels)
        if (entry.first == t) levels.push_back(entry);
    stage.towerLevels = std::move(levels);
    int small = 0, big = 0;
    // Splits the bought run of the common order back into the two lines: small, small, big gives 2
    // and 1.
    for (size_t i = 0; i < talentsBought; ++i) (talentOrder[i].big ? big : small)++;
    stage.smallTalents = small;
    stage.bigTalents = big;
    stages.push_back(std::move(stage));
  }
  return stages;
}

// Names are written in full, so reading them back doesn't depend on which shortened names are
// unique.
std::string ProfileJson(const std::vector<ProfileStage>& stages) {
  // Written in the order a reader expects: "from" first, towers in the order given.
  using ordered = nlohmann::ordered_json;
  ordered root = ordered::object();
  ordered list = ordered::array();
  for (const ProfileStage& stage : stages) {
    ordered s = ordered::object();
    s["from"] = stage.from;
    ordered levels = ordered::object();
    // A tower at level 0 is left out, and `Merge` then keeps whatever level an earlier stage gave
    // it.
    for (const auto& [tower, level] : stage.towerLevels)
      if (level > 0) levels[tower->skillName] = level;
    s["towerLevels"] = levels;
    // An unset count is written as 0, which on reading replaces an earlier stage's count instead
    // of inheriting it.
    s["smallTalents"] = stage.smallTalents.value_or(0);
    s["bigTalents"] = stage.bigTalents.value_or(0);
    ordered cards = ordered::array();
    for (const SkillCardData* card : stage.cards) cards.push_back(card->skillName);
    s["cards"] = cards;
    list.push_back(s);
  }
  root["stages"] = list;
  return root.dump(2) + "\n";
}

}  // namespace wardkeep
