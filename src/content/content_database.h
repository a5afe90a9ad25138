#pragma once
// ContentDatabase: every authored record of the game, loaded from the JSON files under content/
// and immutable afterwards (only the persisted flags, kept in the preference store, change). It
// owns the records at stable addresses; the lists below hold plain pointers into it.
//
// Files (all optional but settings.json and battlefield.json; kinds referred to by id text across
// files):
//   enemies.json, towers.json, cards/*.json, powers.json, talents.json, items.json, chests.json,
//   worlds/*.json (by file name order; each a world with its levels, waves and hunts),
//   daily_rewards.json, offers.json, quick_shops.json, tutorials.json, settings.json, battlefield.json (the battle
//   scene's layout).
// Loading reads every file, then resolves references by id text, collecting every mistake: a file
// that is not JSON, a value of the wrong type, a missing field, an unknown field (a typo must not
// pass silently), a reference to an id that does not exist (reported at the referring path with the
// missing id), a world battle of fewer than two waves, a hunt whose level fields no boss, a tower card
// whose tower has a different number of levels or lacks the number a display stat addresses, a
// battlefield without its three spawn sets or two castle sizes, a malformed colour or status type.
// Each mistake names the file, the JSON path of the bad value and what was expected.
// What loads is kept: a bad value leaves the field at its default, a dangling reference is dropped
// from its list (a tower card without its tower is left out), and a record without a usable id is
// left out (references to it are then reported as dangling).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/asset_ref.h"
#include "content/battlefield_data.h"
#include "content/daily_offer_option_scriptable.h"
#include "content/daily_reward_drop.h"
#include "content/game_settings.h"
#include "content/tutorial_data.h"

struct EnemyData;
struct TowerData;
class LevelDataScriptable;
class WorldDataScriptable;
class SkillCardData;
class TowerSkillCardData;
class PassiveSkillCardData;
struct ActivePowerData;
struct TalentData;
struct Item;
struct ChestData;

// One ware of a quick shop (content/quick_shops.json). An exchange is paid straight from the wallet
// and can be pressed only while affordable; an offer goes through the wallet's spend (too little
// opens the quick shop of the cost currency) and may cost real money (only logged) or a video.
struct QuickShopItemData {
  enum class Kind { exchange, offer };
  Kind kind = Kind::offer;
  CurrencyOfferData trade;
  std::string label;            // caption of the tile; may be empty
  SpriteRef icon;               // the tile's picture; empty: the received currency's
  std::string tag;              // a ribbon over the tile ("Best value"); empty: none
  std::string iapName;          // real money: the product asked for
  float iapCost = 1.99f;        // real money: the price shown, in dollars
  std::string rvPlacementName;  // a video price: its placement
};
// The panel that opens where the player lacks `currency`.
struct QuickShopData {
  CurrencyType currency = CurrencyType::Gold;
  std::string title;
  std::vector<QuickShopItemData> items;  // in the order shown
};

struct ContentError {
  std::string file;     // relative to the content folder, e.g. "worlds/world1.json"
  std::string path;     // JSON pointer of the bad value, e.g. "/levels/3/waves/0/count"; "" for the file
  std::string message;  // what was expected, or what is missing
  // "file: path: message" (path left out when empty).
  std::string ToString() const;
};

// One picture or sound named by the content, where it is named: the content check looks for its
// file (the loader itself never touches assets).
struct ContentAssetUse {
  enum class Kind { Sprite, Clip };
  Kind kind = Kind::Sprite;
  std::string name;  // as written: "enemies/goblin", "boss_step"
  std::string file;  // the content file naming it, as in ContentError
  std::string path;  // JSON pointer of the name
};

class ContentDatabase {
 public:
  struct LoadResult {
    std::unique_ptr<ContentDatabase> content;  // never null: what loaded, possibly nothing
    std::vector<ContentError> errors;
    std::vector<ContentAssetUse> assets;  // every non-empty sprite and clip name read, in reading order
    bool ok() const { return errors.empty(); }
    std::vector<std::string> ErrorMessages() const;
  };

  ContentDatabase();
  ~ContentDatabase();
  ContentDatabase(const ContentDatabase&) = delete;
  ContentDatabase& operator=(const ContentDatabase&) = delete;

  // Loads every kind from `dir`. Never throws; never logs (the caller decides).
  static LoadResult Load(const std::filesystem::path& dir);

  // The shipped content (platform::Assets::Path("content")), loaded on first use; each error is
  // logged with Debug::LogError and the game carries on with what loaded.
  static ContentDatabase& Instance();
  // Replaces the process-wide content (tests, tools); null goes back to loading the shipped content
  // on the next Instance().
  static void SetInstance(std::unique_ptr<ContentDatabase> content);

  std::vector<const WorldDataScriptable*> worlds;  // play order
  std::vector<const LevelDataScriptable*> levels;  // every level, world battles and hunts, in file order
  std::vector<const EnemyData*> enemies;
  std::vector<const TowerData*> towers;
  std::vector<const TowerSkillCardData*> towerCards;      // content order
  std::vector<const PassiveSkillCardData*> passiveCards;  // content order
  std::vector<const ActivePowerData*> powers;
  std::vector<const TalentData*> talents;
  std::vector<const TalentData*> smallTalents;  // the lines, in buying order; entries may repeat
  std::vector<const TalentData*> bigTalents;
  std::vector<const Item*> items;  // gear templates
  std::vector<const ChestData*> chests;
  std::vector<DailyRewardDrop> week1Drops;  // one per day, in order
  ShopContent shop;
  std::vector<const DailyOfferOptionScriptable*> offers;  // every authored offer
  std::vector<QuickShopData> quickShops;                  // at most one per currency, file order
  std::vector<TutorialData> tutorials;             // the main chain, in order
  std::vector<TutorialData> independentTutorials;  // those that do not wait for the chain
  GameSettings settings;
  BattlefieldData battlefield;

  // The owning side (defined in content_storage.h, used by the loader only).
  struct Storage;

  // Lookups by id text (null when none).
  const WorldDataScriptable* FindWorld(std::string_view id) const;
  const LevelDataScriptable* FindLevel(std::string_view id) const;
  const EnemyData* FindEnemy(std::string_view id) const;
  const TowerData* FindTower(std::string_view id) const;
  const SkillCardData* FindCard(std::string_view id) const;
  const TowerSkillCardData* FindTowerCard(std::string_view id) const;
  const PassiveSkillCardData* FindPassiveCard(std::string_view id) const;
  const TalentData* FindTalent(std::string_view id) const;
  const ChestData* FindChest(std::string_view id) const;
  const DailyOfferOptionScriptable* FindOffer(std::string_view id) const;
  // By boosterName ("nuke", "meteorites", "soldiers", "shockwave").
  const ActivePowerData* FindPower(std::string_view boosterName) const;
  // A gear template by "Items/" + resourcesName, or by resourcesName alone.
  const Item* FindItem(std::string_view name) const;

 private:
  friend class ContentLoader;
  std::unique_ptr<Storage> storage_;
};

// The shipped content: ContentDatabase::Instance().
ContentDatabase& Content();
