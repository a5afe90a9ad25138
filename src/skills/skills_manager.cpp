/*
 * Runs one battle's card draft from queue to castle. Each frame Update looks at the first queued
 * choice and opens the card screen for it; the screen then asks GetSkillOptions for cards and
 * passes the pick to SelectSkill, which reports it and applies it through LevelUpSkill.
 * currentSkills is the shared record: a card's presence means it is taken, its value is a
 * zero-based level index, and the candidate lists, the tower chance and the HUD are derived from
 * it. Awake has to fill the owned-card lists before the first offer, or there are no candidates.
 */
#include "skills/skills_manager.h"

#include <algorithm>
#include <string>

#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "battle/wave_manager.h"
#include "content/passive_skill_card_data.h"
#include "content/skill_card_data.h"
#include "content/talent_effect.h"
#include "content/tower_skill_card_data.h"
#include "devtools/debug_members.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "progression/level_manager.h"
#include "progression/talents_manager.h"
#include "progression/towers_manager.h"
#include "screens/ui_manager.h"
#include "services/analytics.h"
#include "services/analytics_context.h"
#include "services/analytics_events.h"
#include "skills/card_selection_ui.h"
#include "skills/opportunity_rv.h"
#include "toolkit/single_instance.h"
#include "toolkit/velmo_extensions.h"

using platform::Debug;
using platform::Random;

namespace {

constexpr int kOfferSize = 3;
constexpr int kMaxDifferentPassives = 4;
constexpr float kTowerShareFloor = 0.33f;
constexpr float kTowerOfferChance = 0.7f;

// Quiet lookup: the draft asks on every offer, and a scene without levels (tools) is not an error.
bool FirstFiveLevels() {
  const LevelManager* levels = com::Velmo::Tools::SingleInstance<LevelManager>::Find();
  return levels && levels->FirstFiveLevels();
}

// Removes a uniformly drawn card from `pool` and returns it; `pool` must not be empty.
template <class T>
T TakeRandom(std::vector<T>& pool) {
  // The card leaves the caller's pool, which is what keeps repeated draws for one offer free of
  // duplicates.
  const int i = Random::Range(0, static_cast<int>(pool.size()));
  T card = pool[static_cast<size_t>(i)];
  pool.erase(pool.begin() + i);
  return card;
}

// Drops the previous offer's cards of one kind from the candidates, in the previous offer's order,
// while more than an offer's worth remains: a reroll avoids the old cards only as far as it can
// still deal a full offer.
template <class T>
void RemovePrevious(std::vector<const T*>& candidates, const SkillsManager::Cards* tryToRemove, bool towers) {
  if (!tryToRemove) return;
  for (const SkillCardData* card : *tryToRemove) {
    // Tested before each removal, and separately for each kind of card. With five tower candidates
    // and three old towers, two are removed and the third stays, because only three candidates are
    // left by then.
    if (static_cast<int>(candidates.size()) <= kOfferSize) return;
    if (!card || card->isTower != towers) continue;
    auto it = std::find(candidates.begin(), candidates.end(), card);
    if (it != candidates.end()) candidates.erase(it);
  }
}

bool HoldsTower(const SkillsManager::Cards& offer) {
  return std::any_of(offer.begin(), offer.end(), [](const SkillCardData* c) { return c && c->isTower; });
}

Analytics::GameContext BattleContext() {
  GameManager* gm = GameManager::Instance();
  const int wave = gm && gm->waveManager ? gm->waveManager->currentWave : 0;
  return AnalyticsContext::Current(wave, AnalyticsContext::HuntNumbering::ZeroBased);
}

int PlayerLevel(const PlayerCastle* castle) {
  // Shifted by one for reporting, so a handler at level 0 and a battle without a castle are both
  // sent as level 1.
  return (castle && castle->experienceHandler ? castle->experienceHandler->Level() : 0) + 1;
}

}  // namespace

SkillsManager* SkillsManager::Instance() { return platform::SceneManager::FindObjectOfType<SkillsManager>(); }

// ---- derived lists ----

std::vector<const TowerSkillCardData*> SkillsManager::CurrentCastleTowers() const {
  // Walking allTowers instead of the map gives a stable order; currentSkills is sorted by pointer,
  // which would shuffle the HUD between runs. Null entries are skipped, so callers may dereference
  // every result.
  std::vector<const TowerSkillCardData*> out;
  for (const TowerSkillCardData* card : allTowers)
    if (card && currentSkills.count(card)) out.push_back(card);
  return out;
}

std::vector<const PassiveSkillCardData*> SkillsManager::CurrentPassives() const {
  std::vector<const PassiveSkillCardData*> out;
  for (const PassiveSkillCardData* card : allPassives)
    if (card && currentSkills.count(card)) out.push_back(card);
  return out;
}

std::vector<const TowerSkillCardData*> SkillsManager::NewTowers() const {
  std::vector<const TowerSkillCardData*> out;
  for (const TowerSkillCardData* card : allTowers)
    if (card && !currentSkills.count(card)) out.push_back(card);
  return out;
}

std::vector<const PassiveSkillCardData*> SkillsManager::NewPassives() const {
  std::vector<const PassiveSkillCardData*> out;
  for (const PassiveSkillCardData* card : allPassives)
    if (card && !currentSkills.count(card)) out.push_back(card);
  return out;
}

int SkillsManager::GetCurrentSkillLevel(const SkillCardData& card) const {
  // Index 0 already means a taken card, so absence needs −1. Adding 1 therefore gives the index a
  // pick would lead to, for new and taken cards alike.
  auto it = currentSkills.find(&card);
  return it == currentSkills.end() ? -1 : it->second;
}

// ---- the queue of choices ----

void SkillsManager::AddSkillSelectionCommand() {
  GameManager* gm = GameManager::Instance();
  // Without a GameManager the choice is still queued; only a decided battle refuses it.
  if (gm && gm->gameTechnicallyOver) return;
  skillSelectionCommands.push_back({});
}

void SkillsManager::ExecuteSkillSelectionCommand() {
  if (skillSelectionCommands.empty()) return;
  SkillSelectionCommand& command = skillSelectionCommands.front();
  GameManager* gm = GameManager::Instance();
  // Once the battle is decided, even a choice that is already executing is dropped, one command
  // per frame. The reference to the front element is dead after the pop, hence the immediate
  // return.
  if ((gm && gm->gameTechnicallyOver) || command.finished) {
    skillSelectionCommands.pop_front();
    return;
  }
  if (command.executing) return;
  CardSelectionUI* screen = gm && gm->uiManager ? gm->uiManager->cardSelectionUI : nullptr;
  if (!screen) {
    // Nothing could ever close the choice: drop it so the battle goes on.
    if (!loggedNoScreen_)
      Debug::LogError(
          "SkillsManager: the battle has no card selection screen (UIManager.cardSelectionUI); "
          "card choices are dropped");
    loggedNoScreen_ = true;
    skillSelectionCommands.pop_front();
    return;
  }
  // Set before the activation, so that whatever the activation triggers already sees the choice as
  // running. The reference is not used afterwards, because the queue may have changed by then.
  command.executing = true;
  screen->gameObject()->SetActive(true);
}

void SkillsManager::RemoveSkillSelectionCommand() {
  // The queue can already be empty here: ExecuteSkillSelectionCommand also drops running commands
  // when the battle is decided.
  if (!skillSelectionCommands.empty()) skillSelectionCommands.pop_front();
}

// ---- candidates and the offer ----

std::vector<const TowerSkillCardData*> SkillsManager::GetPossibleTowers(const Cards* tryToRemove) const {
  const PlayerCastle* castle = Castle();
  const int held = castle ? static_cast<int>(castle->towers.size()) : 0;
  const int slots = castle ? castle->MaxTowers() : 0;
  // Counted from the towers standing in the castle, not from the cards taken. Without a castle
  // this is 0 >= 0, so the castle counts as full and no new tower becomes a candidate.
  const bool full = held >= slots;
  const std::vector<const TowerSkillCardData*> current = CurrentCastleTowers();
  const bool allLevelled = std::none_of(current.begin(), current.end(),
                                        [this](const TowerSkillCardData* c) { return GetCurrentSkillLevel(*c) == 0; });
  // Level 2 while slots are free, level 3 once the castle is full, level 4 once every tower has
  // been levelled at least once.
  const int highestOffered = !full ? 1 : allLevelled ? 3 : 2;

  std::vector<const TowerSkillCardData*> candidates;
  if (!full) candidates = NewTowers();
  for (const TowerSkillCardData* card : current) {
    // The limit applies to the present index, so the card on offer leads one higher. With free
    // slots the limit is 1: a tower at index 1 may still go to index 2, but one at index 2 has to
    // wait until the castle is full.
    const int level = GetCurrentSkillLevel(*card);
    // The card's own last level also bounds it (content guarantees five levels).
    if (level <= highestOffered && level + 1 < card->MaxLevel()) candidates.push_back(card);
  }
  RemovePrevious(candidates, tryToRemove, true);
  return candidates;
}

std::vector<const PassiveSkillCardData*> SkillsManager::GetPossiblePassives(const Cards* tryToRemove) const {
  const PlayerCastle* castle = Castle();
  std::vector<const PassiveSkillCardData*> candidates;
  // The cap is on different passives: with four in the castle only upgrades remain. Without a
  // castle the cap does not apply.
  if (!castle || static_cast<int>(castle->passives.size()) < kMaxDifferentPassives) candidates = NewPassives();
  for (const PassiveSkillCardData* card : CurrentPassives())
    if (GetCurrentSkillLevel(*card) < card->MaxLevel() - 1) candidates.push_back(card);
  RemovePrevious(candidates, tryToRemove, false);
  return candidates;
}

// The fuller the passives are compared with the towers, the likelier a tower becomes, which pulls
// the two sides towards an even fill.
float SkillsManager::TowerShare(float towersFill, float passivesFill, bool onlyTowers, bool bothPools,
                                bool favourTowers) {
  float d;
  if (towersFill == 0 && passivesFill == 0) {
    d = 1;
  } else {
    // Example: towers a quarter full and passives half full give 0.5 / 0.75 = 0.667. With both
    // pools on offer that becomes 0.1 + 0.8 * 0.667 = 0.633, and favouring towers raises it to 1 -
    // 0.367 * 0.367 = 0.865.
    d = passivesFill / (towersFill + passivesFill);
    // Squeezes the share into 0.1 to 0.9, so neither kind is ruled out while both have candidates.
    if (!onlyTowers && bothPools) d = 0.1f + 0.8f * d;
    // Squares the chance of a passive, as if a tower had two tries at each draw.
    if (favourTowers) d = 1 - (1 - d) * (1 - d);
  }
  // Comes last so that it also overrides a NaN share.
  if (onlyTowers) d = 1;
  return d;
}

SkillsManager::Cards SkillsManager::GetSkillOptions(bool onlyTowers, const Cards* tryToRemove) {
  std::vector<const TowerSkillCardData*> towers = GetPossibleTowers(tryToRemove);
  std::vector<const PassiveSkillCardData*> passives;
  if (!onlyTowers) passives = GetPossiblePassives(tryToRemove);
  // Past this point at least one pool holds a card, which the draws below rely on.
  if (towers.empty() && passives.empty()) return {};

  const PlayerCastle* castle = Castle();
  // The room is the number that can really be reached: a castle with more slots than the player
  // owns tower cards counts as full once all those cards are taken.
  const int towerRoom = std::min(castle ? castle->MaxTowers() : 0, static_cast<int>(allTowers.size()));
  const int passiveRoom = std::min(static_cast<int>(allPassives.size()), kMaxDifferentPassives);
  const float b = static_cast<float>(CurrentCastleTowers().size()) / static_cast<float>(towerRoom);
  const float c = static_cast<float>(CurrentPassives().size()) / static_cast<float>(passiveRoom);
  // The counter is read before this offer is dealt, so it speaks of earlier offers only.
  const bool favourTowers = FirstFiveLevels() || nonTowersSelectionsInARow > 1;
  float d = TowerShare(b, c, onlyTowers, !towers.empty() && !passives.empty(), favourTowers);

  bool mixed = false;
  // Example: one tower of four and no passive yet gives a share of 0, squeezed to 0.1 and favoured
  // to 0.19, so it is lifted to 0.33. The flag sends the offer to the mixed branch.
  if (!towers.empty() && d < kTowerShareFloor && favourTowers) {
    d = kTowerShareFloor;
    mixed = true;
  }

  Cards offer;
  // Captures the offer by reference, so it must be called only after the offer has been filled.
  auto countTowerless = [&] { nonTowersSelectionsInARow = HoldsTower(offer) ? 0 : nonTowersSelectionsInARow + 1; };

  // While both pools have candidates the squeeze keeps the share below 1, so this branch is
  // reached when nothing has been taken yet, when only towers were asked for, or when one pool is
  // empty and the share comes out as 1.
  if (!mixed && d >= 1) {
    // Towers only.
    offer.assign(towers.begin(), towers.end());
    if (static_cast<int>(towers.size()) > kOfferSize) {
      // A card the player has never been offered (and did not start with) is always dealt once.
      const TowerSkillCardData* fresh = nullptr;
      // Only the first such card is picked and marked. Others keep their unmarked state and get
      // their turn in later offers.
      for (const TowerSkillCardData* card : towers) {
        if (!card->UnlockedFromStart() && !card->HasEverBeenOffered()) {
          fresh = card;
          card->SetHasEverBeenOffered(true);
          break;
        }
      }
      // Thins the offer at random. A draw that hits the fresh card is simply repeated; the loop
      // still ends, because at most one card is protected while more than three are present.
      while (static_cast<int>(offer.size()) > kOfferSize) {
        const int i = Random::Range(0, static_cast<int>(offer.size()));
        if (offer[static_cast<size_t>(i)] != fresh) offer.erase(offer.begin() + i);
      }
    } else if (!onlyTowers) {
      while (static_cast<int>(offer.size()) < kOfferSize && !passives.empty()) offer.push_back(TakeRandom(passives));
    }
    nonTowersSelectionsInARow = 0;
    com::Velmo::Tools::VelmoExtensions::Shuffle(offer);
    return offer;
  }

  if (mixed || d > 0) {
    // Mixed: each draw is a tower with chance d; the draws stay in the order made.
    if (static_cast<int>(towers.size() + passives.size()) > kOfferSize) {
      // More than three cards in total means the pools cannot both run dry within three draws. An
      // empty tower pool falls through to passives even when the roll favoured a tower.
      for (int pick = 0; pick < kOfferSize; ++pick) {
        const float v = Random::value();
        if (passives.empty() || (v < d && !towers.empty()))
          offer.push_back(TakeRandom(towers));
        else
          offer.push_back(TakeRandom(passives));
      }
    } else {
      // Three candidates or fewer are all dealt, so chance decides nothing but their order.
      offer.assign(passives.begin(), passives.end());
      offer.insert(offer.end(), towers.begin(), towers.end());
      com::Velmo::Tools::VelmoExtensions::Shuffle(offer);
    }
    countTowerless();
    return offer;
  }

  // Passives only (d is 0, or NaN from an empty ratio: no comparison accepted it above).
  offer.assign(passives.begin(), passives.end());
  // Too few passives are topped up from the towers, so this offer can hold a tower and the counter
  // has to look at its content. With more than three passives no tower is added, and the counter
  // simply rises.
  if (static_cast<int>(passives.size()) <= kOfferSize) {
    while (static_cast<int>(offer.size()) < kOfferSize && !towers.empty()) offer.push_back(TakeRandom(towers));
    countTowerless();
  } else {
    while (static_cast<int>(offer.size()) > kOfferSize)
      offer.erase(offer.begin() + Random::Range(0, static_cast<int>(offer.size())));
    ++nonTowersSelectionsInARow;
  }
  com::Velmo::Tools::VelmoExtensions::Shuffle(offer);
  return offer;
}

// ---- picks ----

void SkillsManager::SelectSkill(const SkillCardData& skillData, const OfferOptions& options, int rerolls) {
  PlayerCastle* castle = Castle();
  FeatureBattleLevelUpEvent ev;
  ev.SetGameContext(BattleContext());
  ev.SetItemName(skillData.skillName);
  ev.SetItemType(std::string(skillData.isTower ? "tower" : "passive"));
  // Built before LevelUpSkill changes the map, so the + 1 yields the index the card is about to
  // reach: 0 for a new card, 2 for one now at index 1.
  ev.SetItemLevel(GetCurrentSkillLevel(skillData) + 1);
  ev.SetPlayerLevel(PlayerLevel(castle));
  // Cards carry no asset name of their own apart from their name, which is unique in the content.
  Analytics::Map items;
  Analytics::Map types;
  for (const auto& [card, value] : options) {
    if (!card) continue;
    items.Add(card->skillName, value);
    types.Add(card->skillName, 1);
  }
  ev.SetOfferItems(items);
  ev.SetOfferTypes(types);
  ev.SetRerolls(rerolls);
  Analytics::LogEvent(ev);

  // Counts picks made by the player; direct calls to LevelUpSkill are not included.
  ++selectionsSoFar;
  LevelUpSkill(skillData);
}

void SkillsManager::LevelUpSkill(const SkillCardData& skillData) {
  PlayerCastle* castle = Castle();
  // The flag is confirmed by the cast, and at most one of the two pointers is set. A card that is
  // neither is still recorded in currentSkills but changes nothing on the castle.
  const auto* tower = skillData.isTower ? dynamic_cast<const TowerSkillCardData*>(&skillData) : nullptr;
  const auto* passive = tower ? nullptr : dynamic_cast<const PassiveSkillCardData*>(&skillData);
  if (!castle) Debug::LogError("SkillsManager: no castle to apply the card '" + skillData.skillName + "' to");

  auto it = currentSkills.find(&skillData);
  if (it != currentSkills.end()) {
    // No upper bound is checked here. The candidate filters keep maxed cards out of offers, so any
    // other caller must check MaxLevel itself.
    const int value = ++it->second;
    if (tower) {
      if (castle) castle->LevelUpTower(*tower);
      // The value is the index after the increase, so the first upgrade, to index 1, does not
      // trigger an offer.
      if (!FirstFiveLevels() && (value == 2 || value == 3) && Random::value() < kTowerOfferChance) {
        // The lambda holds only the card pointer and looks the offer up when the delay ends, so
        // the card has to outlive the delay.
        DelayedAction(towerOfferDelay, [tower] {
          if (OpportunityRV* offer = OpportunityRV::Instance()) offer->Show(*tower);
        });
      }
    } else if (passive && castle) {
      castle->AddOrUpdatePassive(*passive);
    }
  } else {
    currentSkills[&skillData] = 0;
    if (tower && castle) {
      // AddTower's success is read from the castle's tower count, so the count must be taken
      // before the call.
      const size_t before = castle->towers.size();
      castle->AddTower(*tower);  // logs why when it builds nothing
      // Keep the draft in step with the castle: a tower that was not built is not taken.
      if (castle->towers.size() == before) currentSkills.erase(&skillData);
    } else if (passive && castle) {
      castle->AddOrUpdatePassive(*passive);
    }
  }
  UpdateHUDSkills();
}

void SkillsManager::UpdateHUDSkills() {
  const std::vector<const TowerSkillCardData*> towers = CurrentCastleTowers();
  const std::vector<const PassiveSkillCardData*> passives = CurrentPassives();
  const size_t taken = towers.size() + passives.size();
  // Towers fill the first slots and passives follow without a gap. With two towers and one
  // passive, slot 2 shows passives[0] and later slots are hidden; cards beyond the last slot are
  // not shown.
  for (size_t i = 0; i < hudSkillIcons.size(); ++i) {
    const SkillIcon& icon = hudSkillIcons[i];
    if (!icon.iconObject) continue;
    const bool shown = i < taken;
    icon.iconObject->SetActive(shown);
    if (!shown) continue;
    const bool isTower = i < towers.size();
    if (icon.iconImage) {
      if (isTower) {
        icon.iconImage->sprite = towers[i]->towerIcon.LoadForDrawing();
      } else {
        const PassiveSkillCardData* p = passives[i - towers.size()];
        // A passive shows its first level's picture whatever its present level.
        icon.iconImage->sprite = p->levels.empty() ? nullptr : p->levels[0].towerLevelImage.LoadForDrawing();
      }
    }
    if (auto* badge = icon.iconObject->GetComponent<platform::Image>())
      badge->sprite = isTower ? towerBadge : passiveBadge;
  }
}

void SkillsManager::SendRerollEvent(const std::string& rerollType, const Cards& options) {
  FeatureBattleRerollEvent ev;
  ev.SetGameContext(BattleContext());
  ev.SetRerollType(rerollType);
  ev.SetPlayerLevel(PlayerLevel(Castle()));
  Analytics::Map items;
  Analytics::Map types;
  for (const SkillCardData* card : options) {
    if (!card) continue;
    // Same scale as OfferOptions: −1 + 2 = 1 for a card not taken yet, 2 for one at index 0.
    items.Add(card->skillName, GetCurrentSkillLevel(*card) + 2);
    types.Add(card->skillName, 1);
  }
  ev.SetOfferItems(items);
  ev.SetOfferTypes(types);
  Analytics::LogEvent(ev);
}

void SkillsManager::ForceLevel(const SkillCardData& card, int level) {
  // The first round on an absent card only adds it, so a level of 3 ends at index 2. On a card
  // already at index 1 the same call ends at 4.
  for (int i = 0; i < level; ++i) {
    auto it = currentSkills.find(&card);
    if (it == currentSkills.end())
      currentSkills[&card] = 0;
    else
      ++it->second;
  }
  UpdateHUDSkills();
}

PlayerCastle* SkillsManager::Castle() const { return PlayerCastle::Instance(); }

// ---- lifecycle ----

platform::Routine SkillsManager::_FirstCards() {
  co_await platform::Seconds{1};
  TalentsManager* talents = TalentsManager::Instance();
  // The talent value is cut to a whole number before the 1 is added: 2.0 gives three choices, and
  // no TalentsManager gives one.
  const int count = static_cast<int>(talents ? talents->GetTalentValue(TalentEffect::StartCard) : 0.0f) + 1;
  for (int i = 0; i < count; ++i) AddSkillSelectionCommand();
}

void SkillsManager::Awake() {
  // One filled list is enough to keep both as they are, so a scene that presets only towers gets
  // no passives from TowersManager.
  if (!allTowers.empty() || !allPassives.empty()) return;
  if (TowersManager* towers = TowersManager::Instance()) {
    allTowers = towers->GetUnlockedTowers();
    allPassives = towers->GetUnlockedPassives();
  }
}

void SkillsManager::Start() {
  for (const SkillIcon& icon : hudSkillIcons)
    if (icon.iconObject) icon.iconObject->SetActive(false);
  TalentsManager* talents = TalentsManager::Instance();
  // Read once at the start of the battle; the talent is not consulted here again.
  rerollsLeft = static_cast<int>(talents ? talents->GetTalentValue(TalentEffect::CardReroll) : 0.0f);
  StartRoutine(_FirstCards());
}

void SkillsManager::Update() { ExecuteSkillSelectionCommand(); }

void SkillsManager::DescribeDebugMembers(::Velmo::DebugMembers& m) {
  m.DebugField("rerolls left", &rerollsLeft);
  m.ConsoleField("rerolls left", &rerollsLeft);
  // The callback captures this, so it must not be called after the manager is destroyed.
  m.ConsoleFunction("ForceLevel", [this] {
    if (allTowers.empty() || !allTowers.front()) {
      Debug::LogWarning("ForceLevel: the draft owns no tower card");
      return;
    }
    ForceLevel(*allTowers.front(), 1);
  });
}
