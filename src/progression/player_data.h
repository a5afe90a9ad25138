#pragma once
// PlayerData: the persistent wallet (one amount per CurrencyType), the lives counter with its
// refill timer, and the inventory of gear items.
//
// Amounts live in the preference store, one key per currency (its member name in lower case);
// every add and remove re-reads all amounts from the store first and writes them back after, so
// the store is the authority. Caps (GetMaxAmount) are advisory: AddCurrency never clamps; only
// the lives rules consult the cap of Lives. The inventory is "/inventory.json" in the persistent
// data folder, written compactly and atomically.
//
// One live instance for the whole run: the object is created in the first scene and survives
// scene loads; a later duplicate destroys itself. Time comes from WorldTimeAPI::Now().
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/currency_type.h"
#include "platform/core/event.h"
#include "progression/world_time_api.h"
#include "toolkit/cached_references.h"

struct Item;

class PlayerData : public com::Velmo::Tools::CachedReferences {
 public:
  using TimePoint = WorldTimeAPI::TimePoint;
  using TimeSpan = std::chrono::duration<double>;
  using Callback = std::function<void()>;

  // Out of line: the inventory's Item is only forward-declared here.
  PlayerData();
  ~PlayerData() override;
  // Looks up an item template by its resources name ("Items/" + name in the content); null when
  // there is none. Defaults to the content database; tests may replace it.
  using ItemTemplateLookup = std::function<const Item*(const std::string& resourcesName)>;

  // The live instance; if none is recorded, finds a PlayerData in the loaded scenes (inactive
  // included), records and initialises it. Never creates one: null when there is none.
  static PlayerData* Instance();

  int Gold() { return GetCurrencyAmount(CurrencyType::Gold); }
  int Gems() { return GetCurrencyAmount(CurrencyType::Gems); }
  int Lives() { return GetCurrencyAmount(CurrencyType::Lives); }
  static int MaxLives();
  bool LivesAreFull() { return Lives() >= MaxLives(); }
  // ("lives_timer" + 30 minutes) − now; negative once the next life is due.
  TimeSpan TimeToNextLife() const;
  // The moment from which the next life is counted ("lives_timer"; now when absent or unreadable).
  static TimePoint LivesTimer();
  static void SetLivesTimer(TimePoint when);
  static bool LoseLifeOnLoad();
  static void SetLoseLifeOnLoad(bool value);

  // Runs once: loads the inventory and the amounts, pays the lives earned offline, and takes the
  // life of a world battle abandoned by closing the game. Later calls return at once.
  void Initialize();
  bool initialized = false;

  // The held amount; logs "Currency type not found: <Name>" and gives 0 before Initialize.
  int GetCurrencyAmount(CurrencyType priceCurrency);
  // The cap, if the currency has one (BossModeTicket 2, FortuneTicket 3, Lives 5).
  static std::optional<int> GetMaxAmount(CurrencyType currencyType);
  // RealIAPCurrency: always; RewardedVideo: a rewarded video is available now; else held ≥ amount.
  bool HasEnoughCurrency(CurrencyType costCurrency, int costAmount);
  void AddCurrency(CurrencyType target, int amount);
  // False and nothing changed when short. RewardedVideo: true, nothing changes.
  bool RemoveCurrency(CurrencyType target, int amount);
  // Pays and runs `value`, or opens the quick shop for the currency (or logs that there is none).
  void SpendCurrency(CurrencyType costCurrency, int costAmount, Callback value = {});
  // Pays and runs `callback`, or opens the quick shop of that currency.
  void SpendGems(int gemsAmount, Callback callback = {});
  void SpendGold(int goldAmount, Callback callback = {});

  void AddLives(int amount, bool resetTimer, bool ignoreMax);
  // The first life lost from full starts the countdown. Also clears LoseLifeOnLoad.
  void LoseLife();
  void RefillLives();

  // The inventory owns its items; entries are matched by the address of their `data`.
  const std::vector<std::unique_ptr<Item>>& inventory() const { return inventory_; }
  Item* AddItem(std::unique_ptr<Item> itemToAdd, bool saveInventoy);
  void RemoveItem(const Item& itemToRemove, bool saveInventoy);
  void RemoveItem(int index);

  void SaveCurrency();
  void LoadCurrency();
  // False when the file could not be written (logged).
  bool SaveInventory();
  void LoadInventory();
  // Developer tools: empties the inventory and zeroes and deletes every currency key.
  void DeleteAllPlayerData();

  static std::string InventoryPath();
  // The preference key of a currency: its member name in lower case.
  static std::string CurrencyKey(CurrencyType currency);
  static std::string CurrencyName(CurrencyType currency);
  static int StartingAmount(CurrencyType currency);
  static constexpr auto timeBetweenLives = std::chrono::minutes(30);

  static void SetItemTemplateLookup(ItemTemplateLookup lookup);

  static inline platform::Event<CurrencyType, int> OnCurrencyUpdated;
  static inline platform::Event<> OnInventoryUpdated;
  static inline platform::Event<> OnInventoryItemAdded;
  static inline platform::Event<> OnInventoryItemRemoved;

  // Editable: gold, gems and lives, set through AddCurrency / RemoveCurrency (lives beyond the cap
  // allowed, the refill timer untouched).
  void DescribeDebugMembers(::Velmo::DebugMembers& members) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int currencyAmount[kCurrencyTypeCount] = {};
  bool hasAmounts = false;
  std::vector<std::unique_ptr<Item>> inventory_;
  // Records of the file whose template the content lacks (a content file that did not load), as
  // JSON text: written back untouched so that the item comes back once the content does.
  std::vector<std::string> unresolvedItems_;
};
