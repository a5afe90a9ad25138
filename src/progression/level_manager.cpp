/*
 * Answers progress questions by walking the ordered `worlds` list, where position is play order,
 * and by reading small per-level and per-hunt records from the preference store. OnEnable has to
 * run first: it fills the list, opens the first world, passes unlocks along and picks the selected
 * world. Most queries then turn an id into a world, and the world into an index or a pointer to
 * one of its records. Lookups by id that find nothing give null or −1, so callers must test the
 * result. The content check at the end needs no instance and only reads the worlds it is given.
 */
#include "progression/level_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>

#include "content/content_database.h"
#include "content/enemy_data.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "platform/app/application.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "toolkit/single_instance.h"

using com::Velmo::Tools::SingleInstance;
using platform::Debug;
using platform::Prefs;

namespace {

// These prefixes are part of the saved keys: with a different text, records already stored under
// the old one would no longer be found.
const std::string kLossesInARow = "LossesInARow_";
const std::string kWonFirstTime = "WonFirstTime_";
const std::string kHuntStars = "HuntStarsCompleted_";

// Accepts a hunt's id as well as a level's, so a world found this way may still answer −1 to
// GetLevelIndex.
bool HoldsLevel(const WorldDataScriptable& world, const com::Velmo::Tools::UniqueID& levelID) {
  return world.GetLevelIndex(levelID) >= 0 || world.GetHuntIndex(levelID) >= 0;
}

// True when `wave` is one of the elements of `level.waves` (address inside the array).
bool LevelHoldsWave(const LevelDataScriptable* level, const Wave& wave) {
  // The empty test must come first, since front() and back() need at least one element.
  if (!level || level->waves.empty()) return false;
  // The wave may lie in an unrelated array; std::less_equal gives a total order for such pointers,
  // which the built-in <= does not promise.
  std::less_equal<const Wave*> le;
  return le(&level->waves.front(), &wave) && le(&wave, &level->waves.back());
}

// The shortest text that reads back as the same float ("61.5", "70").
std::string FloatText(float value) {
  // std::to_chars adds no terminating zero, so the string's length comes from result.ptr.
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace

// ---- identity and start-up ----

LevelManager* LevelManager::Instance() {
  // The lookup is repeated on each call and its result is not kept here; callers have to be ready
  // for null.
  LevelManager* live = SingleInstance<LevelManager>::Find();
  if (!live) Debug::LogError("LevelManager not found in the scene.");
  return live;
}

// Runs its body once per object, however often the object is enabled again. The flag is set before
// the claim, so an object whose claim fails does not try again later.
void LevelManager::OnEnable() {
  if (started) return;
  started = true;
  // Nothing global, such as the frame rate, is touched until the claim succeeds.
  if (!SingleInstance<LevelManager>::Claim(*this)) return;
  platform::Application::targetFrameRate = 90;

  // A list set before activation wins over the content database. Within this branch, icons that
  // were already given are kept too.
  if (worlds.empty()) {
    const ContentDatabase& content = Content();
    worlds = content.worlds;
    if (chestIcon.empty()) chestIcon = content.settings.chestIcon;
    if (gemsIcon.empty()) gemsIcon = content.settings.gemsIcon;
  }
  // Leaving here keeps the worlds[0] access below within bounds.
  if (worlds.empty()) {
    Debug::LogError("LevelManager: there are no worlds in the content");
    return;
  }
  // The first world has no predecessor to unlock it, so it is opened explicitly.
  worlds[0]->SetWorldUnlocked(true);
  // Order matters from here: each world's completion is updated before UpdateWorldUnlocked and
  // SelectLastWorld ask for it.
  for (const WorldDataScriptable* world : worlds) world->UpdateCompleted();
  UpdateWorldUnlocked();
  SelectLastWorld();
}

void LevelManager::OnDestroy() { SingleInstance<LevelManager>::Release(*this); }

// ---- selection and mode ----

int LevelManager::SelectedWorldInGamemode() const {
  // The hunt selection carries its own world index, so switching modes leaves the other mode's
  // selection as it was.
  return _currentGameMode == GameMode::Hunt ? selectedHunt.world : selectedWorld;
}

const WorldDataScriptable* LevelManager::GetSelectedWorld() const {
  // The default selection 0 is out of range while the list is empty, hence the test against the
  // size.
  if (selectedWorld < 0 || selectedWorld >= static_cast<int>(worlds.size())) return nullptr;
  return worlds[selectedWorld];
}

// Points into the world's own hunt list, so the result holds only while that list is unchanged.
// The default selection {0, 0} gives null when the first world has no hunts.
const Hunt* LevelManager::GetSelectedHunt() const {
  if (selectedHunt.world < 0 || selectedHunt.world >= static_cast<int>(worlds.size())) return nullptr;
  const auto& hunts = worlds[selectedHunt.world]->hunts;
  if (selectedHunt.hunt < 0 || selectedHunt.hunt >= static_cast<int>(hunts.size())) return nullptr;
  return &hunts[selectedHunt.hunt];
}

const WorldDataScriptable* LevelManager::GetSelectedWorldInGamemode() const {
  int index = SelectedWorldInGamemode();
  if (index < 0 || index >= static_cast<int>(worlds.size())) return nullptr;
  return worlds[index];
}

void LevelManager::SetSelectedWorld(int index) {
  int last = static_cast<int>(worlds.size()) - 1;
  // Out-of-range requests stop at the ends: with 5 worlds, 7 becomes 4 and −1 becomes 0. The empty
  // list is handled apart because std::clamp requires its low bound not to exceed the high one.
  selectedWorld = last < 0 ? 0 : std::clamp(index, 0, last);
}

// Stepping does not wrap around; at either end the clamp leaves the selection where it is.
void LevelManager::MoveSelectedWorldNext() { SetSelectedWorld(selectedWorld + 1); }
void LevelManager::MoveSelectedWorldPrevious() { SetSelectedWorld(selectedWorld - 1); }

// Changes only the hunt selection, not the game mode. The first world that knows the hunt's id
// wins.
void LevelManager::SetSelectedHunt(const Hunt& hunt) {
  for (int w = 0; w < static_cast<int>(worlds.size()); ++w) {
    int h = worlds[w]->GetHuntIndex(hunt.HuntID());
    if (h >= 0) {
      selectedHunt = {w, h};
      return;
    }
  }
  Debug::LogError("SetSelectedHunt: the hunt " + hunt.bossName + " is in no world; selection unchanged");
}

// Goes by completion alone and does not ask whether the world is unlocked.
void LevelManager::SelectLastWorld() {
  for (int w = 0; w < static_cast<int>(worlds.size()); ++w) {
    if (!worlds[w]->WorldCompleted()) {
      selectedWorld = w;
      return;
    }
  }
  selectedWorld = worlds.empty() ? 0 : static_cast<int>(worlds.size()) - 1;
}

bool LevelManager::FirstFiveLevels() const {
  if (_currentGameMode != GameMode::Normal || selectedWorld != 0) return false;
  const WorldDataScriptable* world = GetSelectedWorld();
  // Index 4 still counts, index 5 no longer does.
  return world && world->GetActualLevelIndex() < 5;
}

// ---- battle order and records ----

std::vector<const LevelDataScriptable*> LevelManager::GetNextBattles(int length) const {
  // Collects uncompleted levels in play order, so a gap left early comes before later levels,
  // whether or not their world is unlocked. The result is shorter than `length` when levels run
  // out.
  std::vector<const LevelDataScriptable*> next;
  for (const WorldDataScriptable* world : worlds) {
    for (const LevelDataScriptable* level : world->levels) {
      // Tested before each push, so a length of zero or less gives an empty list.
      if (static_cast<int>(next.size()) >= length) return next;
      if (level && !level->Completed()) next.push_back(level);
    }
  }
  return next;
}

// "Last" means furthest in play order, not most recently played: the walk runs backwards and stops
// at the first completed level, even if earlier ones are open.
const LevelDataScriptable* LevelManager::GetLastCompletedLevel() const {
  for (auto w = worlds.rbegin(); w != worlds.rend(); ++w)
    for (auto l = (*w)->levels.rbegin(); l != (*w)->levels.rend(); ++l)
      if (*l && (*l)->Completed()) return *l;
  return nullptr;
}

const WorldDataScriptable* LevelManager::GetLastUnlockedWorld() const {
  for (auto w = worlds.rbegin(); w != worlds.rend(); ++w)
    if ((*w)->WorldUnlocked()) return *w;
  Debug::LogError("No world unlocked");
  return nullptr;
}

int LevelManager::GetMaxWorldUnlockedIndex() const {
  for (int w = static_cast<int>(worlds.size()) - 1; w >= 0; --w)
    if (worlds[w]->WorldUnlocked()) return w;
  // Falls back to the first world without an error, unlike GetLastUnlockedWorld. With an empty
  // list this 0 is no valid index, which is why GetMaxWorldUnlocked tests for that itself.
  return 0;
}

const WorldDataScriptable* LevelManager::GetMaxWorldUnlocked() const {
  return worlds.empty() ? nullptr : worlds[GetMaxWorldUnlockedIndex()];
}

void LevelManager::UpdateWorldUnlocked() const {
  // Writing the bound as w + 1 avoids size() − 1, which would wrap to a huge unsigned number on an
  // empty list. With 3 worlds, w takes 0 and 1. The loop only unlocks; it locks nothing again.
  for (size_t w = 0; w + 1 < worlds.size(); ++w)
    if (worlds[w]->WorldCompleted()) worlds[w + 1]->SetWorldUnlocked(true);
}

// Records are keyed by the id's text, while list lookups match the id object, so two id objects
// with equal text would share one counter.
int LevelManager::GetLossesInARow(const UniqueID& levelID) {
  return Prefs::GetInt(kLossesInARow + levelID.ToString(), 0);
}

void LevelManager::SetLossesInARow(const UniqueID& levelID, int value) {
  // Stores the given value as it is; counting up and resetting are up to the caller. There is no
  // flush here, unlike in SetHuntStarsCompleted.
  Prefs::SetInt(kLossesInARow + levelID.ToString(), value);
}

bool LevelManager::WonFirstTime(const UniqueID& levelID) {
  return Prefs::GetInt(kWonFirstTime + levelID.ToString(), 0) == 1;
}

void LevelManager::SetWonFirstTime(const UniqueID& levelID) { Prefs::SetInt(kWonFirstTime + levelID.ToString(), 1); }

// Example: for level 1 of world 1, it looks at level 0 of world 1, then at world 0 from its last
// level down. If the first two looked at were won at first try and the third was not, the result
// is 2. The level asked about is not counted itself.
int LevelManager::PastFirstTimeWins(const UniqueID& levelID) const {
  int w = GetWorldIndexByLevel(levelID);
  if (w < 0) {
    Debug::LogError("World not found for level " + levelID.ToString());
    return -1;
  }
  int l = worlds[w]->GetLevelIndex(levelID);
  // Reached for a hunt's id: the world lookup accepts it, but it has no place among the levels.
  if (l < 0) {
    Debug::LogError("Level not found for level " + levelID.ToString());
    return -1;
  }
  int count = 0;
  // Walk back from the level just before, crossing into earlier worlds from their last level.
  --l;
  while (w >= 0) {
    // A world without levels gives l = −1 again, so the loop simply moves on to the world before
    // it.
    if (l < 0) {
      if (--w < 0) break;
      l = static_cast<int>(worlds[w]->levels.size()) - 1;
      continue;
    }
    const LevelDataScriptable* level = worlds[w]->levels[l];
    // An empty slot ends the streak just as a level not won at first try does.
    if (!level || !WonFirstTime(level->levelID)) break;
    ++count;
    --l;
  }
  return count;
}

const WorldDataScriptable* LevelManager::GetWorldByLevel(const UniqueID& levelID) const {
  for (const WorldDataScriptable* world : worlds)
    if (HoldsLevel(*world, levelID)) return world;
  return nullptr;
}

int LevelManager::GetWorldIndex(const UniqueID& worldID) const {
  for (int w = 0; w < static_cast<int>(worlds.size()); ++w)
    if (worlds[w]->worldID == worldID) return w;
  return -1;
}

int LevelManager::GetWorldIndexByLevel(const UniqueID& levelID) const {
  for (int w = 0; w < static_cast<int>(worlds.size()); ++w)
    if (HoldsLevel(*worlds[w], levelID)) return w;
  return -1;
}

// −1 stands both for an unknown id and for a hunt's id, since the latter finds a world but no
// level in it.
int LevelManager::GetLevelIndex(const UniqueID& levelID) const {
  const WorldDataScriptable* world = GetWorldByLevel(levelID);
  return world ? world->GetLevelIndex(levelID) : -1;
}

// Compares addresses, so the argument must be a reference to the element inside the level's own
// list; a copy of a wave is not found.
const LevelDataScriptable* LevelManager::GetLevelByWave(const Wave& wave) const {
  for (const WorldDataScriptable* world : worlds) {
    for (const LevelDataScriptable* level : world->levels)
      if (LevelHoldsWave(level, wave)) return level;
    for (const Hunt& hunt : world->hunts)
      if (LevelHoldsWave(hunt.huntLevelData, wave)) return hunt.huntLevelData;
  }
  return nullptr;
}

// Scans the world levels in play order up to the given position; hunts are not considered. Enemies
// are compared by pointer, so the argument must be the very record the waves refer to. If the
// position does not exist, the whole list is scanned and true means the enemy appears in no world
// level.
bool LevelManager::IsFirstUseOfEnemy(const EnemyData* enemyTemplate, int worldIndex, int levelIndex,
                                     int waveIndex) const {
  for (int w = 0; w < static_cast<int>(worlds.size()); ++w) {
    const auto& levels = worlds[w]->levels;
    for (int l = 0; l < static_cast<int>(levels.size()); ++l) {
      if (!levels[l]) continue;
      const auto& waves = levels[l]->waves;
      for (int v = 0; v < static_cast<int>(waves.size()); ++v) {
        // Tested before the wave's enemies are looked at, so the enemy's presence in the asked
        // wave itself does not count as earlier use. For world 0, level 2, wave 1, the last wave
        // searched is wave 0 of level 2.
        if (w == worldIndex && l == levelIndex && v == waveIndex) return true;
        for (const EnemyData* enemy : waves[v].enemies)
          if (enemy == enemyTemplate) return false;
      }
    }
  }
  return true;
}

// ---- hunts ----

namespace {
// Both fields are set together, or both stay −1 when the hunt is in no world.
struct HuntPosition {
  int world = -1;
  int hunt = -1;
};
HuntPosition FindHunt(const std::vector<const WorldDataScriptable*>& worlds, const Hunt& hunt) {
  for (int w = 0; w < static_cast<int>(worlds.size()); ++w) {
    int h = worlds[w]->GetHuntIndex(hunt.HuntID());
    if (h >= 0) return {w, h};
  }
  return {};
}
}  // namespace

bool LevelManager::HuntUnlocked(const Hunt& hunt) const {
  HuntPosition at = FindHunt(worlds, hunt);
  // Must precede the next test, which −1 would pass as well.
  if (at.world < 0) return false;  // a hunt of no world is never playable
  // The first hunt of the first world is open without asking for the world's unlock or any stars.
  if (at.world <= 0 && at.hunt <= 0) return true;
  if (!worlds[at.world]->WorldUnlocked()) return false;
  // Having the world unlocked is not enough: the hunt before must hold at least one star. Where no
  // earlier world has hunts, there is no such hunt and the world's unlock alone decides.
  return PreviousHuntCompleted(hunt);
}

const WorldDataScriptable* LevelManager::GetWorldByHunt(const UniqueID& huntID) const {
  for (const WorldDataScriptable* world : worlds)
    if (world->GetHuntIndex(huntID) >= 0) return world;
  return nullptr;
}

// Worlds without hunts are skipped: the previous hunt is the nearest one before, in any world.
const Hunt* LevelManager::PreviousHunt(const Hunt& hunt) const {
  HuntPosition at = FindHunt(worlds, hunt);
  // Null therefore means either "first of all hunts" or "unknown hunt"; the two callers below read
  // both as no obstacle, and HuntUnlocked rules out unknown hunts beforehand.
  if (at.world < 0) return nullptr;
  if (at.hunt > 0) return &worlds[at.world]->hunts[at.hunt - 1];
  for (int w = at.world - 1; w >= 0; --w)
    if (!worlds[w]->hunts.empty()) return &worlds[w]->hunts.back();
  return nullptr;
}

bool LevelManager::PreviousHuntCompleted(const Hunt& hunt) const {
  const Hunt* previous = PreviousHunt(hunt);
  return !previous || GetHuntStarsCompleted(*previous) >= 1;
}

// Asks whether the hunt before may be played, not whether it was won; it is true when there is
// none before.
bool LevelManager::PreviousHuntUnlocked(const Hunt& hunt) const {
  const Hunt* previous = PreviousHunt(hunt);
  return !previous || HuntUnlocked(*previous);
}

std::vector<const Hunt*> LevelManager::GetUnlockedHunts() const {
  std::vector<const Hunt*> out;
  for (const WorldDataScriptable* world : worlds)
    for (const Hunt& hunt : world->hunts)
      if (HuntUnlocked(hunt)) out.push_back(&hunt);
  return out;
}

// Returns worlds, not hunts, with one entry per locked hunt: a world with three locked hunts
// appears three times.
std::vector<const WorldDataScriptable*> LevelManager::GetLockedHunts() const {
  std::vector<const WorldDataScriptable*> out;
  for (const WorldDataScriptable* world : worlds)
    for (const Hunt& hunt : world->hunts)
      if (!HuntUnlocked(hunt)) out.push_back(world);
  return out;
}

std::vector<const Hunt*> LevelManager::GetAllHunts() const {
  std::vector<const Hunt*> out;
  for (const WorldDataScriptable* world : worlds)
    for (const Hunt& hunt : world->hunts) out.push_back(&hunt);
  return out;
}

int LevelManager::GetHuntStarsCompleted(const Hunt& hunt) {
  return Prefs::GetInt(kHuntStars + hunt.HuntID().ToString(), 0);
}

void LevelManager::SetHuntStarsCompleted(const Hunt& hunt, int stars) {
  // The value replaces the stored one without comparison, so a caller that wants to keep the best
  // result has to compare first.
  Prefs::SetInt(kHuntStars + hunt.HuntID().ToString(), stars);
  Prefs::Save();
}

// ---- presentation and sums ----

const SpriteRef* LevelManager::GetBackgroundRef(const UniqueID& levelID) const {
  const WorldDataScriptable* world = GetWorldByLevel(levelID);
  if (!world) return nullptr;
  long long i = world->GetLevelIndex(levelID);
  long long n = static_cast<long long>(world->levels.size());
  // Not a level of this world, so the id must be a hunt's; position and count are both switched to
  // the hunt list so that they stay a matching pair.
  if (i < 0) {
    i = world->GetHuntIndex(levelID);
    n = static_cast<long long>(world->hunts.size());
  }
  long long b = static_cast<long long>(world->worldBackgrounds.size());
  // Guards the division and the index below.
  if (i < 0 || n <= 0 || b == 0) return nullptr;
  // With 10 levels and 3 backgrounds, levels 0–3 get picture 0 (3 × 3 / 10 = 0), levels 4–6
  // picture 1 and levels 7–9 picture 2. As i is below n, the result stays below b.
  return &world->worldBackgrounds[static_cast<size_t>(i * b / n)];
}

const platform::Sprite* LevelManager::GetBackground(const UniqueID& levelID) const {
  const SpriteRef* ref = GetBackgroundRef(levelID);
  return ref ? ref->Get() : nullptr;
}

const ClipRef* LevelManager::GetMusicRef(const UniqueID& levelID, bool isHunt) const {
  const WorldDataScriptable* world = GetWorldByLevel(levelID);
  if (!world) return nullptr;
  // The flag must fit the id: a level's id with `isHunt`, or a hunt's id without it, gives null.
  if (isHunt) {
    int h = world->GetHuntIndex(levelID);
    return h >= 0 ? &world->hunts[h].music : nullptr;
  }
  long long i = world->GetLevelIndex(levelID);
  long long n = static_cast<long long>(world->levels.size());
  long long m = static_cast<long long>(world->worldMusic.size());
  if (i < 0 || n <= 0 || m == 0) return nullptr;
  // With 5 levels and 2 pieces, levels 0–2 get the first and levels 3–4 the second.
  return &world->worldMusic[static_cast<size_t>(i * m / n)];
}

const platform::AudioClip* LevelManager::GetMusic(const UniqueID& levelID, bool isHunt) const {
  const ClipRef* ref = GetMusicRef(levelID, isHunt);
  return ref ? ref->Get() : nullptr;
}

const platform::Sprite* LevelManager::GetBestRewardSprite(int worldIndex, int levelIndex, bool disallowEnemies) const {
  if (worldIndex < 0 || worldIndex >= static_cast<int>(worlds.size())) return nullptr;
  const auto& levels = worlds[worldIndex]->levels;
  // A null slot in the level list is answered like an index out of range.
  if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size()) || !levels[levelIndex]) return nullptr;
  return levels[levelIndex]->GetBestRewardSprite(disallowEnemies);
}

namespace {
// Sums `value` over the levels of worlds 0 … world − 1 and levels 0 … battle − 1 of `world`.
int SumSoFar(const std::vector<const WorldDataScriptable*>& worlds, int world, int battle,
             const std::function<int(const LevelDataScriptable&)>& value) {
  int total = 0;
  // A `world` past the end sums the whole list, and the partial sum below is then skipped; a
  // negative one gives 0.
  for (int w = 0; w < world && w < static_cast<int>(worlds.size()); ++w)
    for (const LevelDataScriptable* level : worlds[w]->levels)
      if (level) total += value(*level);
  if (world >= 0 && world < static_cast<int>(worlds.size())) {
    const auto& levels = worlds[world]->levels;
    for (int l = 0; l < battle && l < static_cast<int>(levels.size()); ++l)
      if (levels[l]) total += value(*levels[l]);
  }
  return total;
}
}  // namespace

int LevelManager::GetGemsSoFar(int progressionWorld, int progressionBattle) const {
  return SumSoFar(worlds, progressionWorld, progressionBattle,
                  [](const LevelDataScriptable& l) { return l.GemsRewarded(); });
}

int LevelManager::GetGoldSoFar(int progressionWorld, int progressionBattle) const {
  return SumSoFar(worlds, progressionWorld, progressionBattle,
                  [](const LevelDataScriptable& l) { return l.GoldAwarded(); });
}

// Works from level counts alone, 10 per level: with 20 levels in world 0, position (1, 3) gives
// 200 + 30 = 230. Unlike SumSoFar, it counts null slots too and does not limit the battle number
// to the world's size.
int LevelManager::GetDupesSoFar(int progressionWorld, int progressionBattle) const {
  int levels = 0;
  for (int w = 0; w < progressionWorld && w < static_cast<int>(worlds.size()); ++w)
    levels += static_cast<int>(worlds[w]->levels.size());
  return 10 * levels + (progressionBattle > 0 ? 10 * progressionBattle : 0);
}

// ---- content check ----

std::vector<std::string> LevelManager::CheckForErrors() const { return CheckForErrors(worlds); }

std::vector<std::string> LevelManager::CheckForErrors(const std::vector<const WorldDataScriptable*>& worlds) {
  std::vector<std::string> errors;
  // Logs first, because the message is moved into the list afterwards.
  auto report = [&errors](std::string message) {
    Debug::LogError(message);
    errors.push_back(std::move(message));
  };
  const int worldCount = static_cast<int>(worlds.size());
  for (int w = 0; w < worldCount; ++w) {
    // A null world is passed over, but the numbers in the messages remain positions in the full
    // list.
    if (!worlds[w]) continue;
    const auto& levels = worlds[w]->levels;
    for (int l = 0; l < static_cast<int>(levels.size()); ++l) {
      const LevelDataScriptable* level = levels[l];
      const std::string where = "world " + std::to_string(w) + " level " + std::to_string(l);
      if (level) {
        // Only worlds after this one are compared, so a pair is not reported a second time from
        // the other side.
        for (int w2 = w + 1; w2 < worldCount; ++w2) {
          if (!worlds[w2]) continue;
          const auto& levels2 = worlds[w2]->levels;
          for (int l2 = 0; l2 < static_cast<int>(levels2.size()); ++l2)
            if (levels2[l2] && levels2[l2]->levelID == level->levelID)
              report("Level ID is duplicated in " + where + " and world " + std::to_string(w2) + " level " +
                     std::to_string(l2));
        }
      }
      // The null test comes first so that the id is read only from an existing level. A level with
      // an empty id is reported but still has its waves checked.
      if (!level || level->levelID.ToString().empty() ||
          level->levelID.ToString() == com::Velmo::Tools::UniqueID::Empty) {
        report("Level ID is null in " + where);
        if (!level) continue;
      }
      // Skipping the level here is also what makes front() below valid.
      if (level->waves.empty()) {
        report("No waves in " + where);
        continue;
      }
      if (level->waves.front().Elite()) report("First wave cannot be elite in " + where);
      for (int v = 0; v < static_cast<int>(level->waves.size()); ++v) {
        const Wave& wave = level->waves[v];
        const std::string inWave = where + " wave " + std::to_string(v);
        for (const EnemyData* enemy : wave.enemies)
          if (!enemy) report("Enemy is null in " + inWave);
        // Exactly 60 is accepted; 0 and negative values are not.
        if (wave.duration <= 0) {
          report("Wave duration is less than or equal to 0 in " + inWave);
        } else if (wave.duration > 60) {
          report("Wave duration is " + FloatText(wave.duration) + ", which is more than 60 in " + inWave);
        }
        // The remaining checks, on enemy spacing and player level, concern elite waves only.
        if (!wave.Elite()) continue;
        const float t = wave.TimeBetweenEnemies();
        const size_t k = wave.enemies.size();
        // Goblins and tentacles may come quicker: matched in any case ("Goblin Archer").
        std::string name = k > 0 && wave.enemies[0] ? wave.enemies[0]->enemyName : std::string();
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char may hold.
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const bool quickKind = name.find("goblin") != std::string::npos || name.find("tentacle") != std::string::npos;
        // Only a wave with a single goblin or tentacle may go down to 1.0; everything else needs
        // 2.5. At 1.5 one goblin passes but two are reported. A wave without enemies has no name
        // to match and falls under the 2.5 limit.
        if ((t < 1.0f && k == 1 && quickKind) || (t < 2.5f && (k > 1 || !quickKind)))
          report("Elite wave " + std::to_string(v) + " in " + where + " has too little time between enemies");
        // One is added before the test, so a returned 1 becomes 2 and is reported, while a
        // returned 2 becomes 3 and passes.
        const int reached = level->PlayerLevelReachedInWave(v) + 1;
        if (reached <= 2)
          report("Elite wave " + std::to_string(v) + " in " + where +
                 " too early during level. Level reached: " + std::to_string(reached));
      }
    }
  }
  if (errors.empty()) Debug::Log("No errors found");
  return errors;
}
