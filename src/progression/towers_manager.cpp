/*
 * Loads the player's tower collection from the preference store, answers queries on it and writes
 * changes back. Awake fills the card lists first and the in-memory maps second; from then on a
 * tower change goes to memory, then to Prefs, then out through TowersModified. Passives keep no
 * copy in memory, so a change to one is just a key written and PassivesModified raised. When the
 * menu scene loads, the last completed level is turned into a world and battle index, and locked
 * cards reached by that position get a presentation, while UnlockReachedCards applies the same
 * test and unlocks them directly.
 */
#include "progression/towers_manager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "content/content_database.h"
#include "content/level_data_scriptable.h"
#include "content/passive_skill_card_data.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "platform/tween/tween.h"
#include "progression/level_manager.h"
#include "progression/state_journal.h"
#include "screens/menu/new_passive_anim.h"
#include "screens/menu/new_tower_anim.h"
#include "services/analytics.h"
#include "services/analytics_events.h"
#include "toolkit/single_instance.h"

using com::Velmo::Tools::SingleInstance;
using com::Velmo::Tools::UniqueID;
using platform::Debug;
using platform::Prefs;

// Indexed by the current level: the first entry, 5, takes a tower from level 0 to 1, and the last,
// 1000000, from 63 to 64. If kMaxTowerLevel grows, add entries as well, because a short list still
// compiles and the missing costs become 0.
const std::array<int, TowersManager::kMaxTowerLevel> TowersManager::experienceCosts = {
    5,      10,     25,     50,     75,     100,    150,    200,    300,    400,    500,    600,     700,
    800,    900,    1000,   1200,   1400,   1600,   1800,   2000,   2500,   3000,   3500,   4000,    4500,
    5000,   6000,   7000,   8000,   9000,   10000,  12000,  14000,  16000,  18000,  20000,  25000,   30000,
    35000,  40000,  45000,  50000,  60000,  70000,  80000,  90000,  100000, 120000, 140000, 160000,  180000,
    200000, 250000, 300000, 350000, 400000, 450000, 500000, 600000, 700000, 800000, 900000, 1000000,
};

namespace {
// A store key is one of these prefixes followed by the card's skillID text. Changing a prefix or
// an id cuts players off from progress already saved under the old key.
const std::string kTowerLevel = "TowerLevel_";
const std::string kTowerExp = "TowerExp_";
const std::string kTowerUnlocked = "TowerUnlocked_";
const std::string kPassiveUnlocked = "PassiveUnlocked_";

// An IAP card without a product id and a currency card with a cost of 0 or less are not for sale.
bool ForSale(const SkillCardData& card) {
  return (card.unlockType == UnlockType::IAP && !card.unlockIAPID.empty()) ||
         (card.unlockType == UnlockType::Currency && card.unlockCost > 0);
}
}  // namespace

// ---- identity and start-up ----

TowersManager* TowersManager::Instance() { return SingleInstance<TowersManager>::Find(); }

void TowersManager::Awake() {
  // A duplicate that fails to claim the instance stops here, before it loads anything.
  if (!SingleInstance<TowersManager>::Claim(*this)) return;
  platform::Tweens::Reserve(8192);
  // The database is used only if both lists are empty. Setting just one of them leaves the other
  // empty.
  if (allTowers.empty() && allPassives.empty()) {
    const ContentDatabase& content = Content();
    allTowers = content.towerCards;
    allPassives = content.passiveCards;
  }
  // Must come after the lists are filled, because it walks allTowers.
  LoadCollection();
}

// Clears everything first, so a second call rebuilds the collection from the store instead of
// adding each tower twice.
void TowersManager::LoadCollection() {
  unlockedTowers.clear();
  towersLevels.clear();
  towersExp.clear();
  for (const TowerSkillCardData* tower : allTowers) {
    if (!tower) continue;
    const std::string& id = tower->skillID.ToString();
    // The map key is the address of the skillID inside the card, so the card objects must outlive
    // the maps.
    towersLevels[&tower->skillID] = Prefs::GetInt(kTowerLevel + id, 0);
    towersExp[&tower->skillID] = Prefs::GetInt(kTowerExp + id, 0);
    // A tower unlocked from the start joins the list without its key being written.
    if (tower->UnlockedFromStart() || Prefs::GetInt(kTowerUnlocked + id, 0) == 1) unlockedTowers.push_back(tower);
  }
}

void TowersManager::OnEnable() {
  // A token of 0 means not subscribed. Checking it keeps a second enable from subscribing twice,
  // which would start each presentation twice.
  if (!SingleInstance<TowersManager>::Holds(*this) || sceneLoadedToken) return;
  sceneLoadedToken =
      platform::SceneManager::sceneLoaded.Subscribe([this](platform::Scene& scene, platform::LoadSceneMode) {
        if (scene.name() != "MenuScene") return;
        CheckForTowerUnlock();
        CheckForPassiveUnlock();
      });
}

// Setting the token back to 0 is what lets the next OnEnable subscribe again.
void TowersManager::OnDisable() {
  platform::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedToken);
  sceneLoadedToken = 0;
}

void TowersManager::OnDestroy() {
  // The subscribed lambda holds `this`, so it must not outlive the object.
  platform::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedToken);
  sceneLoadedToken = 0;
  SingleInstance<TowersManager>::Release(*this);
}

// ---- queries ----

bool TowersManager::IsTowerUnlocked(const TowerSkillCardData& tower) const {
  // Compares card addresses, so pass the card from the content lists; a copy of it would read as
  // locked.
  return std::find(unlockedTowers.begin(), unlockedTowers.end(), &tower) != unlockedTowers.end();
}

// Static because it needs only the card and the store, not the live instance.
bool TowersManager::IsPassiveUnlocked(const PassiveSkillCardData& passive) {
  return passive.UnlockedFromStart() || Prefs::GetInt(kPassiveUnlocked + passive.skillID.ToString(), 0) == 1;
}

std::vector<const PassiveSkillCardData*> TowersManager::GetUnlockedPassives() const {
  std::vector<const PassiveSkillCardData*> out;
  for (const PassiveSkillCardData* passive : allPassives)
    if (passive && IsPassiveUnlocked(*passive)) out.push_back(passive);
  return out;
}

std::vector<const TowerSkillCardData*> TowersManager::GetLockedTowers() const {
  std::vector<const TowerSkillCardData*> out;
  for (const TowerSkillCardData* tower : allTowers)
    if (tower && !IsTowerUnlocked(*tower)) out.push_back(tower);
  return out;
}

std::vector<const PassiveSkillCardData*> TowersManager::GetLockedPassives() const {
  std::vector<const PassiveSkillCardData*> out;
  for (const PassiveSkillCardData* passive : allPassives)
    if (passive && !IsPassiveUnlocked(*passive)) out.push_back(passive);
  return out;
}

// A linear search that skips empty entries. The changing methods for towers use its null result to
// reject unknown ids before they touch the maps.
const TowerSkillCardData* TowersManager::GetTowerData(const UniqueID& key) const {
  for (const TowerSkillCardData* tower : allTowers)
    if (tower && tower->skillID == key) return tower;
  return nullptr;
}

// An unknown id gives 0, the same as a tower that has never been upgraded.
int TowersManager::GetLevel(const UniqueID& id) const {
  auto it = towersLevels.find(&id);
  return it == towersLevels.end() ? 0 : it->second;
}

int TowersManager::GetExp(const UniqueID& id) const {
  auto it = towersExp.find(&id);
  return it == towersExp.end() ? 0 : it->second;
}

int TowersManager::GetExpToNextLevel(const UniqueID& id) const {
  // A negative level in the store is read as 0, so the index cannot fall before the array. Level 0
  // gives 5, level 63 gives 1000000 and level 64 gives INT_MAX.
  int level = std::max(0, GetLevel(id));
  return level < kMaxTowerLevel ? experienceCosts[level] : INT_MAX;
}

int TowersManager::GetUpgradeGoldCost(const UniqueID& skillID) const {
  // Clamped to the three entries: level 0 costs 0, level 1 costs 25, and level 2 or higher costs
  // 50.
  int level = std::clamp(GetLevel(skillID), 0, static_cast<int>(upgradeGoldCosts.size()) - 1);
  return upgradeGoldCosts[level];
}

// The gain compounds: with 0.1 per level, level 3 gives 1.1 × 1.1 × 1.1, about 1.331, not 1.3. The
// card itself plays no part in the result.
float TowersManager::GetDamageMultiplierAtLevel(const TowerSkillCardData&, int level) const {
  float multiplier = 1.0f;
  for (int i = 0; i < level; ++i) multiplier *= 1.0f + damagePercentMultiplierPerLevel;
  return multiplier;
}

float TowersManager::GetDamageMultiplierCurrent(const TowerSkillCardData& towerSkillCardData) const {
  return GetDamageMultiplierAtLevel(towerSkillCardData, GetLevel(towerSkillCardData.skillID));
}

// ---- changes ----

void TowersManager::AddExp(const UniqueID& id, int exp) {
  // Checked first because the index operator below would create an entry for an unknown id.
  if (!GetTowerData(id)) {
    Debug::LogError("AddExp: no tower with id " + id.ToString() + "; " + std::to_string(exp) + " experience not added");
    return;
  }
  int& held = towersExp[&id];
  // Added in 64 bits and then clamped, since an int sum could overflow. Holding 2147483000 and
  // adding 1000 gives 2147484000, which is stored as 2147483647.
  held = static_cast<int>(std::clamp<long long>(static_cast<long long>(held) + exp, INT_MIN, INT_MAX));
  // Both the journal and the store receive the new total, not the amount added.
  StateJournal::Key(kTowerExp + id.ToString(), held);
  Prefs::SetInt(kTowerExp + id.ToString(), held);
  TowersModified.Invoke(*this);
}

// Spending is adding a negative amount, so it shares the store write and the event with AddExp.
// The total is not held at zero; the caller checks the balance first, as UpgradeTower does.
void TowersManager::ExpendExp(const UniqueID& id, int exp) { AddExp(id, -exp); }

// Applies no upper limit of its own; the cap at kMaxTowerLevel is enforced in UpgradeTower.
void TowersManager::AddLevel(const UniqueID& id) {
  if (!GetTowerData(id)) {
    Debug::LogError("AddLevel: no tower with id " + id.ToString());
    return;
  }
  int& level = towersLevels[&id];
  ++level;
  Prefs::SetInt(kTowerLevel + id.ToString(), level);
  TowersModified.Invoke(*this);
}

void TowersManager::UpgradeTower(const UniqueID& skillID) {
  const TowerSkillCardData* tower = GetTowerData(skillID);
  if (!tower) {
    Debug::LogError("UpgradeTower: no tower with id " + skillID.ToString());
    return;
  }
  // Read before the level changes, because after AddLevel the same call would give the price of
  // the following level.
  const int cost = GetExpToNextLevel(skillID);
  {
    UpgradesTowerProgressionEvent event;
    LevelManager* levels = LevelManager::Instance();
    const WorldDataScriptable* world = levels ? levels->GetLastUnlockedWorld() : nullptr;
    // Indices count from 0 and the event's numbers from 1, so 0 is left to mean that no world was
    // found.
    event.SetMainBattle(world ? world->GetActualLevelIndex() + 1 : 0);
    event.SetMainWorld(world ? levels->GetWorldIndex(world->worldID) + 1 : 0);
    event.SetItemName(tower->skillName);
    event.SetItemPrice(cost);
    event.SetCurrencyType(tower->skillName + " exp");
    Analytics::LogEvent(event);
  }
  // The experience check alone would not stop a tower at the top level: its cost is INT_MAX, and a
  // held total clamped to INT_MAX is not less than that.
  if (GetLevel(skillID) >= kMaxTowerLevel) {
    Debug::LogError("Tower " + tower->skillName + " is at its top level");
    return;
  }
  if (GetExp(skillID) < cost) {
    Debug::LogError("Not enough experience or gold to upgrade tower");
    return;
  }
  // These are two separate changes, so TowersModified is raised twice. During the first, listeners
  // see the reduced experience together with the old level.
  ExpendExp(skillID, cost);
  AddLevel(skillID);
}

void TowersManager::UnlockTower(const UniqueID& skillID) {
  const TowerSkillCardData* tower = GetTowerData(skillID);
  if (!tower) {
    Debug::LogError("UnlockTower: no tower with id " + skillID.ToString());
    return;
  }
  // Keeps unlockedTowers free of duplicates, and a repeated unlock raises no event.
  if (IsTowerUnlocked(*tower)) return;
  unlockedTowers.push_back(tower);
  Prefs::SetInt(kTowerUnlocked + skillID.ToString(), 1);
  TowersModified.Invoke(*this);
}

// Takes the id as it is, without looking for a matching card.
void TowersManager::UnlockPassive(const UniqueID& skillID) {
  Prefs::SetInt(kPassiveUnlocked + skillID.ToString(), 1);
  PassivesModified.Invoke(*this);
}

void TowersManager::UnlockPassive(const PassiveSkillCardData& passive) {
  UnlockPassive(passive.skillID);
  PassivesModified.Invoke(*this);
}

void TowersManager::UnlockAllTowers() {
  // GetLockedTowers returns its own list, so the unlocks made in the loop do not disturb the walk.
  for (const TowerSkillCardData* tower : GetLockedTowers()) UnlockTower(tower->skillID);
}

void TowersManager::UnlockAllPassives() {
  for (const PassiveSkillCardData* passive : allPassives)
    if (passive) UnlockPassive(*passive);
}

void TowersManager::UnlockAll() {
  UnlockAllTowers();
  UnlockAllPassives();
}

// ---- progression unlocks ----

void TowersManager::StartSkillUnlockAnimation(const SkillCardData& skill) {
  // The flag chooses the branch and the cast confirms it, so a card whose flag and class disagree
  // is logged and skipped.
  if (skill.isTower) {
    const auto* tower = dynamic_cast<const TowerSkillCardData*>(&skill);
    if (!tower) {
      Debug::LogError("Card " + skill.skillName + " is marked as a tower but is not a tower card");
      return;
    }
    platform::GameObject* root = towerOpeningPresentation ? platform::Instantiate(towerOpeningPresentation)
                                                          : platform::GameObject::Create("NewTowerAnim");
    NewTowerAnim* anim = root ? root->GetComponent<NewTowerAnim>() : nullptr;
    // A prefab that already carries the component keeps it with its settings; the component is
    // added only where it is absent, as on the bare object.
    if (!anim && root) anim = root->AddComponent<NewTowerAnim>();
    if (anim) anim->LoadTowerData(*tower);
  } else {
    const auto* passive = dynamic_cast<const PassiveSkillCardData*>(&skill);
    if (!passive) {
      Debug::LogError("Card " + skill.skillName + " is marked as a passive but is not a passive card");
      return;
    }
    platform::GameObject* root = passiveUnlockPresentation ? platform::Instantiate(passiveUnlockPresentation)
                                                           : platform::GameObject::Create("NewPassiveAnim");
    NewPassiveAnim* anim = root ? root->GetComponent<NewPassiveAnim>() : nullptr;
    if (!anim && root) anim = root->AddComponent<NewPassiveAnim>();
    if (anim) anim->LoadPassiveData(*passive);
  }
}

namespace {
// The last completed world level as (world index, battle index); false when there is none.
bool LastCompletedPosition(int& world, int& battle) {
  LevelManager* levels = LevelManager::Instance();
  const LevelDataScriptable* last = levels ? levels->GetLastCompletedLevel() : nullptr;
  if (!last) return false;
  world = levels->GetWorldIndexByLevel(last->levelID);
  battle = levels->GetLevelIndex(last->levelID);
  // A negative index means the level was not found in the world lists, which callers treat like
  // having no completed level.
  return world >= 0 && battle >= 0;
}
}  // namespace

void TowersManager::CheckForTowerUnlock() {
  int world = 0, battle = 0;
  if (!LastCompletedPosition(world, battle)) return;
  // A copy: the presentations may unlock (and so change the collection) as they start.
  const std::vector<const TowerSkillCardData*> towers = allTowers;
  // Due cards are collected before any presentation starts, so an unlock made by one cannot affect
  // the test for the others.
  std::vector<const TowerSkillCardData*> due;
  for (const TowerSkillCardData* tower : towers)
    if (tower && !IsTowerUnlocked(*tower) && tower->ReachedByProgress(world, battle)) due.push_back(tower);
  for (const TowerSkillCardData* tower : due) StartSkillUnlockAnimation(*tower);
}

void TowersManager::CheckForPassiveUnlock() {
  int world = 0, battle = 0;
  if (!LastCompletedPosition(world, battle)) return;
  // Collected first here too, so the store is not read between one presentation and the next.
  std::vector<const PassiveSkillCardData*> due;
  for (const PassiveSkillCardData* passive : allPassives)
    if (passive && !IsPassiveUnlocked(*passive) && passive->ReachedByProgress(world, battle)) due.push_back(passive);
  for (const PassiveSkillCardData* passive : due) StartSkillUnlockAnimation(*passive);
}

// Unlocking inside the loops is fine for the iteration: UnlockTower grows unlockedTowers, not
// allTowers, and UnlockPassive writes only to the store.
void TowersManager::UnlockReachedCards() {
  int world = 0, battle = 0;
  if (!LastCompletedPosition(world, battle)) return;
  for (const TowerSkillCardData* tower : allTowers)
    if (tower && !IsTowerUnlocked(*tower) && tower->ReachedByProgress(world, battle)) UnlockTower(tower->skillID);
  for (const PassiveSkillCardData* passive : allPassives)
    if (passive && !IsPassiveUnlocked(*passive) && passive->ReachedByProgress(world, battle))
      UnlockPassive(passive->skillID);
}

// ---- picks and the card shop ----

const UniqueID* TowersManager::GetRandomTowerID(bool onlyUnlocked) const {
  const auto& list = onlyUnlocked ? unlockedTowers : allTowers;
  if (list.empty()) return nullptr;
  // The size is passed as the upper bound, so this relies on Range leaving that bound out.
  const TowerSkillCardData* tower = list[platform::Random::Range(0, static_cast<int>(list.size()))];
  return tower ? &tower->skillID : nullptr;
}

const UniqueID* TowersManager::GetNextTowerID(const UniqueID& fromTower, bool onlyUnlocked) const {
  const auto& list = onlyUnlocked ? unlockedTowers : allTowers;
  if (list.empty()) return nullptr;
  // Wraps at the end: in a list of three, the tower at index 2 is followed by (2 + 1) % 3 = 0. An
  // id not in the list gives the first tower. Among unlocked towers the order is card order as
  // loaded, with later unlocks at the end.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->skillID == fromTower) return &list[(i + 1) % list.size()]->skillID;
  return &list.front()->skillID;
}

// Built afresh on each call, so a card drops out as soon as it is unlocked.
std::vector<const SkillCardData*> TowersManager::GetCardsLeftToPurchase() const {
  std::vector<const SkillCardData*> out;
  for (const TowerSkillCardData* tower : allTowers)
    if (tower && !IsTowerUnlocked(*tower) && ForSale(*tower)) out.push_back(tower);
  for (const PassiveSkillCardData* passive : allPassives)
    if (passive && !IsPassiveUnlocked(*passive) && ForSale(*passive)) out.push_back(passive);
  return out;
}
