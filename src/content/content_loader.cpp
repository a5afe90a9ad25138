/*
 * Reads the JSON files of one content folder into a ContentDatabase and collects each mistake as a
 * ContentError instead of stopping at it. Loader::Run goes through the files in a fixed order;
 * each reader builds records on the heap, fills them through Obj, registers them under their id or
 * name and hands ownership to Storage. A reference to another record is only queued while reading
 * and is looked up once the last file has been read, so files may refer to each other in either
 * direction. After the lookups come the checks that need resolved pointers, and last the removal
 * of the slots that stayed null. Keep that order: queued lookups write through raw pointers and
 * indexes into records and lists that must not have moved or shrunk before they run.
 */
#include "content/content_loader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/content_storage.h"
#include "content/json_reading.h"
#include "platform/app/application.h"
#include "toolkit/unique_id.h"

namespace {

using json = nlohmann::json;
using com::Velmo::Tools::UniqueID;
namespace fs = std::filesystem;
using Storage = ContentDatabase::Storage;
using json_reading::EnumNames;
using json_reading::FitsFloat;
using json_reading::Found;
using json_reading::Shown;

// ---- enumerations by name ----

const EnumNames<CurrencyType> kCurrencyNames{"a currency",
                                             {{"Gold", CurrencyType::Gold},
                                              {"Gems", CurrencyType::Gems},
                                              {"SilverKey", CurrencyType::SilverKey},
                                              {"GoldenKey", CurrencyType::GoldenKey},
                                              {"BossModeTicket", CurrencyType::BossModeTicket},
                                              {"FortuneTicket", CurrencyType::FortuneTicket},
                                              {"Energy", CurrencyType::Energy},
                                              {"Experience", CurrencyType::Experience},
                                              {"SkillPoints", CurrencyType::SkillPoints},
                                              {"TalentPoints", CurrencyType::TalentPoints},
                                              {"RewardedVideo", CurrencyType::RewardedVideo},
                                              {"RealIAPCurrency", CurrencyType::RealIAPCurrency},
                                              {"Lives", CurrencyType::Lives},
                                              {"NukeTickets", CurrencyType::NukeTickets},
                                              {"ReviveTickets", CurrencyType::ReviveTickets}}};

// In these tables the text on the left is the spelling used in the content files and the
// enumerator is what the code uses. Changing a text breaks the files that contain it; an
// enumerator can be renamed without touching them.
const EnumNames<UnlockType> kUnlockNames{"an unlock type",
                                         {{"Start", UnlockType::Start},
                                          {"Progression", UnlockType::Progression},
                                          {"Currency", UnlockType::Currency},
                                          {"Hunt", UnlockType::Hunt},
                                          {"BattlePass", UnlockType::BattlePass},
                                          {"Achievement", UnlockType::Achievement},
                                          {"IAP", UnlockType::IAP},
                                          {"Special", UnlockType::Special}}};

// Used for the statAffected of a passive card, where the field is required.
const EnumNames<Stat> kStatNames{"a stat",
                                 {{"Damage", Stat::Damage},
                                  {"CritChance", Stat::CritChance},
                                  {"Cooldown", Stat::Cooldown},
                                  {"Health", Stat::Health},
                                  {"DamageReduction", Stat::DamageReduction},
                                  {"Regeneration", Stat::Regeneration},
                                  {"BulletSpeed", Stat::BulletSpeed},
                                  {"EffectDuration", Stat::EffectDuration},
                                  {"GoldGain", Stat::GoldGain},
                                  {"Experience", Stat::Experience},
                                  {"AreaOfEffect", Stat::AreaOfEffect}}};

// Shared by two files: a talent must name its effect, while a power names one only optionally, in
// its "talent" field.
const EnumNames<TalentEffect> kTalentEffectNames{"a talent effect",
                                                 {{"Health", TalentEffect::Health},
                                                  {"DamagePercent", TalentEffect::DamagePercent},
                                                  {"ArmorPercent", TalentEffect::ArmorPercent},
                                                  {"PickupHeal", TalentEffect::PickupHeal},
                                                  {"LevelupHeal", TalentEffect::LevelupHeal},
                                                  {"StartCard", TalentEffect::StartCard},
                                                  {"CastleSize", TalentEffect::CastleSize},
                                                  {"CardReroll", TalentEffect::CardReroll},
                                                  {"DeployArmy", TalentEffect::DeployArmy},
                                                  {"Meteorites", TalentEffect::Meteorites}}};

// "Chest" here is one of the gear types of items.json. It has nothing to do with the records of
// chests.json, which are found by id.
const EnumNames<ItemType> kItemTypeNames{"an item type",
                                         {{"Weapon", ItemType::Weapon},
                                          {"Amulet", ItemType::Amulet},
                                          {"Gloves", ItemType::Gloves},
                                          {"Helmet", ItemType::Helmet},
                                          {"Chest", ItemType::Chest},
                                          {"Boots", ItemType::Boots}}};

// The type decides which payload field of a daily reward is required, so ReadDailyRewards reads it
// before the others. The texts match those of the offers, but the two are separate enumerations
// and need separate tables.
const EnumNames<DailyRewardType> kDailyRewardNames{"a daily reward type",
                                                   {{"item", DailyRewardType::item},
                                                    {"currency", DailyRewardType::currency},
                                                    {"towerExp", DailyRewardType::towerExp},
                                                    {"chest", DailyRewardType::chest}}};

const EnumNames<OfferType> kOfferTypeNames{"an offer type",
                                           {{"item", OfferType::item},
                                            {"currency", OfferType::currency},
                                            {"towerExp", OfferType::towerExp},
                                            {"chest", OfferType::chest}}};

// Optional on a display stat: when it is absent the stat keeps the default of its struct.
const EnumNames<TowerSkillCardData::FieldType> kFieldTypeNames{
    "a field type", {{"Int", TowerSkillCardData::FieldType::Int}, {"Float", TowerSkillCardData::FieldType::Float}}};

// The kind also decides which look a tower must have: MagicRay needs a "ray" object, the other
// three need a "projectile".
const EnumNames<TowerKind> kTowerKindNames{"a tower kind",
                                           {{"Shooting", TowerKind::Shooting},
                                            {"Grenade", TowerKind::Grenade},
                                            {"FragGrenade", TowerKind::FragGrenade},
                                            {"MagicRay", TowerKind::MagicRay}}};

// Thrown, Grenade and FragGrenade form the group that CheckTowerKinds refuses for a Shooting
// tower.
const EnumNames<ProjectileKind> kProjectileKindNames{"a projectile kind",
                                                     {{"Straight", ProjectileKind::Straight},
                                                      {"Bouncing", ProjectileKind::Bouncing},
                                                      {"Seeking", ProjectileKind::Seeking},
                                                      {"DarkEnergy", ProjectileKind::DarkEnergy},
                                                      {"Thrown", ProjectileKind::Thrown},
                                                      {"Grenade", ProjectileKind::Grenade},
                                                      {"FragGrenade", ProjectileKind::FragGrenade},
                                                      {"Firebreath", ProjectileKind::Firebreath}}};

const EnumNames<ProjectileTargetType> kTargetTypeNames{"a target type",
                                                       {{"Closest", ProjectileTargetType::Closest},
                                                        {"Farthest", ProjectileTargetType::Farthest},
                                                        {"Strongest", ProjectileTargetType::Strongest},
                                                        {"Weakest", ProjectileTargetType::Weakest},
                                                        {"MostHealth", ProjectileTargetType::MostHealth},
                                                        {"LeastHealth", ProjectileTargetType::LeastHealth},
                                                        {"Random", ProjectileTargetType::Random},
                                                        {"Semirandom", ProjectileTargetType::Semirandom}}};

const EnumNames<SpawnType> kSpawnTypeNames{
    "a spawn type", {{"TowerSpawn", SpawnType::TowerSpawn}, {"SideSpawns", SpawnType::SideSpawns}}};

// This table is generated from StatusEffectTypeName, so a new status type is accepted in the files
// without an entry here. It is built on the first call and shared by later ones.
const EnumNames<StatusEffectType>& StatusTypeNames() {
  static const EnumNames<StatusEffectType> names = [] {
    EnumNames<StatusEffectType> n{"a status effect type", {}};
    // Relies on the enumerators running from 0 to kStatusEffectTypeCount - 1 without gaps, since
    // each index is cast straight to a type.
    for (int i = 0; i < kStatusEffectTypeCount; ++i) {
      auto type = static_cast<StatusEffectType>(i);
      n.names.emplace_back(StatusEffectTypeName(type), type);
    }
    return n;
  }();
  return names;
}

// "#RRGGBB" or "#RRGGBBAA" (hex digits of either case).
bool ParseColor(std::string_view text, platform::Color& out) {
  // The length test carries the loop below: with 7 or 9 characters there are exactly 3 or 4 digit
  // pairs after the '#', so text[i + 1] stays inside the text and k inside the four channels.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a character that is not a hex digit; 0 could not serve, being a digit value itself.
    return -1;
  };
  // Starts fully opaque: a 7-character colour never writes the fourth channel, so its alpha stays
  // 1.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // Two digits make 0 to 255, scaled to 0 to 1. For "#FF8000" the pairs give 255, 128 and 0, so
    // the channels become 1, about 0.502 and 0.
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written only after the last pair has parsed. A text such as "#FF80GG" fails at its third pair
  // and leaves the caller's default colour whole rather than half replaced.
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// A time server: an http(s) address, or a bare host[:port][/path] (fetched over http), with no
// blank or control character anywhere.
bool IsTimeServerAddress(std::string_view text) {
  // A full web address is accepted here as it is; the steps below handle only the bare host form.
  if (platform::Application::IsWebAddress(text)) return true;
  size_t i = 0;
  // Takes the longest run of host characters. The cast to unsigned char matters because isalnum is
  // undefined for the negative values a plain char can hold.
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.' || text[i] == '-'))
    ++i;
  // Refuses an empty host, such as a text that begins with ':' or '/', and a host that starts with
  // a dot or a hyphen.
  if (i == 0 || text[0] == '.' || text[0] == '-') return false;
  if (i < text.size() && text[i] == ':') {
    // Steps over the ':' and remembers where the port begins, so that the number of digits read
    // can be told from i.
    const size_t digits = ++i;
    long port = 0;
    // Stops after five digits, which keeps the number small. A sixth digit is not swallowed: in
    // "host:123456" the port reads as 12345, and the '6' left over is then neither the end nor a
    // '/', so the text is refused.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - digits < 5)
      port = port * 10 + (text[i++] - '0');
    // "host:" without digits, port 0 and anything above 65535 are refused.
    if (i == digits || port < 1 || port > 65535) return false;
  }
  if (i == text.size()) return true;
  // After the host and the optional port only a path may follow; a '?' or '#' directly after the
  // host does not pass.
  if (text[i] != '/') return false;
  for (; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    // Covers the blank, the control characters below it and DEL. Bytes from 0x80 up pass, so a
    // path may hold UTF-8 text.
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

// Brings the id text of a reference into the form Obj::Id registers, so two spellings of one GUID
// meet at the same key. A text that is no GUID comes back unchanged: its lookup then fails and the
// message shows it just as the author wrote it.
std::string NormalizedId(const std::string& text) {
  if (auto bytes = UniqueID::TryParse(text)) return UniqueID::Format(*bytes);
  return text;
}

// ---- the loader ----

class Loader;

// One file being read: its name (relative to the content folder) for the messages.
struct File {
  // Not owned. A File lives on the stack of Loader::ReadFile, so it is gone when the queued
  // references are resolved; code that runs later must copy the name instead of keeping the File.
  Loader* loader;
  std::string name;
  // Adds the file name and passes the mistake on to the loader. The bodies of both methods stand
  // below Loader, because they need its full definition.
  void Error(const std::string& path, const std::string& message) const;
  // Records a picture or sound named at `path` (an empty name names nothing).
  void UsesAsset(ContentAssetUse::Kind kind, const std::string& path, const std::string& asset) const;
};

// The fields of one record in `file`, with the readers of the content's own kinds of value.
class Obj : public json_reading::ObjectReader {
 public:
  // Keeps a reference to `file`, in the callback as well as in file_, so the File must outlive the
  // Obj. The callback captures the parameter because file_ is not yet set while the base class is
  // being built. Pass reportUnknown as false for an object whose keys are free, as the parameters
  // of a power are.
  Obj(const File& file, const json& j, std::string path, bool reportUnknown = true)
      : ObjectReader([&file](const std::string& at, const std::string& message) { file.Error(at, message); }, j,
                     std::move(path), reportUnknown),
        file_(file) {}

  const File& file() const { return file_; }

  // The readers by key share one contract: true means `out` was written, false means it kept its
  // value. False does not imply a mistake, since an optional field that is absent gives it too.
  // Without a `min` only the range of int limits the value.
  bool Int(std::string_view key, int& out, bool required = false, int min = INT_MIN) {
    const json* v = Field(key, required, "an integer");
    if (!v) return false;
    return ReadInt(*v, Path(key), out, min);
  }
  // Checks the type and that the value fits a float, but not its sign. A caller that needs a value
  // above 0 uses PositiveFloat, or tests afterwards and puts a default back.
  bool Float(std::string_view key, float& out, bool required = false) {
    const json* v = Field(key, required, "a number");
    if (!v) return false;
    return ReadFloat(*v, Path(key), out);
  }
  // A size or a scale: a value not above 0 is reported and `out` keeps what it had.
  bool PositiveFloat(std::string_view key, float& out, bool required = false) {
    // The number goes into a local first, so a refused value never reaches `out`.
    const json* v = Field(key, required, "a number above 0");
    float value = 0;
    if (!v || !ReadFloat(*v, Path(key), value)) return false;
    // Written as a negated comparison so that a NaN would be refused as well; `value <= 0` would
    // let it through.
    if (!(value > 0)) {
      file_.Error(Path(key), "expected a number above 0" + Found(*v));
      return false;
    }
    out = value;
    return true;
  }
  bool String(std::string_view key, std::string& out, bool required = false) {
    const json* v = Field(key, required, "a text");
    if (!v) return false;
    // Without this test get<std::string>() would throw on a number or an object. An empty text is
    // accepted.
    if (!v->is_string()) {
      file_.Error(Path(key), "expected a text" + Found(*v));
      return false;
    }
    out = v->get<std::string>();
    return true;
  }
  // Stores the name and notes where it was written, for the later check of the asset files. When
  // the field is absent the default name stays and no use is recorded, so the asset list holds
  // only names that come from the files.
  bool Sprite(std::string_view key, SpriteRef& out) {
    if (!String(key, out.name)) return false;
    file_.UsesAsset(ContentAssetUse::Kind::Sprite, Path(key), out.name);
    return true;
  }
  // The counterpart of Sprite for sounds; the kind tells the asset check which sort of file to
  // look for.
  bool Clip(std::string_view key, ClipRef& out) {
    if (!String(key, out.name)) return false;
    file_.UsesAsset(ContentAssetUse::Kind::Clip, Path(key), out.name);
    return true;
  }
  // An authored curve: {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}.
  bool Curve(std::string_view key, platform::AnimationCurve& out) {
    const json* v = Field(key, false, "a curve");
    if (!v) return false;
    std::string error;
    // FromJson reports a problem through `error`, so the text decides whether the curve counts.
    // The result is moved into `out` only when that text is empty, and a bad curve leaves the
    // default one.
    platform::AnimationCurve curve = platform::AnimationCurve::FromJson(*v, &error);
    if (!error.empty()) {
      file_.Error(Path(key), "expected a curve {\"keys\": [{\"time\", \"value\"}, ...]} (" + error + ")");
      return false;
    }
    out = std::move(curve);
    return true;
  }
  // [x, y].
  bool Vec2(std::string_view key, platform::Vector2& out, bool required = false) {
    const json* v = Field(key, required, "[x, y]");
    if (!v) return false;
    return ReadVec2(*v, Path(key), out);
  }
  // A width and height: both must be above 0, else it is reported and `out` keeps what it had.
  bool PositiveVec2(std::string_view key, platform::Vector2& out) {
    const json* v = Field(key, false, "[width, height]");
    platform::Vector2 value;
    if (!v || !ReadVec2(*v, Path(key), value)) return false;
    if (!(value.x > 0 && value.y > 0)) {
      file_.Error(Path(key), "expected [width, height] (two numbers above 0)" + Found(*v));
      return false;
    }
    out = value;
    return true;
  }
  bool Color(std::string_view key, platform::Color& out, bool required = false) {
    const json* v = Field(key, required, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    if (!v) return false;
    // The order of the two tests matters: get<std::string>() may be reached only for a string.
    // ParseColor leaves `out` alone when it fails.
    if (!v->is_string() || !ParseColor(v->get<std::string>(), out)) {
      file_.Error(Path(key), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"" + Found(*v));
      return false;
    }
    return true;
  }
  template <class E>
  bool Enum(std::string_view key, E& out, const EnumNames<E>& names, bool required = false) {
    // The table's own description, such as "a tower kind", serves as the expected text when a
    // required field is missing.
    const json* v = Field(key, required, names.what);
    if (!v) return false;
    return ReadEnum(*v, Path(key), out, names);
  }
  // The record's "id": a GUID text, required.
  bool Id(UniqueID& out, std::string* text = nullptr) {
    std::string s;
    // An id that is missing or not a text ends here, reported by String; only a text of the wrong
    // form gets the GUID message below.
    if (!String("id", s, true)) return false;
    auto bytes = UniqueID::TryParse(s);
    if (!bytes) {
      file_.Error(Path("id"), "expected a GUID text (8-4-4-4-12 hex digits), found \"" + s + "\"");
      return false;
    }
    // Stores the formatted form rather than the text as written. The same string goes out through
    // `text` and becomes the index key, and NormalizedId brings references into that form too.
    out.uniqueID = UniqueID::Format(*bytes);
    if (text) *text = out.uniqueID;
    return true;
  }
  // Calls f(element, elementPath) for each element of the array field.
  template <class F>
  bool Array(std::string_view key, bool required, std::string_view elements, F f, size_t minCount = 0) {
    // `f` receives the index as its third argument. Array returns false only when the field is
    // absent or is not an array; mistakes inside the elements do not change the result.
    std::string expected = "an array of " + std::string(elements);
    const json* v = Field(key, required, expected);
    if (!v) return false;
    std::string path = Path(key);
    if (!v->is_array()) {
      file_.Error(path, "expected " + expected + Found(*v));
      return false;
    }
    // A list that is too short is reported but still read, so the elements it does have are kept
    // and their own mistakes show up in the same load. A world battle with a single wave, for
    // example, gives this message and still keeps its wave.
    if (v->size() < minCount) {
      file_.Error(path, "expected at least " + std::to_string(minCount) + " " + std::string(elements) + ", found " +
                            std::to_string(v->size()));
    }
    // The element path extends the JSON pointer: element 3 of "/levels" is passed on as
    // "/levels/3".
    for (size_t i = 0; i < v->size(); ++i) f((*v)[i], path + "/" + std::to_string(i), i);
    return true;
  }

  bool ReadInt(const json& v, const std::string& path, int& out, int min = INT_MIN) const {
    double d = 0;
    // The value is compared as a double, which holds each int exactly. Reading an int directly
    // would already have lost the true size of a number outside its range, and the limits below
    // could not catch it.
    if (v.is_number_integer() || v.is_number_unsigned()) {
      d = v.get<double>();
    } else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()) {
      // A number written with a decimal point counts as an integer when it is whole: 5.0 is read
      // as 5, while 5.5 is refused.
      d = v.get<double>();
    } else {
      file_.Error(path, "expected an integer" + Found(v));
      return false;
    }
    // With the default `min` of INT_MIN this is also the lower bound of the type, so together with
    // the next test the cast at the end is always in range.
    if (d < min) {
      file_.Error(path, "expected an integer of at least " + std::to_string(min) + Found(v));
      return false;
    }
    if (d > INT_MAX) {
      file_.Error(path, "expected an integer of at most " + std::to_string(INT_MAX) + Found(v));
      return false;
    }
    out = static_cast<int>(d);
    return true;
  }
  bool ReadFloat(const json& v, const std::string& path, float& out) const {
    if (!v.is_number()) {
      file_.Error(path, "expected a number" + Found(v));
      return false;
    }
    // JSON numbers are read as doubles, so one such as 1e39 is a valid number and still too large
    // for a float.
    if (!FitsFloat(v)) {
      file_.Error(path, "expected a number of at most 3.4e38 either way" + Found(v));
      return false;
    }
    out = v.get<float>();
    return true;
  }
  bool ReadVec2(const json& v, const std::string& path, platform::Vector2& out) const {
    // Size, types and ranges are all tested before either component is read, so `out` never ends
    // up with one new and one old coordinate.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || !FitsFloat(v[0]) ||
        !FitsFloat(v[1])) {
      file_.Error(path, "expected [x, y] (two numbers)" + Found(v));
      return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }
  template <class E>
  bool ReadEnum(const json& v, const std::string& path, E& out, const EnumNames<E>& names) const {
    // Find writes `out` when the text is in the table. The string test comes first because
    // get<std::string>() throws on another type.
    if (v.is_string() && names.Find(v.get<std::string>(), out)) return true;
    return Fail(path, "expected " + names.Expected() + Found(v));
  }

 private:
  // Refers to the File of the running ReadFile call; an Obj must not be kept past it.
  const File& file_;
};

class Loader {
 public:
  // The database and its storage are borrowed. The records end up in them and outlive the loader,
  // whereas the bookkeeping members at the end of the class are needed only during Run.
  Loader(const fs::path& dir, ContentDatabase& db, Storage& storage) : dir_(dir), db_(db), s_(storage) {}

  // Both lists grow in reading order, with mistakes found during resolution after those found
  // while reading. ContentLoader::Load moves them out once Run has returned.
  std::vector<ContentError> errors;
  std::vector<ContentAssetUse> assets;

  // Only records the mistake. It neither throws nor stops anything, so the caller has to skip or
  // repair the value itself.
  void Error(const std::string& file, const std::string& path, const std::string& message) {
    errors.push_back({file, path, message});
  }
  void UsesAsset(ContentAssetUse::Kind kind, const std::string& file, const std::string& path,
                 const std::string& name) {
    if (!name.empty()) assets.push_back({kind, name, file, path});
  }

  // Since references are queued, the order of the files does not decide whether they resolve. It
  // does decide which of two records with the same id counts as the first, and the order of the
  // error and asset lists.
  void Run() {
    ReadFile("enemies.json", false, [&](const File& f, const json& j) { ReadEnemies(f, j); });
    ReadFile("towers.json", false, [&](const File& f, const json& j) { ReadTowers(f, j); });
    // Tower cards and passive cards may be split over any number of files, and one file may hold
    // both kinds. The sorted names make the content order of the cards the same on each run.
    for (const std::string& name : FilesIn("cards")) {
      ReadFile(name, false, [&](const File& f, const json& j) { ReadCards(f, j); });
    }
    ReadFile("talents.json", false, [&](const File& f, const json& j) { ReadTalents(f, j); });
    ReadFile("powers.json", false, [&](const File& f, const json& j) { ReadPowers(f, j); });
    ReadFile("items.json", false, [&](const File& f, const json& j) { ReadItems(f, j); });
    ReadFile("chests.json", false, [&](const File& f, const json& j) { ReadChests(f, j); });
    // The sorted file names give the worlds their play order.
    for (const std::string& name : FilesIn("worlds")) {
      ReadFile(name, false, [&](const File& f, const json& j) { ReadWorld(f, j); });
    }
    ReadFile("daily_rewards.json", false, [&](const File& f, const json& j) { ReadDailyRewards(f, j); });
    ReadFile("offers.json", false, [&](const File& f, const json& j) { ReadOffers(f, j); });
    ReadFile("quick_shops.json", false, [&](const File& f, const json& j) { ReadQuickShops(f, j); });
    ReadFile("tutorials.json", false, [&](const File& f, const json& j) { ReadTutorials(f, j); });
    // The flag makes a missing file a mistake. For this file and the next it is set; the other
    // files may be left out without a message.
    ReadFile("settings.json", true, [&](const File& f, const json& j) { ReadSettings(f, j); });
    ReadFile("battlefield.json", true, [&](const File& f, const json& j) { ReadBattlefield(f, j); });
    // From here on the indexes are complete. A resolver must not queue another one: the loop walks
    // resolves_ itself, and growing the vector would invalidate it.
    for (auto& resolve : resolves_) resolve();
    // Has to follow the resolvers, because until then the enemy slots of the waves are null and no
    // hunt would seem to have a boss.
    CheckHuntsHaveABoss();
    // Comes last because it closes the gaps in lists that the resolvers address by index.
    Finish();
  }

 private:
  // ---- files ----

  // The .json files of a sub-folder, sorted with digit runs compared as numbers (world2 < world10).
  std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    // With an error_code, a folder that is missing or cannot be opened is not thrown as an
    // exception. The result is then an empty list, and no mistake is recorded.
    std::error_code ec;
    fs::path path = dir_ / folder;
    if (!fs::is_directory(path, ec)) return names;
    for (const auto& entry : fs::directory_iterator(path, ec)) {
      // The sub-folder stays part of the name: ReadFile joins it to the content folder, and
      // messages show it, as in "worlds/world1.json". The extension has to be exactly ".json".
      if (entry.path().extension() == ".json") names.push_back(folder + "/" + entry.path().filename().string());
    }
    // A directory is listed in no particular order, so without the sort the order of worlds and
    // cards could differ between machines.
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
  }

  // Walks both names at once. Where both stand at a digit the whole digit runs are compared,
  // elsewhere single characters.
  static bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
      if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
        size_t i2 = i, j2 = j;
        while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
        while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
        unsigned long long x = std::stoull(a.substr(i, i2 - i)), y = std::stoull(b.substr(j, j2 - j));
        // Different numbers decide at once. For "world2.json" and "world10.json" the names agree
        // up to the digits, then 2 < 10 puts world2 first, where a plain text comparison would put
        // '1' before '2'.
        if (x != y) return x < y;
        // Equal numbers can have different lengths, as "02" and "2" have, so each position jumps
        // to the end of its own run.
        i = i2;
        j = j2;
      } else {
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
      }
    }
    // Reached when at least one name is used up with no difference found; the one with less text
    // left goes first, and two names that end together count as equal.
    return a.size() - i < b.size() - j;
  }

  template <class F>
  void ReadFile(const std::string& name, bool required, F read) {
    std::string text;
    // A missing file is a mistake only when required, but a file that exists and cannot be read is
    // always one. In both cases the reader is not called and the database keeps its defaults for
    // that file.
    switch (json_reading::ReadText(dir_ / name, text)) {
      case json_reading::FileRead::Missing:
        if (required) Error(name, "", "missing file");
        return;
      case json_reading::FileRead::Unreadable:
        Error(name, "", "cannot be read");
        return;
      case json_reading::FileRead::Read:
        break;
    }
    json j;
    // Text that is not JSON costs this one file: the error goes to the file itself, with an empty
    // path, and Run carries on with the next.
    if (std::string error; !json_reading::ParseJson(text, j, error)) {
      Error(name, "", error);
      return;
    }
    // The File and the parsed JSON both end with this call. Whatever a reader queues for later
    // must hold copies of names, paths and keys, never references to these two.
    File file{this, name};
    read(file, j);
  }

  // ---- registration and references ----

  template <class T>
  bool Register(const Obj& o, Storage::Index<T>& index, const std::string& key, T* record, const char* kind) {
    // emplace does not replace an existing entry, so the first record with an id keeps it. The
    // caller leaves a refused record out of the public list but still stores it, since queued
    // references may already point into it.
    auto [it, inserted] = index.emplace(key, record);
    if (!inserted) {
      o.file().Error(o.Path("id"), std::string("duplicate ") + kind + " id " + key + " (first defined in " +
                                       where_[kind + key] + ")");
      return false;
    }
    // Remembers the place for a later duplicate message, for example
    // "worlds/world1.json:/levels/3". The kind is part of the key, so an enemy and a tower with
    // the same id do not mix up their places.
    where_[kind + key] = o.file().name + ":" + o.path();
    return true;
  }

  // Defers the lookup of an id text until every file is read; a missing id is reported at the
  // referring path with the id it asked for.
  template <class T>
  void Ref(const File& file, const std::string& path, const json& value, Storage::Index<T>& index, const char* kind,
           std::function<void(T*)> set, bool byId = true) {
    // A value that is not a text can be judged at once, so it is reported now and nothing is
    // queued.
    if (!value.is_string()) {
      file.Error(path,
                 std::string("expected ") + kind + (byId ? " id (a GUID text)" : " name (a text)") + Found(value));
      return;
    }
    std::string key = value.get<std::string>();
    // Ids are brought into their registered form; names are compared exactly as written.
    if (byId) key = NormalizedId(key);
    constexpr std::string_view prefix = "Items/";
    // Items are indexed by resourcesName alone, so a reference may carry the folder or not:
    // "Items/bow" and "bow" both look up "bow".
    if (!byId && key.rfind(prefix, 0) == 0) key = key.substr(prefix.size());
    std::string fileName = file.name;
    // The copies are needed because the File and the JSON are gone when this runs. `index` is held
    // by reference and must be one of Storage's maps; `kind` is held as a bare pointer, so callers
    // have to pass a string literal.
    resolves_.push_back([this, &index, fileName, path, key, kind, set = std::move(set), byId] {
      auto it = index.find(key);
      if (it == index.end()) {
        // The setter is not called for a missing id, so the target keeps what it had. In the lists
        // filled by index that is a null, which Finish removes.
        Error(fileName, path, std::string("no ") + kind + (byId ? " with id " : " named ") + key);
      } else {
        set(it->second);
      }
    });
  }
  template <class T>
  void RefField(Obj& o, std::string_view key, bool required, Storage::Index<T>& index, const char* kind,
                std::function<void(T*)> set, bool byId = true) {
    // Queues the reference held in a field of a record. An optional field that is absent queues
    // nothing, and a required one is reported as missing with this text.
    std::string expected = std::string(kind) + (byId ? " id" : " name");
    if (const json* v = o.Field(key, required, expected))
      Ref(o.file(), o.Path(key), *v, index, kind, std::move(set), byId);
  }

  // ---- kinds ----

  bool ReadSpriteName(const File& f, const json& v, const std::string& path, SpriteRef& out) {
    // For sprite names that stand as elements of an array; Obj::Sprite can only read a named
    // field.
    if (!v.is_string()) {
      f.Error(path, "expected a sprite name (a text)" + Found(v));
      return false;
    }
    out.name = v.get<std::string>();
    f.UsesAsset(ContentAssetUse::Kind::Sprite, path, out.name);
    return true;
  }

  // The pattern of the other record readers too: create the record on the heap so its address is
  // final, read its fields, register it, then move it into storage. A bad field does not reject
  // the record, only an unusable or repeated id does.
  void ReadEnemies(const File& f, const json& j) {
    Obj root(f, j, "");
    root.Array("enemies", true, "enemies", [&](const json& e, const std::string& path, size_t) {
      auto enemy = std::make_unique<EnemyData>();
      Obj o(f, e, path);
      std::string id;
      // `ok` covers the id alone. The remaining fields are read even when it is false, so that
      // their mistakes are reported in the same load.
      bool ok = o.Id(enemy->enemyID, &id);
      o.String("enemyName", enemy->enemyName, true);
      o.Sprite("sprite", enemy->sprite);
      o.Sprite("projectileSprite", enemy->projectileSprite);
      o.Clip("boomClip", enemy->boomClip);
      o.Clip("deathClip", enemy->deathClip);
      o.Bool("immobile", enemy->immobile);
      o.Bool("ranged", enemy->ranged);
      o.Bool("flying", enemy->flying);
      o.Bool("isElite", enemy->isElite);
      o.Bool("isBoss", enemy->isBoss);
      o.Int("health", enemy->health, true, 1);
      o.Float("damage", enemy->damage);
      o.Float("attackCooldown", enemy->attackCooldown);
      // Float has already written the value, so one that is 0 or below is replaced here after
      // being reported: an attackCooldown of -2 ends up as 1.
      if (enemy->attackCooldown <= 0) {
        f.Error(o.Path("attackCooldown"), "expected a number above 0");
        enemy->attackCooldown = 1;
      }
      o.Float("speed", enemy->speed);
      o.Float("range", enemy->range);
      o.Float("minDistanceToCastle", enemy->minDistanceToCastle);
      o.Float("decisionCooldown", enemy->decisionCooldown);
      o.Bool("customizeMoveTime", enemy->customizeMoveTime);
      o.Float("timeToMove", enemy->timeToMove);
      o.Float("intervalBetweeenSteps", enemy->intervalBetweeenSteps);
      // Every length of the body is scaled: none may vanish (a zero collider can never be hit).
      o.PositiveFloat("scale", enemy->scale);
      o.PositiveVec2("bodySize", enemy->bodySize);
      o.Vec2("midPointOffset", enemy->midPointOffset);
      o.PositiveFloat("colliderRadius", enemy->colliderRadius);
      o.Vec2("healthBarOffset", enemy->healthBarOffset);
      o.Sprite("deathEffectSprite", enemy->deathEffectSprite);
      ReadStatusVisuals(o, *enemy);
      o.Float("chanceOfExperience", enemy->chanceOfExperience);
      // The amounts may be 0 but not negative; a negative one is reported and the default stays.
      o.Int("amountOfExperience", enemy->amountOfExperience, false, 0);
      o.Float("chanceOfGold", enemy->chanceOfGold);
      o.Int("amountOfGold", enemy->amountOfGold, false, 0);
      o.Float("chanceOfHeal", enemy->chanceOfHeal);
      o.Int("amountOfHeal", enemy->amountOfHeal, false, 0);
      // Both calls need enemy.get() before the move below, which leaves `enemy` null. The pointer
      // itself stays valid, because the move hands over the object without relocating it.
      if (ok && Register(o, s_.enemyById, id, enemy.get(), "enemy")) db_.enemies.push_back(enemy.get());
      s_.enemies.push_back(std::move(enemy));
    });
  }

  // Fills the list of the enemy passed in; messages carry the path of the single look, such as
  // "/enemies/4/statusVisuals/1/type".
  void ReadStatusVisuals(Obj& o, EnemyData& enemy) {
    o.Array("statusVisuals", false, "status looks", [&](const json& e, const std::string& path, size_t) {
      EnemyStatusVisualData visual;
      Obj vo(o.file(), e, path);
      // The type is what a look is found by, so an entry without a valid one is dropped before its
      // other fields are read.
      if (!vo.Enum("type", visual.type, StatusTypeNames(), true)) return;
      vo.Color("color", visual.color);
      vo.Bool("solidColor", visual.solidColor);
      vo.Int("colorPriority", visual.colorPriority);
      vo.Sprite("effectSprite", visual.effectSprite);
      vo.PositiveFloat("effectScale", visual.effectScale);
      vo.Vec2("effectOffset", visual.effectOffset);
      vo.Bool("changesColor", visual.changesColor);
      // One look per type: the battle shows the look of a type, so a second entry could never show.
      if (enemy.FindStatusVisual(visual.type)) {
        o.file().Error(vo.Path("type"), std::string("duplicate status look for ") + StatusEffectTypeName(visual.type));
        return;
      }
      enemy.statusVisuals.push_back(std::move(visual));
    });
  }

  // Each field is optional here and keeps the value already in `d`. The caller passes the data of
  // a freshly made level, so that value is the struct's default.
  void ReadProjectileData(Obj& o, ProjectileData& d) {
    o.Float("speed", d.speed);
    o.Float("damage", d.damage);
    o.Float("timeToLive", d.timeToLive);
    o.Int("bulletHealth", d.bulletHealth, false, 0);
    o.Float("knockbackForce", d.knockbackForce);
    o.Float("statusTime", d.statusTime);
  }

  void ReadAttackData(Obj& o, AttackData& d) {
    // The cooldown has to be above 0, while the projectile counts and amountOfShots may be 0,
    // which lets a level go without one of the patterns.
    o.PositiveFloat("attackCooldown", d.attackCooldown);
    o.Int("amountOfParallelProjectiles", d.amountOfParallelProjectiles, false, 0);
    o.Int("amountOfRandomProjectiles", d.amountOfRandomProjectiles, false, 0);
    o.Int("amountOfConeProjectiles", d.amountOfConeProjectiles, false, 0);
    o.Int("amountOfReverseProjectiles", d.amountOfReverseProjectiles, false, 0);
    o.Int("amountOfShots", d.amountOfShots, false, 0);
    o.Float("angleBetweenProjectiles", d.angleBetweenProjectiles);
    o.Float("areaRadius", d.areaRadius);
  }

  // The fields of all projectile kinds are read from one object, and only "kind" is required. A
  // field that another kind uses is kept without a message; whether the kind suits the tower is
  // tested later, in CheckTowerKinds.
  void ReadProjectileTemplate(Obj& o, ProjectileTemplateData& p) {
    o.Enum("kind", p.kind, kProjectileKindNames, true);
    o.Sprite("sprite", p.sprite);
    o.PositiveVec2("spriteSize", p.spriteSize);
    o.Color("color", p.color);
    o.Float("colliderRadius", p.colliderRadius);
    o.Bool("canCrit", p.canCrit);
    o.Bool("isOverTimeEffect", p.isOverTimeEffect);
    o.Bool("addStatusEffect", p.addStatusEffect);
    o.Enum("statusEffectType", p.statusEffectType, StatusTypeNames());
    o.Clip("hitSound", p.hitSound);
    o.Float("trailTime", p.trailTime);
    o.PositiveFloat("trailWidth", p.trailWidth);
    o.Color("trailColor", p.trailColor);
    o.Float("rotateSpeed", p.rotateSpeed);
    o.Clip("shootSFX", p.shootSFX);
    o.Sprite("shadowSprite", p.shadowSprite);
    o.Curve("quadCurve", p.quadCurve);
    o.Bool("explodeOnImpact", p.explodeOnImpact);
    o.Bool("damageOverTime", p.damageOverTime);
    o.Bool("applyDamage", p.applyDamage);
    o.Bool("disableSpriteOnDestinationReached", p.disableSpriteOnDestinationReached);
    o.Bool("growExplosion", p.growExplosion);
    o.Sprite("explosionSprite", p.explosionSprite);
    o.Color("explosionColor", p.explosionColor);
    o.Clip("explosionSound", p.explosionSound);
    o.Clip("loopSound", p.loopSound);
    // Also the upper limit for the tower's amountOfFragmentsPerLevel, which CheckTowerKinds
    // compares with it.
    o.Int("fragmentCount", p.fragmentCount, false, 0);
    o.Sprite("fragmentSprite", p.fragmentSprite);
    o.PositiveVec2("fragmentSize", p.fragmentSize);
    o.Float("fragmentColliderRadius", p.fragmentColliderRadius);
    o.Curve("growCurve", p.growCurve);
    o.Clip("breathSFX", p.breathSFX);
    o.Int("poolSize", p.poolSize, false, 0);
    // At least 1, whereas poolSize may be 0 and so ask for nothing in advance.
    o.Int("maxPoolSize", p.maxPoolSize, false, 1);
  }

  void ReadTowerLevel(Obj& o, TowerLevelData& level) {
    o.Sprite("sprite", level.sprite);
    o.PositiveVec2("spriteSize", level.spriteSize);
    o.Vec2("spriteOffset", level.spriteOffset);
    o.Vec2("projectileSpawnPoint", level.projectileSpawnPoint);
    platform::Vector2 flipped;
    // Assigned only when the file holds a valid pair. Otherwise the level's own default stays, so
    // a missing flipped point is not turned into a coordinate.
    if (o.Vec2("flippedProjectileSpawnPoint", flipped)) level.flippedProjectileSpawnPoint = flipped;
    if (const json* v = o.Field("projectileData", false, "")) {
      // The nested object gets its own reader with the longer path, so a mistake reads
      // "/towers/2/levels/0/projectileData/speed" and not just the tower's path.
      Obj po(o.file(), *v, o.Path("projectileData"));
      ReadProjectileData(po, level.projectileData);
    }
    if (const json* v = o.Field("attackData", false, "")) {
      Obj ao(o.file(), *v, o.Path("attackData"));
      ReadAttackData(ao, level.attackData);
    }
  }

  void ReadTowers(const File& f, const json& j) {
    Obj root(f, j, "");
    root.Array("towers", true, "towers", [&](const json& e, const std::string& path, size_t) {
      auto tower = std::make_unique<TowerData>();
      Obj o(f, e, path);
      std::string id;
      bool ok = o.Id(tower->towerID, &id);
      TowerData& t = *tower;
      o.String("towerName", t.towerName, true);
      // Has to be read before "projectile" and "ray" below, because the kind decides which of the
      // two is required. If it is bad, the default kind decides.
      o.Enum("towerType", t.towerType, kTowerKindNames, true);
      o.Enum("targetType", t.targetType, kTargetTypeNames);
      o.Float("bulletIdleTime", t.bulletIdleTime);
      o.Clip("shootSound", t.shootSound);
      o.Bool("predictiveAiming", t.predictiveAiming);
      o.Bool("overrideTimeToLive", t.overrideTimeToLive);
      o.Enum("spawnType", t.spawnType, kSpawnTypeNames);
      o.Float("distanceBetweenParallelProjectiles", t.distanceBetweenParallelProjectiles);
      o.Float("distanceBetweenRandomProjectiles", t.distanceBetweenRandomProjectiles);
      o.Bool("changeTargetEveryShot", t.changeTargetEveryShot);
      o.Float("dispersion", t.dispersion);
      o.Bool("limitGunRotation", t.limitGunRotation);
      o.Float("maxGunRotationPerSecond", t.maxGunRotationPerSecond);
      o.Bool("addDurationToCooldown", t.addDurationToCooldown);
      o.Array("amountOfFragmentsPerLevel", false, "integers", [&](const json& v, const std::string& vPath, size_t) {
        int n = 0;
        o.ReadInt(v, vPath, n, 0);
        // Pushed even when the value was bad, so that the index stays the level number: [3, "x",
        // 5] becomes 3, 0, 5 and the last count still belongs to level 2.
        t.amountOfFragmentsPerLevel.push_back(n);
      });
      // Required for every kind but MagicRay. A ray tower may still hold a projectile, which is
      // then read and kept.
      if (const json* v = o.Field("projectile", t.towerType != TowerKind::MagicRay, "the projectile template")) {
        Obj po(f, *v, o.Path("projectile"));
        ReadProjectileTemplate(po, t.projectile);
      }
      // The mirror of the test above: only a MagicRay tower must describe its ray.
      if (const json* v = o.Field("ray", t.towerType == TowerKind::MagicRay, "the ray's look")) {
        Obj ro(f, *v, o.Path("ray"));
        ro.Sprite("sprite", t.ray.sprite);
        ro.Color("color", t.ray.color);
      }
      o.PositiveVec2("touchSize", t.touchSize);
      o.Curve("swapCurve", t.swapCurve);
      o.Array(
          "levels", true, "tower levels",
          [&](const json& l, const std::string& levelPath, size_t) {
            // Each level begins with the struct's defaults and not with the values of the level
            // before, so the file has to repeat whatever carries over.
            TowerLevelData level;
            Obj lo(f, l, levelPath);
            ReadTowerLevel(lo, level);
            // Levels are kept in file order, and the position is the level number that cards and
            // fragment counts use.
            t.levels.push_back(std::move(level));
          },
          1);
      // Compares the projectile, the fragment counts and the levels, so it may run only after all
      // three have been read. It reports mistakes but does not keep the tower out of the lists.
      CheckTowerKinds(f, o, t);
      if (ok && Register(o, s_.towerById, id, tower.get(), "tower")) db_.towers.push_back(tower.get());
      s_.towers.push_back(std::move(tower));
    });
  }

  // A tower whose behaviour cannot fire its projectile, or a frag tower short of fragments, would
  // fail quietly in battle; it is a content mistake.
  void CheckTowerKinds(const File& f, Obj& o, const TowerData& t) {
    const ProjectileKind k = t.projectile.kind;
    // The three kinds a Shooting tower may not have. The two grenade towers are stricter and
    // accept only the one kind named after them; a MagicRay tower is not tested here.
    const bool thrown = k == ProjectileKind::Thrown || k == ProjectileKind::Grenade || k == ProjectileKind::FragGrenade;
    if (t.towerType == TowerKind::Grenade && k != ProjectileKind::Grenade) {
      f.Error(o.Path("projectile") + "/kind", "a grenade tower needs the projectile kind \"Grenade\"");
    } else if (t.towerType == TowerKind::FragGrenade && k != ProjectileKind::FragGrenade) {
      f.Error(o.Path("projectile") + "/kind", "a frag grenade tower needs the projectile kind \"FragGrenade\"");
    } else if (t.towerType == TowerKind::Shooting && thrown) {
      f.Error(o.Path("projectile") + "/kind", "a shooting tower cannot fire a thrown projectile; use a grenade tower");
    }
    if (t.towerType == TowerKind::FragGrenade) {
      // One count per level is the minimum, and extra counts are not reported. A tower with 5
      // levels and 3 counts gives the message with both numbers.
      if (t.amountOfFragmentsPerLevel.size() < t.levels.size()) {
        f.Error(o.Path("amountOfFragmentsPerLevel"), "expected one fragment count per level (" +
                                                         std::to_string(t.levels.size()) + "), found " +
                                                         std::to_string(t.amountOfFragmentsPerLevel.size()));
      }
      for (size_t i = 0; i < t.amountOfFragmentsPerLevel.size(); ++i) {
        // With a fragmentCount of 5, a count of 6 at index 2 is reported as "level 2 throws 6
        // fragments but the grenade carries 5". Levels are numbered from 0 in the message, as in
        // the path.
        if (t.amountOfFragmentsPerLevel[i] > t.projectile.fragmentCount) {
          f.Error(o.Path("amountOfFragmentsPerLevel") + "/" + std::to_string(i),
                  "level " + std::to_string(i) + " throws " + std::to_string(t.amountOfFragmentsPerLevel[i]) +
                      " fragments but the grenade carries " + std::to_string(t.projectile.fragmentCount) +
                      " (projectile/fragmentCount)");
        }
      }
    }
  }

  // The part tower cards and passive cards have in common. It needs a card whose level list is
  // still empty, because the levels are appended.
  void ReadCardBase(Obj& o, SkillCardData& card) {
    o.String("skillName", card.skillName, true);
    o.Enum("unlockType", card.unlockType, kUnlockNames);
    o.Bool("foil", card.foil);
    o.Int("unlockOnWorld", card.unlockOnWorld, false, 0);
    o.Int("unlockOnBattle", card.unlockOnBattle, false, 0);
    o.Int("unlockCost", card.unlockCost, false, 0);
    o.Enum("unlockCurrencyType", card.unlockCurrencyType, kCurrencyNames);
    o.String("unlockIAPID", card.unlockIAPID);
    o.String("foilMaterial", card.foilMaterial);
    o.String("lore", card.lore);
    o.Array(
        "levels", true, "card levels",
        [&](const json& l, const std::string& path, size_t) {
          SkillDataLevel level;
          Obj lo(o.file(), l, path);
          lo.String("description", level.description, true);
          lo.Sprite("towerLevelImage", level.towerLevelImage);
          // A level with a missing description is reported but still added, so the levels after it
          // keep their numbers.
          card.levels.push_back(std::move(level));
        },
        1);
  }

  void ReadCards(const File& f, const json& j) {
    Obj root(f, j, "");
    // Neither of the two lists is required, so a card file may hold only one kind.
    root.Array("towerCards", false, "tower cards", [&](const json& e, const std::string& path, size_t) {
      auto card = std::make_unique<TowerSkillCardData>();
      Obj o(f, e, path);
      std::string id;
      bool ok = o.Id(card->skillID, &id);
      ReadCardBase(o, *card);
      // Stricter than the minimum of 1 in ReadCardBase, which also serves passive cards. More than
      // 5 levels pass here, though the tower then has to match that number.
      if (o.ok() && card->levels.size() < 5) {
        f.Error(o.Path("levels"), "expected 5 levels for a tower card (the draft offers levels 0 to 4), found " +
                                      std::to_string(card->levels.size()));
      }
      // `card` is moved into storage before the queued lambda runs, so the lambda must hold the
      // plain pointer to the record and not the unique_ptr.
      TowerSkillCardData* raw = card.get();
      RefField<TowerData>(o, "tower", true, s_.towerById, "tower",
                          [this, raw, fileName = f.name, cardPath = o.path()](TowerData* t) {
                            raw->towerPrefab = t;
                            CheckTowerMatchesCard(fileName, cardPath, *raw);
                          });
      o.Sprite("towerIcon", card->towerIcon);
      o.Array("displayStats", false, "display stats", [&](const json& st, const std::string& stPath, size_t) {
        TowerSkillCardData::Stat stat;
        Obj so(f, st, stPath);
        so.String("label", stat.label, true);
        // Only the presence of the address is tested here. Whether the tower has such a number is
        // known once the tower is resolved, in CheckTowerMatchesCard.
        so.String("address", stat.address, true);
        so.Enum("fieldType", stat.fieldType, kFieldTypeNames);
        so.String("suffix", stat.suffix);
        so.Int("decimalPlaces", stat.decimalPlaces, false, 0);
        raw->displayStats.push_back(std::move(stat));
      });
      // Registered as the base type: tower and passive cards share one index and one id space, so
      // a passive card cannot reuse the id of a tower card. The typed pointer goes into the list
      // of its own kind.
      if (ok && Register<SkillCardData>(o, s_.cardById, id, card.get(), "card")) db_.towerCards.push_back(raw);
      // Stored even when the id was refused, because the queued tower reference writes to this
      // card in either case.
      s_.cards.push_back(std::move(card));
    });
    root.Array("passiveCards", false, "passive cards", [&](const json& e, const std::string& path, size_t) {
      auto card = std::make_unique<PassiveSkillCardData>();
      Obj o(f, e, path);
      std::string id;
      bool ok = o.Id(card->skillID, &id);
      ReadCardBase(o, *card);
      o.Enum("statAffected", card->statAffected, kStatNames, true);
      o.Array("levelStatIncreases", true, "numbers", [&](const json& v, const std::string& vPath, size_t) {
        float value = 0;
        o.ReadFloat(v, vPath, value);
        // A bad element still takes its place, as 0, so that the values behind it stay with their
        // own card levels.
        card->levelStatIncreases.push_back(value);
      });
      // The extra look at the field avoids a second message: if the list is missing altogether
      // that has been reported already, and only a list that is present but short gets this one,
      // for instance 3 values for 5 card levels.
      if (o.ok() && o.Field("levelStatIncreases", false, "") && card->levelStatIncreases.size() < card->levels.size()) {
        f.Error(o.Path("levelStatIncreases"), "expected one value per card level (" +
                                                  std::to_string(card->levels.size()) + "), found " +
                                                  std::to_string(card->levelStatIncreases.size()));
      }
      if (ok && Register<SkillCardData>(o, s_.cardById, id, card.get(), "card")) db_.passiveCards.push_back(card.get());
      s_.cards.push_back(std::move(card));
    });
  }

  // Run once the card's tower is resolved: the tower is built level by level from the card's levels,
  // and the upgrade window reads each display stat from the tower's first level.
  void CheckTowerMatchesCard(const std::string& file, const std::string& cardPath, const TowerSkillCardData& card) {
    // Not null here, because the resolver assigns towerPrefab just before it calls this check. It
    // does not run for a card whose tower was not found.
    const TowerData& tower = *card.towerPrefab;
    // The numbers must be equal; a tower with more levels than the card is reported just like one
    // with fewer. The card keeps its tower all the same.
    if (tower.levels.size() != card.levels.size()) {
      Error(file, cardPath + "/tower",
            "expected the tower to have one level per card level (" + std::to_string(card.levels.size()) +
                "), but tower " + tower.towerID.ToString() + " has " + std::to_string(tower.levels.size()));
    }
    // An empty level list was reported when the tower was read, and levels[0] below would be out
    // of bounds.
    if (tower.levels.empty()) return;
    for (size_t i = 0; i < card.displayStats.size(); ++i) {
      const std::string& address = card.displayStats[i].address;
      if (address.empty()) continue;  // already reported as missing or not a text
      // The lookup goes through the same addresses the level itself offers, so a misspelled one is
      // found at load time and not when the stat is shown.
      if (!tower.levels[0].GetValue(address)) {
        std::string known;
        // Adds the list of valid addresses to the message, separated by commas, so the author can
        // pick the right one without reading the code.
        for (std::string_view a : TowerLevelData::ValueAddresses())
          known += (known.empty() ? "" : ", ") + std::string(a);
        Error(file, cardPath + "/displayStats/" + std::to_string(i) + "/address",
              "no number at \"" + address + "\" in level 0 of tower " + tower.towerID.ToString() + "; a level has " +
                  known);
      }
    }
  }

  void ReadTalents(const File& f, const json& j) {
    Obj root(f, j, "");
    root.Array("talents", true, "talents", [&](const json& e, const std::string& path, size_t) {
      auto talent = std::make_unique<TalentData>();
      Obj o(f, e, path);
      std::string id;
      bool ok = o.Id(talent->talentID, &id);
      o.String("talentName", talent->talentName, true);
      o.String("talentDescriptionOnFirstLevel", talent->talentDescriptionOnFirstLevel);
      o.String("talentDescription", talent->talentDescription, true);
      o.Sprite("talentImageUnlocked", talent->talentImageUnlocked);
      o.Sprite("talentImageLocked", talent->talentImageLocked);
      o.Enum("talentEffect", talent->talentEffect, kTalentEffectNames, true);
      o.Float("valuePerLevel", talent->valuePerLevel, true);
      if (ok && Register(o, s_.talentById, id, talent.get(), "talent")) db_.talents.push_back(talent.get());
      s_.talents.push_back(std::move(talent));
    });
    // The two lines live in Loader members until Finish copies them, so the queued lambdas can
    // hold a pointer to the vector for the whole run.
    for (auto [key, line] : {std::pair{"smallTalents", &smallLine_}, std::pair{"bigTalents", &bigLine_}}) {
      root.Array(key, true, "talent ids", [&, line = line](const json& v, const std::string& path, size_t i) {
        // Makes room for this entry with a null. If the second of three ids is missing, the line
        // reads first, null, third after resolution, and Finish closes the gap without changing
        // the order. An id that appears twice fills two slots.
        line->resize(std::max(line->size(), i + 1), nullptr);
        // The lambda keeps the index and not the address of the slot, because the vector may still
        // move its elements while it grows.
        Ref<TalentData>(f, path, v, s_.talentById, "talent", [line, i](TalentData* t) { (*line)[i] = t; });
      });
    }
  }

  void ReadPowers(const File& f, const json& j) {
    Obj root(f, j, "");
    root.Array("powers", true, "powers", [&](const json& e, const std::string& path, size_t) {
      auto power = std::make_unique<ActivePowerData>();
      Obj o(f, e, path);
      // A power has no GUID; its boosterName is the identity, so a power without one is left out
      // of the lists.
      bool ok = o.String("boosterName", power->boosterName, true);
      o.Bool("assignTalent", power->assignTalent);
      o.Enum("talent", power->talent, kTalentEffectNames);
      o.Float("cooldown", power->cooldown, true);
      o.Bool("alwaysUnlocked", power->alwaysUnlocked);
      o.Sprite("icon", power->icon);
      if (const json* p = o.Field("parameters", false, "an object of numbers")) {
        // The keys are chosen by the author, so unknown ones are not reported for this object.
        // That also means a misspelled parameter name is stored like any other.
        Obj po(f, *p, o.Path("parameters"), false);
        if (po.ok()) {
          for (auto it = p->begin(); it != p->end(); ++it) {
            float value = 0;
            // A value that is not a usable number is reported and its key is not stored, so no
            // made-up 0 appears among the parameters.
            if (po.ReadFloat(it.value(), po.Path(it.key()), value)) power->parameters[it.key()] = value;
          }
        }
      }
      if (ok) {
        // Register is not used because it reports at "id", a field that powers do not have. The
        // rule is the same: the first power with a name keeps it.
        auto [it, inserted] = s_.powerByName.emplace(power->boosterName, power.get());
        if (!inserted)
          f.Error(o.Path("boosterName"), "duplicate power " + power->boosterName);
        else
          db_.powers.push_back(power.get());
      }
      s_.powers.push_back(std::move(power));
    });
  }

  void ReadItems(const File& f, const json& j) {
    Obj root(f, j, "");
    root.Array("items", true, "items", [&](const json& e, const std::string& path, size_t) {
      auto item = std::make_unique<Item>();
      ItemData& d = item->data;
      Obj o(f, e, path);
      // The name is the key that references use, without the "Items/" folder in front, since Ref
      // strips that from the text it looks up.
      bool ok = o.String("resourcesName", d.resourcesName, true);
      o.String("itemName", d.itemName, true);
      o.String("resourceUpgradeName", d.resourceUpgradeName);
      o.Enum("itemType", d.itemType, kItemTypeNames, true);
      o.Sprite("icon", d.icon);
      o.Int("rarity", d.rarity, false, 0);
      o.Int("damage", d.damage);
      o.Int("health", d.health);
      o.String("description", d.description);
      if (ok) {
        // As with powers, the duplicate is reported at the name field, stays out of the public
        // list and is still owned by the storage below.
        auto [it, inserted] = s_.itemByName.emplace(d.resourcesName, item.get());
        if (!inserted)
          f.Error(o.Path("resourcesName"), "duplicate item " + d.resourcesName);
        else
          db_.items.push_back(item.get());
      }
      s_.items.push_back(std::move(item));
    });
  }

  void ReadChests(const File& f, const json& j) {
    Obj root(f, j, "");
    root.Array("chests", true, "chests", [&](const json& e, const std::string& path, size_t) {
      auto chest = std::make_unique<ChestData>();
      Obj o(f, e, path);
      std::string id;
      bool ok = o.Id(chest->chestID, &id);
      o.String("chestName", chest->chestName, true);
      o.Sprite("chestSprite", chest->chestSprite);
      o.Bool("towersExp", chest->towersExp);
      o.Int("rewardAmount", chest->rewardAmount, true, 0);
      // At least 1, while rewardAmount may be 0 but must be given.
      o.Int("maxDifferentTowers", chest->maxDifferentTowers, false, 1);
      ChestData* raw = chest.get();
      o.Array("possibleRewards", false, "item names", [&](const json& v, const std::string& vPath, size_t i) {
        // One slot per name, filled on resolution. The names that are not found leave a null that
        // Finish takes out.
        raw->possibleRewards.resize(std::max(raw->possibleRewards.size(), i + 1), nullptr);
        // The final argument switches the lookup from ids to names, because items are registered
        // by resourcesName.
        Ref<Item>(
            f, vPath, v, s_.itemByName, "item", [raw, i](Item* item) { raw->possibleRewards[i] = item; }, false);
      });
      // Tests the list as written, before its names are resolved. A gear chest whose names all
      // turn out to be unknown passes here and gets one message per name instead. A chest with
      // towersExp set needs no list.
      if (o.ok() && !chest->towersExp && chest->possibleRewards.empty()) {
        f.Error(o.Path("possibleRewards"), "missing; expected an array of item names for a gear chest");
      }
      if (ok && Register(o, s_.chestById, id, chest.get(), "chest")) db_.chests.push_back(raw);
      // Must happen for a refused chest too: the queued item references write into its
      // possibleRewards.
      s_.chests.push_back(std::move(chest));
    });
  }

  // A level object: its fields, waves and the enemies they refer to. Null when it has no usable id.
  // A world battle needs two waves (it is won once the last wave's enemies are cleared, a watch
  // that starts when the wave index reaches the last wave); a hunt's level needs one.
  LevelDataScriptable* ReadLevel(const File& f, const json& e, const std::string& path, const std::string& fallbackName,
                                 size_t minWaves) {
    // Shared by world battles and hunts, which differ in the smallest number of waves and in the
    // name used when the file gives none.
    auto level = std::make_unique<LevelDataScriptable>();
    Obj o(f, e, path);
    std::string id;
    bool ok = o.Id(level->levelID, &id);
    // The fallback also replaces a name of the wrong type, since String returns false for it as
    // well. An empty text counts as given and is kept.
    if (!o.String("levelName", level->levelName)) level->levelName = fallbackName;
    o.Bool("difficultBattle", level->difficultBattle);
    o.Float("minWaveDifficultyMultiplier", level->minWaveDifficultyMultiplier);
    o.Float("maxWaveDifficultyMultiplier", level->maxWaveDifficultyMultiplier);
    o.Bool("setDifficultyManually", level->setDifficultyManually);
    o.Float("difficultyMultiplier", level->difficultyMultiplier);
    // Waves are matched by address: size the list once, before any reference points into it.
    if (const json* waves = o.Field("waves", false, ""); waves && waves->is_array()) level->waves.resize(waves->size());
    LevelDataScriptable* raw = level.get();
    // The list was sized from the same array, so each index passed here has its wave. A "waves"
    // value that is not an array is reported by this call, and the level then has no waves.
    o.Array(
        "waves", true, "waves",
        [&](const json& w, const std::string& wavePath, size_t i) { ReadWave(f, w, wavePath, raw->waves[i]); },
        minWaves);
    // Kept alive either way: references read above may still point into it.
    s_.levels.push_back(std::move(level));
    // A null return means that the caller must not list the level. Its waves and their queued
    // enemies stay alive in storage until the database goes.
    if (!ok || !Register(o, s_.levelById, id, raw, "level")) return nullptr;
    // World battles and the levels of hunts go into the same list; within one world file the
    // battles come first because ReadWorld reads them first.
    db_.levels.push_back(raw);
    return raw;
  }

  void ReadWave(const File& f, const json& w, const std::string& path, Wave& wave) {
    // `wave` has to be at its final address, because the queued enemy references keep a pointer to
    // it. ReadLevel sees to that.
    Obj o(f, w, path);
    o.Int("count", wave.count, true, 0);
    if (const json* g = o.Field("groupSize", false, "[smallest, largest]")) {
      std::string gPath = o.Path("groupSize");
      int x = 0, y = 0;
      if (!g->is_array() || g->size() != 2) {
        // Both numbers are read into locals and stored together, so a bad half does not leave a
        // mixed range. [2, 5] is stored as it stands, while [5, 2] is reported and the default
        // stays.
        f.Error(gPath, "expected [smallest, largest] group size" + Found(*g));
      } else if (o.ReadInt((*g)[0], gPath + "/0", x, 0) && o.ReadInt((*g)[1], gPath + "/1", y, 0)) {
        if (x > y)
          f.Error(gPath, "expected the smallest group first, found " + Shown(*g));
        else
          wave.groupSize = {x, y};
      }
    }
    o.Array(
        "enemies", true, "enemy ids",
        [&](const json& v, const std::string& ePath, size_t i) {
          // An enemy may be listed more than once; each entry has its own slot and resolves
          // separately.
          wave.enemies.resize(std::max(wave.enemies.size(), i + 1), nullptr);
          Wave* target = &wave;
          // Stores the wave and the index, since the enemy list may be reallocated by the entries
          // that follow.
          Ref<EnemyData>(f, ePath, v, s_.enemyById, "enemy", [target, i](EnemyData* e) { target->enemies[i] = e; });
        },
        1);
    // Required like the count and the enemies; a wave that lacks it is reported and keeps the
    // default duration.
    o.Float("duration", wave.duration, true);
    o.Bool("setDifficultyManually", wave.setDifficultyManually);
    o.Float("difficultyMultiplier", wave.difficultyMultiplier);
    o.Bool("setExpMultiplier", wave.setExpMultiplier);
    o.Float("expMultiplier", wave.expMultiplier);
  }

  void ReadWorld(const File& f, const json& j) {
    auto world = std::make_unique<WorldDataScriptable>();
    // The file itself is the record, not a list of records, so paths start at the root:
    // "/worldName" or "/levels/0".
    Obj o(f, j, "");
    std::string id;
    bool ok = o.Id(world->worldID, &id);
    o.String("worldName", world->worldName, true);
    o.Array("worldBackgrounds", false, "sprite names", [&](const json& v, const std::string& path, size_t) {
      // A name that is not a text is left out instead of taking a slot, so the list holds only
      // names that were read.
      if (SpriteRef sprite; ReadSpriteName(f, v, path, sprite)) world->worldBackgrounds.push_back(sprite);
    });
    o.Array("worldMusic", false, "clip names", [&](const json& v, const std::string& path, size_t) {
      if (v.is_string()) {
        world->worldMusic.push_back({v.get<std::string>()});
        f.UsesAsset(ContentAssetUse::Kind::Clip, path, v.get<std::string>());
      } else {
        f.Error(path, "expected a clip name (a text)" + Found(v));
      }
    });
    o.Sprite("worldIsland", world->worldIsland);
    o.Float("minDiffMultiplier", world->minDiffMultiplier);
    o.Float("maxDiffMultiplier", world->maxDiffMultiplier);
    o.Array(
        "levels", true, "levels",
        [&](const json& l, const std::string& path, size_t i) {
          // Counts from 1 and follows the position in the file: the third level of a world named
          // "Forest" becomes "Forest - 3", even if the second was left out. worldName has to be
          // read before this.
          std::string name = world->worldName + " - " + std::to_string(i + 1);
          // Only a level with a usable id enters the world; the 2 is the smallest number of waves
          // for a world battle.
          if (LevelDataScriptable* level = ReadLevel(f, l, path, name, 2)) world->levels.push_back(level);
        },
        1);
    if (const json* hunts = o.Field("hunts", false, ""); hunts && hunts->is_array())
      world->hunts.reserve(hunts->size());
    o.Array("hunts", false, "hunts", [&](const json& h, const std::string& path, size_t) {
      Hunt hunt;
      Obj ho(f, h, path);
      ho.String("bossName", hunt.bossName, true);
      ho.Sprite("bossIcon", hunt.bossIcon);
      ho.Array("enemyIcons", false, "sprite names", [&](const json& v, const std::string& vPath, size_t) {
        if (SpriteRef sprite; ReadSpriteName(f, v, vPath, sprite)) hunt.enemyIcons.push_back(sprite);
      });
      ho.String("bossDescription", hunt.bossDescription);
      ho.Int("bossAdmissionFee", hunt.bossAdmissionFee, false, 0);
      ho.Enum("admissionCurrency", hunt.admissionCurrency, kCurrencyNames);
      ho.Int("gemsReward", hunt.gemsReward, false, 0);
      ho.Clip("music", hunt.music);
      if (const json* l = ho.Field("huntLevelData", true, "a level object")) {
        // One wave is enough for a hunt. The fallback name uses bossName, which therefore has to
        // be read first.
        hunt.huntLevelData = ReadLevel(f, *l, ho.Path("huntLevelData"), "Hunt: " + hunt.bossName, 1);
        // Remembered for CheckHuntsHaveABoss, which can look for the boss only after the enemy
        // references are resolved and by then needs the file and path for its message.
        if (hunt.huntLevelData) huntLevels_.push_back({f.name, ho.Path("huntLevelData"), hunt.huntLevelData});
      }
      // A hunt is identified by its level: without one it cannot be played or persisted.
      if (hunt.huntLevelData) world->hunts.push_back(std::move(hunt));
    });
    // The levels were registered while they were read, so they remain in the database's level list
    // even if the world itself is refused here.
    if (ok && Register(o, s_.worldById, id, world.get(), "world")) db_.worlds.push_back(world.get());
    s_.worlds.push_back(std::move(world));
  }

  // A reward or offer's payload: item, tower card, chest, as its type needs.
  void ReadDailyRewards(const File& f, const json& j) {
    Obj root(f, j, "");
    // Sized before the entries are read, because the queued references below keep pointers into
    // the elements. Appending one by one would move them and leave those pointers dangling.
    if (const json* drops = root.Field("week1Drops", false, ""); drops && drops->is_array()) {
      db_.week1Drops.resize(drops->size());
    }
    root.Array(
        "week1Drops", true, "daily rewards",
        [&](const json& e, const std::string& path, size_t i) {
          DailyRewardDrop& drop = db_.week1Drops[i];
          DailyRewardDrop* raw = &drop;
          Obj o(f, e, path);
          // Comes first because each of the later fields is required or optional depending on the
          // type.
          o.Enum("rewardType", drop.rewardType, kDailyRewardNames, true);
          // An item reward may leave the amount out; the other three types must state it.
          o.Int("rewardAmount", drop.rewardAmount, drop.rewardType != DailyRewardType::item, 0);
          o.String("itemNameResources", drop.itemNameResources);
          o.Enum("currencyType", drop.currencyType, kCurrencyNames, drop.rewardType == DailyRewardType::currency);
          RefField<Item>(
              o, "item", drop.rewardType == DailyRewardType::item, s_.itemByName, "item",
              [raw](Item* it) { raw->item = it; }, false);
          // The index holds tower cards and passive cards alike, so finding the id is not enough;
          // the setter also tests the kind of card.
          RefField<SkillCardData>(o, "towerSkillCardData", drop.rewardType == DailyRewardType::towerExp, s_.cardById,
                                  "tower card",
                                  TowerCardSetter(f, o.Path("towerSkillCardData"), &raw->towerSkillCardData));
          RefField<ChestData>(o, "chestPrefab", drop.rewardType == DailyRewardType::chest, s_.chestById, "chest",
                              [raw](ChestData* c) { raw->chestPrefab = c; });
        },
        1);
  }

  // Builds the setter for a field that accepts tower cards only. `target` is written after the
  // files have been read, so it must point into a record that stays in place until then.
  std::function<void(SkillCardData*)> TowerCardSetter(const File& f, std::string path,
                                                      const TowerSkillCardData** target) {
    std::string fileName = f.name;
    return [this, fileName, path, target](SkillCardData* card) {
      // The cast tells the two kinds of card apart at run time. A passive card is reported at the
      // referring path, and the target keeps the value it had.
      if (auto* tower = dynamic_cast<TowerSkillCardData*>(card))
        *target = tower;
      else
        Error(fileName, path, "expected a tower card, found the passive card " + card->skillID.ToString());
    };
  }

  // Reads the "buyOptions" of an offer or of a chest offer. The steps stay in file order, and at
  // least one is expected.
  std::vector<BuyOption> ReadBuyOptions(Obj& o) {
    std::vector<BuyOption> options;
    o.Array(
        "buyOptions", true, "price steps",
        [&](const json& e, const std::string& path, size_t) {
          BuyOption option;
          Obj bo(o.file(), e, path);
          // Decides what the step must contain: a rewarded video needs a placement name and no
          // amount, any other currency needs the amount and no placement.
          bo.Enum("currencyType", option.currencyType, kCurrencyNames, true);
          bo.Int("amount", option.amount, option.currencyType != CurrencyType::RewardedVideo, 0);
          bo.Bool("showsExistencies", option.showsExistencies);
          bo.Bool("showsNotification", option.showsNotification);
          bo.String("rvPlacementName", option.rvPlacementName, option.currencyType == CurrencyType::RewardedVideo);
          bo.Bool("overrideAmountGiven", option.overrideAmountGiven);
          bo.Int("amountGiven", option.amountGiven, false, 0);
          options.push_back(std::move(option));
        },
        1);
    return options;
  }

  void ReadOffers(const File& f, const json& j) {
    Obj root(f, j, "");
    root.Array("offers", true, "offers", [&](const json& e, const std::string& path, size_t) {
      auto offer = std::make_unique<DailyOfferOptionScriptable>();
      DailyOfferOptionScriptable* raw = offer.get();
      Obj o(f, e, path);
      std::string id;
      bool ok = o.Id(offer->offerID, &id);
      o.String("offerName", offer->offerName);
      // As with daily rewards, the type is read before the fields whose presence it makes
      // mandatory.
      o.Enum("offerType", offer->offerType, kOfferTypeNames, true);
      o.String("itemNameResources", offer->itemNameResources);
      // Required for currency and towerExp; for an item or a chest it is optional and may be 0 but
      // not negative.
      o.Int("amount", offer->amount, offer->offerType == OfferType::currency || offer->offerType == OfferType::towerExp,
            0);
      o.Enum("currencyGiven", offer->currencyGiven, kCurrencyNames, offer->offerType == OfferType::currency);
      RefField<Item>(
          o, "item", offer->offerType == OfferType::item, s_.itemByName, "item", [raw](Item* it) { raw->item = it; },
          false);
      // The target is a member of the offer on the heap, so its address stays valid when `offer`
      // is moved into storage below.
      RefField<SkillCardData>(o, "towerSkillCardData", offer->offerType == OfferType::towerExp, s_.cardById,
                              "tower card", TowerCardSetter(f, o.Path("towerSkillCardData"), &raw->towerSkillCardData));
      RefField<ChestData>(o, "chestPrefab", offer->offerType == OfferType::chest, s_.chestById, "chest",
                          [raw](ChestData* c) { raw->chestPrefab = c; });
      offer->buyOptions = ReadBuyOptions(o);
      if (ok && Register(o, s_.offerById, id, raw, "offer")) db_.offers.push_back(raw);
      s_.offers.push_back(std::move(offer));
    });
    ShopContent& shop = db_.shop;
    // Three single references treated alike: the field name next to the place in the shop that
    // receives the offer. The places are members of the database, so the queued setters can keep
    // their addresses.
    const std::pair<const char*, const DailyOfferOptionScriptable**> fixed[] = {
        {"freeGemsDailyOffer", &shop.freeGemsDailyOffer},
        {"freeGoldDailyOffer", &shop.freeGoldDailyOffer},
        {"freeChestDailyOffer", &shop.freeChestDailyOffer}};
    for (auto [key, target] : fixed) {
      // Looks up offers from the same file; like the other references it waits for the end of
      // reading, so it does not matter where in the file the offer stands.
      RefField<DailyOfferOptionScriptable>(root, key, true, s_.offerById, "offer",
                                           [target = target](DailyOfferOptionScriptable* o) { *target = o; });
    }
    root.Array(
        "dailyOffers", true, "offer ids",
        [&](const json& v, const std::string& path, size_t i) {
          // Grows slot by slot like the talent lines, and Finish removes the slots whose offer was
          // not found.
          shop.offers.resize(std::max(shop.offers.size(), i + 1), nullptr);
          Ref<DailyOfferOptionScriptable>(f, path, v, s_.offerById, "offer",
                                          [&shop, i](DailyOfferOptionScriptable* o) { shop.offers[i] = o; });
        },
        1);
    // Values below 3 are reported and the default stays.
    root.Int("dailyOfferSlots", shop.dailyOfferSlots, false, 3);
    // Sized in advance for the same reason as week1Drops: the loop below queues references that
    // point at single elements.
    if (const json* c = root.Field("chestOffers", false, ""); c && c->is_array()) shop.chestOffers.resize(c->size());
    root.Array("chestOffers", false, "chest offers", [&](const json& e, const std::string& path, size_t i) {
      // Taken as a pointer so that the queued setter can copy it; the local name would be gone by
      // the time the chest is resolved.
      ChestOfferData* offer = &shop.chestOffers[i];
      Obj o(f, e, path);
      RefField<ChestData>(o, "chest", true, s_.chestById, "chest", [offer](ChestData* c) { offer->chest = c; });
      offer->buyOptions = ReadBuyOptions(o);
    });
    root.Array("currencyOffers", false, "currency offers", [&](const json& e, const std::string& path, size_t) {
      CurrencyOfferData offer;
      Obj o(f, e, path);
      o.Enum("costCurrency", offer.costCurrency, kCurrencyNames, true);
      o.Int("costAmount", offer.costAmount, true, 0);
      o.Enum("receivedCurrency", offer.receivedCurrency, kCurrencyNames, true);
      o.Int("receivedAmount", offer.receivedAmount, true, 0);
      shop.currencyOffers.push_back(offer);
    });
  }

  // The quick shops: one per wallet currency. A ware with a bad value is left out (a shop must never
  // sell something other than what it shows); a second shop for a currency is left out.
  void ReadQuickShops(const File& f, const json& j) {
    static const EnumNames<QuickShopItemData::Kind> kinds{
        "a ware kind", {{"exchange", QuickShopItemData::Kind::exchange}, {"offer", QuickShopItemData::Kind::offer}}};
    // A currency the wallet holds (a video or real money is a price only).
    auto walletCurrency = [&](Obj& o, std::string_view key, CurrencyType& out) {
      if (!o.Enum(key, out, kCurrencyNames, true)) return false;
      if (out != CurrencyType::RewardedVideo && out != CurrencyType::RealIAPCurrency) return true;
      // The field can be dereferenced without a test because Enum has just read it successfully.
      return o.Fail(o.Path(key), "expected a currency the wallet holds" + Found(*o.Field(key, true, "")));
    };
    // Maps a currency to the path of its first shop, for the message about a second one.
    std::unordered_map<int, std::string> firstAt;
    Obj root(f, j, "");
    root.Array("shops", true, "quick shops", [&](const json& e, const std::string& path, size_t) {
      QuickShopData shop;
      Obj o(f, e, path);
      // Even when this fails the wares are read, so their mistakes appear in the same load; the
      // shop is dropped after that.
      bool ok = walletCurrency(o, "currency", shop.currency);
      o.String("title", shop.title);
      o.Array(
          "items", true, "wares",
          [&](const json& w, const std::string& itemPath, size_t) {
            QuickShopItemData item;
            CurrencyOfferData& trade = item.trade;
            Obj io(f, w, itemPath);
            // `good` is joined with &= and not with &&, so each required field is read and each
            // mistake reported even after the first one.
            bool good = io.Enum("kind", item.kind, kinds, true);
            good &= io.Enum("costCurrency", trade.costCurrency, kCurrencyNames, true);
            const bool video = trade.costCurrency == CurrencyType::RewardedVideo;
            const bool money = trade.costCurrency == CurrencyType::RealIAPCurrency;
            // Tested only while `good` holds: after a bad kind or currency the values are
            // defaults, and a message about their combination would mislead.
            if (good && item.kind == QuickShopItemData::Kind::exchange && (video || money))
              good = io.Fail(io.Path("costCurrency"),
                             "expected a currency the wallet holds (an exchange is paid from the wallet)" +
                                 Found(*io.Field("costCurrency", true, "")));
            // A wallet price has to be at least 1. For a video or real money there is no amount to
            // read, since the placement or the product stands for the price.
            if (!video && !money) good &= io.Int("costAmount", trade.costAmount, true, 1);
            good &= walletCurrency(io, "receivedCurrency", trade.receivedCurrency);
            good &= io.Int("receivedAmount", trade.receivedAmount, true, 1);
            // These texts and the icon do not feed into `good`; a mistake in one is reported, but
            // the ware stays with the default.
            io.String("label", item.label);
            io.Sprite("icon", item.icon);
            io.String("tag", item.tag);
            const bool offer = item.kind == QuickShopItemData::Kind::offer;
            // The product name is required only where real money pays for an offer. An exchange
            // with such a price has already been refused above.
            if (money && offer) {
              good &= io.String("iapName", item.iapName, true);
              io.PositiveFloat("iapCost", item.iapCost);
            }
            if (video && offer) good &= io.String("rvPlacementName", item.rvPlacementName, true);
            if (good) shop.items.push_back(std::move(item));
          },
          1);
      // Without a usable currency the shop cannot be matched to what the player lacks, so it is
      // dropped here.
      if (!ok) return;
      // The first shop of a currency wins; the path already stored is named in the message about
      // the second.
      auto [it, first] = firstAt.emplace(static_cast<int>(shop.currency), path);
      if (!first) {
        // The field exists and is a text, because `ok` says walletCurrency has read it. The name
        // is taken from the file so that the message shows the author's own word.
        const std::string name = o.Field("currency", true, "")->get<std::string>();
        return f.Error(o.Path("currency"), "a second quick shop for " + name + " (the first is " + it->second + ")");
      }
      db_.quickShops.push_back(std::move(shop));
    });
  }

  // The main chain and the independent tutorials. Each mistake is reported; a tutorial is left out
  // only when it cannot run (no id, an unknown kind, an id used before), since its features open
  // with it: a badly formed text is kept as written, a kind that waits for the whole chain is moved
  // out of it (in it, it would block the chain for good).
  void ReadTutorials(const File& f, const json& j) {
    // Shared by both lists, so an id may not appear in the chain and again among the independent
    // tutorials.
    std::unordered_map<std::string, std::string> firstAt;  // id text → path of its first use
    Obj root(f, j, "");
    // Held back until both lists are read, so that moved tutorials are appended after the
    // independent ones of the file and do not end up in front of them.
    std::vector<TutorialData> movedOut;
    // The chain is read first, so when both lists use an id the tutorial in the chain keeps it.
    for (const bool independent : {false, true}) {
      const char* key = independent ? "independentTutorials" : "tutorials";
      std::vector<TutorialData>& out = independent ? db_.independentTutorials : db_.tutorials;
      root.Array(key, false, "tutorials", [&](const json& e, const std::string& path, size_t) {
        TutorialData tutorial;
        Obj o(f, e, path);
        std::string idText;
        bool good = o.Id(tutorial.id, &idText);
        good &= o.String("kind", tutorial.kind, true);
        o.Bool("savesProgress", tutorial.savesProgress);
        o.Array("texts", false, "texts", [&](const json& t, const std::string& textPath, size_t) {
          if (!t.is_string()) return f.Error(textPath, "expected a text" + Found(t));
          const std::string text = t.get<std::string>();
          // The check returns a description of the problem, or an empty text when there is none.
          if (std::string problem = CheckTutorialText(text); !problem.empty()) f.Error(textPath, problem);
          tutorial.texts.push_back(text);
        });
        // Placed after the texts, so their mistakes are reported even for a tutorial that is
        // dropped for its id or kind.
        if (!good) return;
        const TutorialKind* kind = FindTutorialKind(tutorial.kind);
        if (!kind) {
          std::string known;
          // Builds the list of valid kinds from kTutorialKinds, so a new kind shows up in the
          // message without a change here.
          for (const TutorialKind& k : kTutorialKinds) known += (known.empty() ? "" : ", ") + std::string(k.name);
          return f.Error(o.Path("kind"), "expected a tutorial kind (" + known + "), found \"" + tutorial.kind + "\"");
        }
        // A wrong number of texts is only reported: a kind that shows 3 texts and finds 2 is still
        // loaded with the 2.
        if (static_cast<int>(tutorial.texts.size()) != kind->texts)
          f.Error(o.Path("texts"), std::string(kind->name) + " shows " + std::to_string(kind->texts) +
                                       " texts, found " + std::to_string(tutorial.texts.size()));
        // The id is claimed only after the kind is known, so a tutorial with an unknown kind does
        // not block its id for a later one.
        auto [it, first] = firstAt.emplace(idText, path);
        if (!first)
          return f.Error(o.Path("id"), "duplicate tutorial id " + idText + " (first defined at " + it->second + ")");
        if (!independent && kind->needsChainComplete) {
          f.Error(o.Path("kind"), std::string(kind->name) +
                                      " waits for the whole main chain, so it belongs in independentTutorials (it is "
                                      "played as one)");
          movedOut.push_back(std::move(tutorial));
          return;
        }
        out.push_back(std::move(tutorial));
      });
    }
    // Runs once the loop over both lists has ended. The moved tutorials keep the order they had in
    // the chain.
    for (TutorialData& tutorial : movedOut) db_.independentTutorials.push_back(std::move(tutorial));
  }

  // Writes straight into the settings of the database, whose defaults are in place already; no
  // field here is required, and a refused value leaves the default.
  void ReadSettings(const File& f, const json& j) {
    GameSettings& s = db_.settings;
    Obj o(f, j, "");
    // The lower limit is 1 for the values where 0 would make no sense as a count or an interval,
    // and 0 for the starting amounts and the revive cost.
    o.Int("maxLives", s.maxLives, false, 1);
    o.Int("lifeRegenSeconds", s.lifeRegenSeconds, false, 1);
    o.Int("startingGold", s.startingGold, false, 0);
    o.Int("startingGems", s.startingGems, false, 0);
    o.Int("firstReviveCost", s.firstReviveCost, false, 0);
    o.Int("targetFrameRate", s.targetFrameRate, false, 1);
    o.Int("battleChestEvery", s.battleChestEvery, false, 1);
    // `s` refers to a member of the database, so the queued setter can write to it after this
    // function has returned.
    RefField<ChestData>(o, "battleChest", false, s_.chestById, "chest", [&s](ChestData* c) { s.battleChest = c; });
    o.Sprite("chestIcon", s.chestIcon);
    o.Sprite("gemsIcon", s.gemsIcon);
    std::string privacyUrl;
    // Read into a local, because the address must pass the test before it may replace the default.
    if (o.String("privacyPolicyUrl", privacyUrl)) {
      // The address goes to the system browser: a local file or another scheme keeps the default.
      if (platform::Application::IsWebAddress(privacyUrl))
        s.privacyPolicyUrl = privacyUrl;
      else
        f.Error(o.Path("privacyPolicyUrl"), "expected an http:// or https:// address, found \"" + privacyUrl + "\"");
    }
    o.Array("timeServers", false, "web addresses", [&](const json& e, const std::string& path, size_t) {
      if (!e.is_string()) return f.Error(path, "expected a web address text" + Found(e));
      const std::string address = e.get<std::string>();
      // A refused address is reported and skipped; the others keep their order.
      if (!IsTimeServerAddress(address))
        return f.Error(path,
                       "expected an http(s) address or a host[:port][/path] without blanks, found \"" + address + "\"");
      s.timeServers.push_back(address);
    });
    o.Bool("useDeviceClock", s.useDeviceClock);
  }

  // The battle scene's layout. A bad value keeps its default; a missing list stays empty (and is
  // reported), so callers can trust sizes only when the load had no errors.
  void ReadBattlefield(const File& f, const json& j) {
    BattlefieldData& b = db_.battlefield;
    Obj o(f, j, "");
    o.Vec2("cameraPosition", b.cameraPosition);
    // Float has already stored the number, so a value that is not above 0 has to be undone. The
    // default is taken from a fresh BattlefieldData and is not repeated here.
    if (o.Float("cameraSize", b.cameraSize) && b.cameraSize <= 0) {
      f.Error(o.Path("cameraSize"), "expected a number above 0");
      b.cameraSize = BattlefieldData{}.cameraSize;
    }
    o.Sprite("defaultBackground", b.defaultBackground);
    if (const json* c = o.Field("castle", true, "the castle object")) ReadCastle(f, *c, o.Path("castle"), b.castle);
    // Fetched with the plain Field, not with Array, because the number of sets must match exactly
    // and not just reach a minimum.
    const json* sets = o.Field("spawnSets", true, "an array of 3 spawn sets");
    // With a wrong count no set is read at all, since it would be unclear which aspect class each
    // one belongs to.
    if (sets && (!sets->is_array() || sets->size() != b.spawnSets.size())) {
      // One set per aspect class (tall phones, 16:9, wider): any other count leaves a screen without one.
      f.Error(o.Path("spawnSets"), "expected an array of 3 spawn sets (aspect up to 0.5, up to 0.563, wider)" +
                                       (sets->is_array() ? ", found " + std::to_string(sets->size()) : Found(*sets)));
    } else if (sets) {
      for (size_t i = 0; i < sets->size(); ++i) {
        Obj so(f, (*sets)[i], o.Path("spawnSets") + "/" + std::to_string(i));
        // The sets already exist in the database, and the points are added to them in place, with
        // the position in the file choosing the set.
        std::vector<platform::Vector2>& points = b.spawnSets[i].points;
        so.Array(
            "points", true, "spawn points [x, y]",
            [&](const json& v, const std::string& path, size_t) {
              platform::Vector2 p;
              // A malformed point is reported and left out. The minimum of 1 counts the entries in
              // the file, so a list with a single bad point gives the message about the point and
              // stays empty.
              if (so.ReadVec2(v, path, p)) points.push_back(p);
            },
            1);
      }
    }
  }

  void ReadCastle(const File& f, const json& j, const std::string& path, CastleData& castle) {
    Obj o(f, j, path);
    o.Vec2("position", castle.position);
    // The same repair as for cameraSize: a health of -10 is stored by Float, reported, and then
    // replaced by the struct's default. A missing health is reported by Float and needs no repair.
    if (o.Float("health", castle.health, true) && castle.health <= 0) {
      f.Error(o.Path("health"), "expected a number above 0");
      castle.health = CastleData{}.health;
    }
    if (o.Float("attackRange", castle.attackRange, true) && castle.attackRange <= 0) {
      f.Error(o.Path("attackRange"), "expected a number above 0");
      castle.attackRange = CastleData{}.attackRange;
    }
    o.Vec2("colliderOffset", castle.colliderOffset);
    o.PositiveVec2("colliderSize", castle.colliderSize);  // the walls enemies must reach
    // Size k + 1 is built for a castle-size talent of k, so the default (no talent) needs two sizes.
    o.Array(
        "sizeLevels", true, "castle sizes",
        [&](const json& e, const std::string& levelPath, size_t) {
          // Starts from the struct's defaults, independent of the size before it, so each size has
          // to list its own tower slots.
          CastleSizeLevelData level;
          Obj lo(f, e, levelPath);
          lo.Array(
              "towerPositions", true, "tower slots [x, y]",
              [&](const json& v, const std::string& slotPath, size_t) {
                platform::Vector2 p;
                if (lo.ReadVec2(v, slotPath, p)) level.towerPositions.push_back(p);
              },
              1);
          lo.Vec2("colliderOffset", level.colliderOffset);
          lo.Vec2("colliderSize", level.colliderSize);
          lo.Sprite("sprite", level.sprite);
          lo.PositiveVec2("spriteSize", level.spriteSize);
          lo.Vec2("spriteOffset", level.spriteOffset);
          // Added even when single values were bad, because the position in the list is what links
          // a size to the talent value.
          castle.sizeLevels.push_back(std::move(level));
        },
        2);
    o.Array("sideSpawns", false, "side muzzles [x, y]", [&](const json& v, const std::string& p, size_t) {
      platform::Vector2 point;
      // Optional as a list; only well-formed points are added, in file order.
      if (o.ReadVec2(v, p, point)) castle.sideSpawns.push_back(point);
    });
  }

  // A hunt is fought against its boss (the battle shows its bar): its level must field one.
  void CheckHuntsHaveABoss() {
    for (const HuntLevel& hunt : huntLevels_) {
      bool boss = false;
      for (const Wave& wave : hunt.level->waves) {
        // The null test is needed because Finish has not run yet, and an enemy id that was not
        // found still leaves an empty slot.
        for (const EnemyData* enemy : wave.enemies) boss = boss || (enemy && enemy->isBoss);
      }
      // Reported at the waves of the hunt, and the hunt stays in its world. If the boss is missing
      // because its id is unknown, this message comes in addition to the one about the id.
      if (!boss) Error(hunt.file, hunt.path + "/waves", "expected an enemy with \"isBoss\": true in the hunt's waves");
    }
  }

  // After resolution: lists hold no nulls, and a tower card whose tower is missing is left out.
  void Finish() {
    // Removes the null entries and closes the gaps; the rest keeps its order, which matters for
    // lists that are shown or bought in order.
    auto dropNulls = [](auto& list) { list.erase(std::remove(list.begin(), list.end(), nullptr), list.end()); };
    // Goes through the stored levels, not the public list, since the database offers its levels
    // only as const and the list lacks the refused ones.
    for (auto& level : s_.levels) {
      for (Wave& wave : level->waves) dropNulls(wave.enemies);
    }
    for (auto& chest : s_.chests) dropNulls(chest->possibleRewards);
    smallLine_.erase(std::remove(smallLine_.begin(), smallLine_.end(), nullptr), smallLine_.end());
    bigLine_.erase(std::remove(bigLine_.begin(), bigLine_.end(), nullptr), bigLine_.end());
    // Copied because the database holds pointers to const talents, while the working lines hold
    // the mutable pointers the indexes deliver.
    db_.smallTalents.assign(smallLine_.begin(), smallLine_.end());
    db_.bigTalents.assign(bigLine_.begin(), bigLine_.end());
    dropNulls(db_.shop.offers);
    // Only the public list loses the card. The record itself stays in storage, so pointers to it
    // remain valid.
    std::erase_if(db_.towerCards, [](const TowerSkillCardData* c) { return c->towerPrefab == nullptr; });
  }

  fs::path dir_;
  // Must not move while the loader runs: queued setters hold addresses of its shop, settings and
  // reward members.
  ContentDatabase& db_;
  Storage& s_;
  // The lookups waiting for the end of reading, in the order they were queued, which is also the
  // order of their messages.
  std::vector<std::function<void()>> resolves_;
  // Key: kind followed by id. Value: the file and path of the first definition, used only in
  // messages about duplicates.
  std::unordered_map<std::string, std::string> where_;
  // The talent lines while they may still contain nulls; the database gets them without gaps.
  std::vector<TalentData*> smallLine_, bigLine_;
  // What is needed to check a hunt late: the level to search and the place to report. The level is
  // owned by the storage.
  struct HuntLevel {
    std::string file, path;
    const LevelDataScriptable* level;
  };
  std::vector<HuntLevel> huntLevels_;
};

// Defined here because Loader is only declared where File stands. The two methods do nothing but
// add the file's name, so readers need to pass only the path inside the file.
void File::Error(const std::string& path, const std::string& message) const { loader->Error(name, path, message); }
void File::UsesAsset(ContentAssetUse::Kind kind, const std::string& path, const std::string& asset) const {
  loader->UsesAsset(kind, name, path, asset);
}

}  // namespace

// The entry point. The database it returns is never null, even when the folder holds nothing; how
// bad the load was can be told only from the errors.
ContentDatabase::LoadResult ContentLoader::Load(const std::filesystem::path& dir) {
  ContentDatabase::LoadResult result;
  result.content = std::make_unique<ContentDatabase>();
  // The loader gets references to the database on the heap. Returning the result moves only the
  // owning pointer, so the addresses the records and lists hold stay valid.
  Loader loader(dir, *result.content, *result.content->storage_);
  loader.Run();
  // Taken after Run, because resolution and the final checks add mistakes too.
  result.errors = std::move(loader.errors);
  result.assets = std::move(loader.assets);
  return result;
}
