/*
 * Holds the one shared content database and answers lookups by id or name from the indexes in its
 * storage. The first call to Instance loads the content folder, logs what went wrong and keeps
 * whatever was loaded, unless SetInstance supplied a database beforehand. Lookups by id first
 * bring the text to one standard form, while powers and items are found by plain name. An unknown
 * key gives null, so callers must test the result.
 */
#include "content/content_database.h"

#include <filesystem>

#include "content/content_loader.h"
#include "content/content_storage.h"
#include "platform/core/assets.h"
#include "platform/core/debug.h"
#include "toolkit/unique_id.h"

namespace {

// A function-local static is built on first use, so SetInstance and Instance can be called in any
// order, even during static initialisation.
std::unique_ptr<ContentDatabase>& Shared() {
  static std::unique_ptr<ContentDatabase> shared;
  return shared;
}

// Ids are looked up by their standard text; any accepted GUID form finds the record.
std::string Normalized(std::string_view id) {
  // Text that does not parse as a GUID is kept unchanged and looked up as it stands.
  if (auto bytes = com::Velmo::Tools::UniqueID::TryParse(id)) return com::Velmo::Tools::UniqueID::Format(*bytes);
  return std::string(id);
}

// The index holds plain pointers, so a result is valid only as long as the record it points to.
template <class T>
const T* FindIn(const std::unordered_map<std::string, T*>& index, const std::string& key) {
  auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

// Content files of the shipped game the loader treats as optional (worlds/*.json are found by listing).
constexpr const char* kShippedFiles[] = {
    "enemies.json", "towers.json", "cards/towers.json",  "cards/passives.json", "talents.json",     "powers.json",
    "items.json",   "chests.json", "daily_rewards.json", "offers.json",         "quick_shops.json", "tutorials.json"};

}  // namespace

std::string ContentError::ToString() const {
  if (path.empty()) return file + ": " + message;
  return file + ": " + path + ": " + message;
}

std::vector<std::string> ContentDatabase::LoadResult::ErrorMessages() const {
  std::vector<std::string> out;
  out.reserve(errors.size());
  for (const ContentError& e : errors) out.push_back(e.ToString());
  return out;
}

ContentDatabase::ContentDatabase() : storage_(std::make_unique<Storage>()) {}
// Defined here, where Storage is a complete type, as the unique_ptr needs that to delete it.
ContentDatabase::~ContentDatabase() = default;

ContentDatabase::LoadResult ContentDatabase::Load(const std::filesystem::path& dir) { return ContentLoader::Load(dir); }

ContentDatabase& ContentDatabase::Instance() {
  std::unique_ptr<ContentDatabase>& shared = Shared();
  if (!shared) {
    const std::filesystem::path dir = platform::Assets::Path("content");
    LoadResult result = Load(dir);
    // Errors are reported but do not stop the load; the records that came through are still used.
    for (const ContentError& error : result.errors) platform::Debug::LogError("Content: " + error.ToString());
    // The loader does without these (tests load partial folders); the shipped game needs each.
    std::error_code ec;
    // The error_code overload does not throw, and a check that fails counts as a missing file.
    for (const char* name : kShippedFiles)
      if (!std::filesystem::exists(dir / name, ec))
        platform::Debug::LogError(std::string("Content: ") + name + ": missing file (the game goes on without it)");
    shared = std::move(result.content);
  }
  return *shared;
}

// The previous database is destroyed, so references and records taken from it must no longer be
// used. Passing null makes the next Instance call load from disk again.
void ContentDatabase::SetInstance(std::unique_ptr<ContentDatabase> content) { Shared() = std::move(content); }

ContentDatabase& Content() { return ContentDatabase::Instance(); }

const WorldDataScriptable* ContentDatabase::FindWorld(std::string_view id) const {
  return FindIn(storage_->worldById, Normalized(id));
}
const LevelDataScriptable* ContentDatabase::FindLevel(std::string_view id) const {
  return FindIn(storage_->levelById, Normalized(id));
}
const EnemyData* ContentDatabase::FindEnemy(std::string_view id) const {
  return FindIn(storage_->enemyById, Normalized(id));
}
const TowerData* ContentDatabase::FindTower(std::string_view id) const {
  return FindIn(storage_->towerById, Normalized(id));
}
const SkillCardData* ContentDatabase::FindCard(std::string_view id) const {
  return FindIn(storage_->cardById, Normalized(id));
}
const TowerSkillCardData* ContentDatabase::FindTowerCard(std::string_view id) const {
  // Tower and passive cards share one index; the cast gives null for a card of another kind as
  // well as for an unknown id.
  return dynamic_cast<const TowerSkillCardData*>(FindCard(id));
}
const PassiveSkillCardData* ContentDatabase::FindPassiveCard(std::string_view id) const {
  return dynamic_cast<const PassiveSkillCardData*>(FindCard(id));
}
const TalentData* ContentDatabase::FindTalent(std::string_view id) const {
  return FindIn(storage_->talentById, Normalized(id));
}
const ChestData* ContentDatabase::FindChest(std::string_view id) const {
  return FindIn(storage_->chestById, Normalized(id));
}
const DailyOfferOptionScriptable* ContentDatabase::FindOffer(std::string_view id) const {
  return FindIn(storage_->offerById, Normalized(id));
}
const ActivePowerData* ContentDatabase::FindPower(std::string_view boosterName) const {
  // Matched exactly, including case, with no GUID conversion.
  return FindIn(storage_->powerByName, std::string(boosterName));
}
const Item* ContentDatabase::FindItem(std::string_view name) const {
  constexpr std::string_view prefix = "Items/";
  // "Items/Sword" and "Sword" reach the same record. The prefix is removed once, and a name
  // shorter than it simply fails the comparison.
  if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
  return FindIn(storage_->itemByName, std::string(name));
}
