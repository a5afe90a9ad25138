#include "progression/player_data.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "content/content_database.h"
#include "content/item_data.h"
#include "content/level_data_scriptable.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "devtools/debug_members.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/json_file.h"
#include "platform/storage/prefs.h"
#include "progression/daily_reward.h"
#include "progression/state_journal.h"
#include "screens/menu/battle_chest_reward.h"
#include "screens/menu/insta_shop.h"
#include "screens/menu/shop_tab.h"
#include "services/ads_manager.h"
#include "toolkit/single_instance.h"

using com::Velmo::Tools::SingleInstance;
using platform::Debug;
using platform::Prefs;

namespace {

constexpr const char* kLivesTimerKey = "lives_timer";
constexpr const char* kLoseLifeOnLoadKey = "LoseLifeOnLoad";
constexpr const char* kInventoryFile = "/inventory.json";
// The inventory as last saved, kept in the store until the file holds it: the store's transaction
// then carries the inventory together with the price paid or the chest opened for it.
constexpr const char* kPendingInventoryKey = "PendingInventory";

constexpr const char* kCurrencyNames[kCurrencyTypeCount] = {
    "Gold",   "Gems",        "SilverKey",     "GoldenKey",    "BossModeTicket", "FortuneTicket",
    "Energy", "Experience",  "SkillPoints",   "TalentPoints", "RewardedVideo",  "RealIAPCurrency",
    "Lives",  "NukeTickets", "ReviveTickets",
};

bool ValidCurrency(CurrencyType c) {
  int i = static_cast<int>(c);
  return i >= 0 && i < kCurrencyTypeCount;
}

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// "YYYY-MM-DD HH:MM:SS", UTC, whole seconds: the stored form of a moment.
std::string FormatMoment(WorldTimeAPI::TimePoint t) { return WorldTimeAPI::FormatDateTime(t); }

std::optional<WorldTimeAPI::TimePoint> ParseMoment(const std::string& text) {
  using namespace std::chrono;
  int y, mo, d, h, mi, s;
  char tail;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return std::nullopt;
  year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return std::nullopt;
  return time_point_cast<WorldTimeAPI::Clock::duration>(sys_days(ymd) + hours(h) + minutes(mi) + seconds(s));
}

// Every field of the record in declaration order. The icon is written as an asset reference by
// name; it is never read back.
nlohmann::ordered_json ItemDataToJson(const ItemData& data) {
  nlohmann::ordered_json j;
  j["resourcesName"] = data.resourcesName;
  j["itemName"] = data.itemName;
  j["resourceUpgradeName"] = data.resourceUpgradeName;
  j["itemType"] = static_cast<int>(data.itemType);
  j["icon"] = nlohmann::ordered_json{{"name", data.icon.name}};
  j["rarity"] = data.rarity;
  j["damage"] = data.damage;
  j["health"] = data.health;
  j["description"] = data.description;
  j["equipped"] = data.equipped;
  return j;
}

const Item* FindItemTemplate(const std::string& resourcesName) { return Content().FindItem(resourcesName); }

PlayerData::ItemTemplateLookup& ItemTemplates() {
  static PlayerData::ItemTemplateLookup lookup;
  return lookup;
}

// The amounts last written to the journal (only used while one is open).
StateJournal::AmountTracker& JournaledAmounts() {
  static StateJournal::AmountTracker tracker;
  return tracker;
}

std::map<std::string, int> AmountsByKey(const int (&amounts)[kCurrencyTypeCount]) {
  std::map<std::string, int> out;
  for (int i = 0; i < kCurrencyTypeCount; ++i) out[PlayerData::CurrencyKey(static_cast<CurrencyType>(i))] = amounts[i];
  return out;
}

// The store keys that say a reward was already paid (the battle chest's claims, the calendar's
// days, today's shop counts, tower experience), each with its value or null when absent.
nlohmann::json PaidKeys() {
  nlohmann::json keys = nlohmann::json::object();
  auto add = [&](const std::string& key) {
    if (!Prefs::HasKey(key)) {
      keys[key] = nullptr;
      return;
    }
    // Counts are whole numbers, dates text: each as the journal's "key" lines write it.
    const std::string text = Prefs::GetString(key, "\x01");
    keys[key] = text != "\x01" ? text : std::to_string(Prefs::GetInt(key));
  };
  add(BattleChestReward::kClaimedKey);
  add(DailyReward::kLastClaimedKey);
  for (size_t i = 0; i < Content().week1Drops.size(); ++i) add(DailyReward::DropKey(static_cast<int>(i)));
  // More than the shop has slots: a missed slot would show as a count the start did not know.
  for (int i = 0; i < 16; ++i) add(ShopTab::GetPurchaseAmountKey(i));
  for (const TowerSkillCardData* tower : Content().towerCards)
    if (tower) add("TowerExp_" + tower->skillID.ToString());  // TowersManager's key
  return keys;
}

// What a kill-and-restart test compares with the durable state: the amounts, the items, the
// battles completed, the abandoned-battle flag and the paid keys, as loaded.
void JournalStart(const int (&amounts)[kCurrencyTypeCount], const std::vector<std::unique_ptr<Item>>& items) {
  if (!StateJournal::IsOpen()) return;
  const std::map<std::string, int> byKey = AmountsByKey(amounts);
  JournaledAmounts().Reset(byKey);
  nlohmann::json snapshot;
  snapshot["amounts"] = byKey;
  nlohmann::json names = nlohmann::json::array();
  for (const auto& item : items) names.push_back(item->data.resourcesName);
  snapshot["items"] = std::move(names);
  nlohmann::json completed = nlohmann::json::array();
  nlohmann::json perWorld = nlohmann::json::array();
  for (const WorldDataScriptable* world : Content().worlds) {
    int count = 0;
    for (const LevelDataScriptable* level : world ? world->levels : std::vector<const LevelDataScriptable*>{})
      if (level && level->Completed()) {
        completed.push_back("LevelCompleted_" + level->levelID.ToString());
        ++count;
      }
    perWorld.push_back(count);
  }
  snapshot["completed"] = std::move(completed);
  snapshot["progress"] = std::move(perWorld);
  snapshot["loseLifeOnLoad"] = PlayerData::LoseLifeOnLoad() ? 1 : 0;
  snapshot["keys"] = PaidKeys();
  StateJournal::Write("start " + snapshot.dump());
}

}  // namespace

// ---- identity and start-up ----

PlayerData::PlayerData() = default;
PlayerData::~PlayerData() = default;

PlayerData* PlayerData::Instance() {
  // A manager found before its first activation still answers with its stored wallet.
  PlayerData* live = SingleInstance<PlayerData>::Find();
  if (live) live->Initialize();
  return live;
}

void PlayerData::Awake() {
  if (SingleInstance<PlayerData>::Claim(*this)) Initialize();
}

void PlayerData::OnDestroy() { SingleInstance<PlayerData>::Release(*this); }

void PlayerData::Initialize() {
  if (initialized) return;
  initialized = true;
  std::fill(std::begin(currencyAmount), std::end(currencyAmount), 0);
  hasAmounts = true;
  LoadInventory();
  LoadCurrency();
  JournalStart(currencyAmount, inventory_);

  // Lives earned while the game was closed. The remainder of the elapsed time is dropped: the
  // countdown restarts now.
  if (Lives() < MaxLives()) {
    TimePoint now = WorldTimeAPI::Now();
    if (!Prefs::HasKey(kLivesTimerKey)) SetLivesTimer(now);  // a countdown must be running below the cap
    auto elapsed = now - LivesTimer();
    if (elapsed >= timeBetweenLives) {
      long long earned = elapsed / timeBetweenLives;
      AddLives(ClampToInt(earned), true, false);
    }
  }

  if (LoseLifeOnLoad()) {
    // The life and the cleared flag are one change: a kill keeps both or neither.
    StateJournal::Write("begin abandoned");
    SetLoseLifeOnLoad(false);
    LoseLife();
    StateJournal::Write("end abandoned");
  }
}

void PlayerData::Update() {
  if (!initialized || !SingleInstance<PlayerData>::Holds(*this)) return;
  if (Lives() < MaxLives() && TimeToNextLife().count() <= 0) AddLives(1, true, false);
}

// ---- names and keys ----

std::string PlayerData::CurrencyName(CurrencyType currency) {
  if (!ValidCurrency(currency)) return std::to_string(static_cast<int>(currency));
  return kCurrencyNames[static_cast<int>(currency)];
}

std::string PlayerData::CurrencyKey(CurrencyType currency) {
  std::string key = CurrencyName(currency);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

int PlayerData::StartingAmount(CurrencyType currency) {
  switch (currency) {
    case CurrencyType::Lives:
      return 5;
    case CurrencyType::BossModeTicket:
      return 1;
    case CurrencyType::NukeTickets:
      return 1;
    default:
      return 0;
  }
}

std::optional<int> PlayerData::GetMaxAmount(CurrencyType currencyType) {
  switch (currencyType) {
    case CurrencyType::BossModeTicket:
      return 2;
    case CurrencyType::FortuneTicket:
      return 3;
    case CurrencyType::Lives:
      return 5;
    default:
      return std::nullopt;
  }
}

int PlayerData::MaxLives() { return GetMaxAmount(CurrencyType::Lives).value_or(5); }

// ---- amounts ----

int PlayerData::GetCurrencyAmount(CurrencyType priceCurrency) {
  if (!hasAmounts || !ValidCurrency(priceCurrency)) {
    Debug::LogError("Currency type not found: " + CurrencyName(priceCurrency));
    return 0;
  }
  return currencyAmount[static_cast<int>(priceCurrency)];
}

void PlayerData::LoadCurrency() {
  for (int i = 0; i < kCurrencyTypeCount; ++i) {
    auto c = static_cast<CurrencyType>(i);
    currencyAmount[i] = Prefs::GetInt(CurrencyKey(c), StartingAmount(c));
  }
  hasAmounts = true;
}

void PlayerData::SaveCurrency() {
  if (!hasAmounts) return;
  if (StateJournal::IsOpen())
    for (const std::string& line : JournaledAmounts().Changes(AmountsByKey(currencyAmount))) StateJournal::Write(line);
  for (int i = 0; i < kCurrencyTypeCount; ++i)
    Prefs::SetInt(CurrencyKey(static_cast<CurrencyType>(i)), currencyAmount[i]);
}

bool PlayerData::HasEnoughCurrency(CurrencyType costCurrency, int costAmount) {
  if (costCurrency == CurrencyType::RealIAPCurrency) return true;
  if (costCurrency == CurrencyType::RewardedVideo) return AdsManager::RVAvailable();
  return GetCurrencyAmount(costCurrency) >= costAmount;
}

// The store is written before listeners hear of the change, so a listener that changes another
// amount (and so re-reads the store) cannot undo this one.
void PlayerData::AddCurrency(CurrencyType target, int amount) {
  if (!ValidCurrency(target)) {
    Debug::LogError("Currency type not found: " + CurrencyName(target));
    return;
  }
  LoadCurrency();
  int& held = currencyAmount[static_cast<int>(target)];
  held = ClampToInt(static_cast<long long>(held) + amount);
  int now = held;
  SaveCurrency();
  OnCurrencyUpdated.Invoke(target, now);
}

bool PlayerData::RemoveCurrency(CurrencyType target, int amount) {
  if (target == CurrencyType::RewardedVideo) return true;
  if (!ValidCurrency(target)) {
    Debug::LogError("Currency type not found: " + CurrencyName(target));
    return false;
  }
  LoadCurrency();
  int& held = currencyAmount[static_cast<int>(target)];
  if (held < amount) {
    SaveCurrency();
    return false;
  }
  held = ClampToInt(static_cast<long long>(held) - amount);
  int now = held;
  SaveCurrency();
  OnCurrencyUpdated.Invoke(target, now);
  return true;
}

void PlayerData::SpendCurrency(CurrencyType costCurrency, int costAmount, Callback value) {
  // Nothing is sold for real money here: the request is logged and nothing is granted.
  if (costCurrency == CurrencyType::RealIAPCurrency) {
    Debug::Log("Real-money purchase requested (" + std::to_string(costAmount) + "); nothing is sold");
    return;
  }
  if (HasEnoughCurrency(costCurrency, costAmount)) {
    // The grant follows only a payment that happened.
    if (RemoveCurrency(costCurrency, costAmount) && value) value();
    return;
  }
  if (InstaShop::HasShop(costCurrency)) {
    InstaShop::OpenShop(costCurrency);
  } else {
    Debug::LogError("No shop available for currency type " + CurrencyName(costCurrency));
  }
}

void PlayerData::SpendGems(int gemsAmount, Callback callback) {
  if (Gems() < gemsAmount) {
    InstaShop::OpenShop(CurrencyType::Gems);
    return;
  }
  RemoveCurrency(CurrencyType::Gems, gemsAmount);
  if (callback) callback();
}

void PlayerData::SpendGold(int goldAmount, Callback callback) {
  if (Gold() < goldAmount) {
    InstaShop::OpenShop(CurrencyType::Gold);
    return;
  }
  RemoveCurrency(CurrencyType::Gold, goldAmount);
  if (callback) callback();
}

// ---- lives ----

PlayerData::TimePoint PlayerData::LivesTimer() {
  TimePoint now = WorldTimeAPI::Now();
  if (!Prefs::HasKey(kLivesTimerKey)) return now;
  std::string text = Prefs::GetString(kLivesTimerKey);
  std::optional<TimePoint> when = ParseMoment(text);
  if (!when) {
    Debug::LogError("Unreadable \"lives_timer\" value \"" + text + "\"; the lives countdown restarts now");
    SetLivesTimer(now);
    return now;
  }
  return *when;
}

void PlayerData::SetLivesTimer(TimePoint when) { Prefs::SetString(kLivesTimerKey, FormatMoment(when)); }

PlayerData::TimeSpan PlayerData::TimeToNextLife() const {
  return std::chrono::duration_cast<TimeSpan>(LivesTimer() + timeBetweenLives - WorldTimeAPI::Now());
}

bool PlayerData::LoseLifeOnLoad() { return Prefs::GetInt(kLoseLifeOnLoadKey, 0) == 1; }

void PlayerData::SetLoseLifeOnLoad(bool value) {
  if (StateJournal::IsOpen() && LoseLifeOnLoad() != value)
    StateJournal::Write(std::string("flag ") + kLoseLifeOnLoadKey + (value ? " 1" : " 0"));
  Prefs::SetInt(kLoseLifeOnLoadKey, value ? 1 : 0);
}

void PlayerData::AddLives(int amount, bool resetTimer, bool ignoreMax) {
  if (!ignoreMax) {
    int lives = Lives();
    int cap = MaxLives();
    if (lives >= cap) return;
    if (static_cast<long long>(lives) + amount > cap) amount = cap - lives;
  }
  AddCurrency(CurrencyType::Lives, amount);
  if (resetTimer) SetLivesTimer(WorldTimeAPI::Now());
}

void PlayerData::LoseLife() {
  if (Lives() == MaxLives()) SetLivesTimer(WorldTimeAPI::Now());
  RemoveCurrency(CurrencyType::Lives, 1);
  SetLoseLifeOnLoad(false);
}

void PlayerData::RefillLives() { AddLives(MaxLives(), true, false); }

// ---- inventory ----

std::string PlayerData::InventoryPath() { return platform::DataFolder::File(kInventoryFile); }

void PlayerData::SetItemTemplateLookup(ItemTemplateLookup lookup) { ItemTemplates() = std::move(lookup); }

Item* PlayerData::AddItem(std::unique_ptr<Item> itemToAdd, bool saveInventoy) {
  if (!itemToAdd) {
    Debug::LogError("AddItem: no item given");
    return nullptr;
  }
  Item* added = itemToAdd.get();
  StateJournal::Write("item + " + added->data.resourcesName);
  inventory_.push_back(std::move(itemToAdd));
  if (saveInventoy) {
    OnInventoryUpdated.Invoke();
    OnInventoryItemAdded.Invoke();
    SaveInventory();
  }
  return added;
}

void PlayerData::RemoveItem(const Item& itemToRemove, bool saveInventoy) {
  auto it = std::find_if(inventory_.begin(), inventory_.end(),
                         [&](const std::unique_ptr<Item>& entry) { return &entry->data == &itemToRemove.data; });
  // Keep the entry alive until it is out of the list: the argument may be that very entry.
  std::unique_ptr<Item> removed;
  if (it != inventory_.end()) {
    StateJournal::Write("item - " + (*it)->data.resourcesName);
    removed = std::move(*it);
    inventory_.erase(it);
  }
  if (saveInventoy) {
    OnInventoryUpdated.Invoke();
    OnInventoryItemRemoved.Invoke();
    SaveInventory();
  }
}

void PlayerData::RemoveItem(int index) {
  if (index < 0 || index >= static_cast<int>(inventory_.size())) {
    Debug::LogError("RemoveItem: no inventory entry at " + std::to_string(index));
    return;
  }
  StateJournal::Write("item - " + inventory_[static_cast<size_t>(index)]->data.resourcesName);
  inventory_.erase(inventory_.begin() + index);
  OnInventoryUpdated.Invoke();
  OnInventoryItemRemoved.Invoke();
  SaveInventory();
}

bool PlayerData::SaveInventory() {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const auto& entry : inventory_) items.push_back(ItemDataToJson(entry->data));
  for (const std::string& record : unresolvedItems_) items.push_back(nlohmann::ordered_json::parse(record));
  nlohmann::ordered_json root;
  root["items"] = std::move(items);
  // The store first, with the new inventory in it: one transaction holds the inventory and every
  // change before it (a price paid, a chest's key spent), so a kill before the file is written
  // never leaves something paid and not granted, or granted and not paid. The start-up finishes
  // the file from the store.
  Prefs::SetString(kPendingInventoryKey, root.dump());
  // Without the store on disk the file waits too: written alone, it would hold goods whose price
  // is not saved. The store keeps the change and saves it once it can; the next start finishes
  // the file from it.
  if (!Prefs::Save()) return false;
  platform::Files::NoteCopyElsewhere(InventoryPath(), std::string("the preference store (\"") + kPendingInventoryKey +
                                                          "\"), from which the next start writes it");
  if (!platform::WriteJsonFile(InventoryPath(), root, -1)) return false;
  StateJournal::Write("saved inventory");
  Prefs::DeleteKey(kPendingInventoryKey);
  return true;
}

void PlayerData::LoadInventory() {
  const std::string path = InventoryPath();
  unresolvedItems_.clear();
  std::optional<nlohmann::json> doc;
  bool fromStore = false;
  if (Prefs::HasKey(kPendingInventoryKey)) {
    // A save the file never received (the game stopped in between): the store's copy is the newer.
    doc = nlohmann::json::parse(Prefs::GetString(kPendingInventoryKey), nullptr, false);
    if (doc->is_discarded() || !doc->is_object() || !doc->contains("items") || !(*doc)["items"].is_array()) {
      Debug::LogError(std::string("The inventory kept in the store (\"") + kPendingInventoryKey +
                      "\") is not an inventory; the file " + path + " is read instead");
      Prefs::DeleteKey(kPendingInventoryKey);
      doc.reset();
    } else {
      fromStore = true;
    }
  }
  if (!doc && !platform::Files::Exists(path)) {
    Debug::Log("Save file not found!");
    return;
  }
  std::string error;
  if (!doc) doc = platform::ReadJsonFile(path, &error);
  if (!doc) {
    // Reported and moved aside by the reader; the game goes on with no items.
    inventory_.clear();
    return;
  }
  const nlohmann::json* items = nullptr;
  if (doc->is_object()) {
    auto it = doc->find("items");
    if (it != doc->end() && it->is_array()) items = &*it;
  }
  if (!items) {
    std::string aside = platform::Files::MoveAside(path);
    Debug::LogError("Inventory file " + path + " is not an object with an \"items\" array; kept as " +
                    (aside.empty() ? std::string("(could not move it)") : aside) + ", starting with no items");
    inventory_.clear();
    return;
  }

  inventory_.clear();
  bool badRecords = false;
  const ItemTemplateLookup& lookup = ItemTemplates();
  for (size_t i = 0; i < items->size(); ++i) {
    const nlohmann::json& record = (*items)[i];
    auto name = record.is_object() ? record.find("resourcesName") : record.end();
    auto equipped = record.is_object() ? record.find("equipped") : record.end();
    if (!record.is_object() || name == record.end() || !name->is_string() ||
        (equipped != record.end() && !equipped->is_boolean())) {
      Debug::LogError("Inventory file " + path + ": items[" + std::to_string(i) +
                      "] is not an item record (needs a text \"resourcesName\" and a true/false \"equipped\")");
      badRecords = true;
      continue;
    }
    const std::string resourcesName = name->get<std::string>();
    const Item* itemTemplate = lookup ? lookup(resourcesName) : FindItemTemplate(resourcesName);
    if (!itemTemplate) {
      Debug::LogError("Item not found: " + resourcesName + " (kept in " + path + " as it is)");
      unresolvedItems_.push_back(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      continue;
    }
    auto owned = std::make_unique<Item>(*itemTemplate);
    owned->data = itemTemplate->data.Clone();
    owned->data.equipped = equipped != record.end() && equipped->get<bool>();
    inventory_.push_back(std::move(owned));
  }
  if (badRecords) {
    // Keep the original for inspection and write back the items that were readable, so the
    // file on disk matches the inventory again.
    std::string aside = platform::Files::MoveAside(path);
    if (!aside.empty()) Debug::LogError("Inventory file " + path + " kept as " + aside);
    SaveInventory();
  } else if (fromStore) {
    SaveInventory();
  }
}

void PlayerData::DeleteAllPlayerData() {
  inventory_.clear();
  unresolvedItems_.clear();
  for (int i = 0; i < kCurrencyTypeCount; ++i) {
    currencyAmount[i] = 0;
    Prefs::DeleteKey(CurrencyKey(static_cast<CurrencyType>(i)));
  }
  hasAmounts = true;
  SaveInventory();
}

void PlayerData::DescribeDebugMembers(::Velmo::DebugMembers& m) {
  for (auto [name, currency] : {std::pair{"gold", CurrencyType::Gold}, std::pair{"gems", CurrencyType::Gems},
                                std::pair{"lives", CurrencyType::Lives}}) {
    m.ConsoleField(
        name, [this, currency = currency] { return ::Velmo::DebugValue(GetCurrencyAmount(currency)); },
        [this, currency = currency](const ::Velmo::DebugValue& v) {
          const int* wanted = std::get_if<int>(&v);
          if (!wanted) return;
          const int change = std::max(0, *wanted) - GetCurrencyAmount(currency);
          if (change > 0) AddCurrency(currency, change);
          if (change < 0) RemoveCurrency(currency, -change);
        });
  }
}
