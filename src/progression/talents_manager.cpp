/*
 * Keeps how many talents of a small and a big line are owned, and sells the next one of either
 * line for gold. Ownership is a single count per line, so talents are bought strictly in order and
 * the count is also the index of the next one. Awake loads both counts from the preferences, the
 * setters update memory and store together, and progress in each line gates the other through the
 * Hidden rules.
 */
#include "progression/talents_manager.h"

#include <string>

#include "content/content_database.h"
#include "content/talent_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "services/analytics.h"
#include "services/analytics_events.h"
#include "toolkit/single_instance.h"

using com::Velmo::Tools::SingleInstance;
using platform::Debug;
using platform::Prefs;

namespace {
constexpr const char* kSmallKey = "SmallTalentsUnlocked";
constexpr const char* kBigKey = "BigTalentsUnlocked";

// Sums the first `bought` entries that have this effect. The size check covers a stored count
// larger than the line, and null entries add nothing.
float LineValue(const std::vector<const TalentData*>& line, int bought, TalentEffect type) {
  float total = 0;
  for (int i = 0; i < bought && i < static_cast<int>(line.size()); ++i)
    if (line[i] && line[i]->talentEffect == type) total += line[i]->valuePerLevel;
  return total;
}
}  // namespace

TalentsManager* TalentsManager::Instance() { return SingleInstance<TalentsManager>::Find(); }

void TalentsManager::Awake() {
  // A duplicate that fails the claim stops here, with its lists and counts not loaded.
  if (!SingleInstance<TalentsManager>::Claim(*this)) return;
  // Content fills the lists only when both are empty; if either was already set, both stay as they
  // are.
  if (smallTalents.empty() && bigTalents.empty()) {
    const ContentDatabase& content = Content();
    smallTalents = content.smallTalents;
    bigTalents = content.bigTalents;
  }
  bigTalentsUnlocked = Prefs::GetInt(kBigKey, 0);
  smallTalentsUnlocked = Prefs::GetInt(kSmallKey, 0);
}

void TalentsManager::OnDestroy() { SingleInstance<TalentsManager>::Release(*this); }

float TalentsManager::GetTalentValue(TalentEffect type) const {
  return LineValue(smallTalents, smallTalentsUnlocked, type) + LineValue(bigTalents, bigTalentsUnlocked, type);
}

void TalentsManager::SetSmallTalentsUnlocked(int value) {
  smallTalentsUnlocked = value;
  Prefs::SetInt(kSmallKey, value);
}

void TalentsManager::SetBigTalentsUnlocked(int value) {
  bigTalentsUnlocked = value;
  Prefs::SetInt(kBigKey, value);
}

// The first small talent is free; positions 1 and 2 cost 50 and 80.
int TalentsManager::SmallTalentPrice(int position) { return position <= 0 ? 0 : 20 + 30 * position; }

// Position 0 costs 50, then 230 and 360 for positions 1 and 2.
int TalentsManager::BigTalentPrice(int position) { return position <= 0 ? 50 : 100 + 130 * position; }

bool TalentsManager::SmallTalentHidden(int position, int smallUnlocked, int bigUnlocked) {
  // The division rounds up: position 0 needs no big talent, positions 1 to 4 need one, and
  // position 5 needs two.
  return position > smallUnlocked || bigUnlocked < (position + 3) / 4;
}

bool TalentsManager::BigTalentHidden(int position, int smallUnlocked, int bigUnlocked) {
  // Big position 1 needs four small talents and position 2 needs eight, so the two lines advance
  // in turn.
  return position > bigUnlocked || smallUnlocked < 4 * position;
}

bool TalentsManager::SmallTalentHidden(int position) const {
  return SmallTalentHidden(position, smallTalentsUnlocked, bigTalentsUnlocked);
}

bool TalentsManager::BigTalentHidden(int position) const {
  return BigTalentHidden(position, smallTalentsUnlocked, bigTalentsUnlocked);
}

bool TalentsManager::CanBuySmallTalent() const {
  // The range check comes first because the stored count may lie outside the list, and
  // BuyNextTalent indexes with it.
  return smallTalentsUnlocked >= 0 && smallTalentsUnlocked < static_cast<int>(smallTalents.size()) &&
         !SmallTalentHidden(smallTalentsUnlocked);
}

bool TalentsManager::CanBuyBigTalent() const {
  return bigTalentsUnlocked >= 0 && bigTalentsUnlocked < static_cast<int>(bigTalents.size()) &&
         !BigTalentHidden(bigTalentsUnlocked);
}

bool TalentsManager::BuyNextTalent(bool bigLine, std::function<void()> onBought) {
  if (!(bigLine ? CanBuyBigTalent() : CanBuySmallTalent())) {
    Debug::LogError(std::string("The next ") + (bigLine ? "big" : "small") + " talent cannot be bought yet");
    return false;
  }
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet) {
    Debug::LogError("No PlayerData: talent not bought");
    return false;
  }
  // Read before paying, so the price, the event and the new count all refer to the same talent.
  const int position = bigLine ? bigTalentsUnlocked : smallTalentsUnlocked;
  const int price = bigLine ? BigTalentPrice(position) : SmallTalentPrice(position);
  const TalentData* talent = bigLine ? bigTalents[position] : smallTalents[position];
  bool bought = false;
  // The lambda captures locals by reference, so it must run before SpendGold returns. When gold is
  // short it does not run, and `bought` stays false.
  wallet->SpendGold(price, [&] {
    bought = true;
    UpgradesTalentProgressionEvent event;
    event.SetItemName(talent ? talent->talentName : std::string());
    LevelManager* levels = LevelManager::Instance();
    const WorldDataScriptable* world = levels ? levels->GetLastUnlockedWorld() : nullptr;
    // Battle and world are reported counting from 1, leaving 0 to mean that no world was found.
    event.SetMainBattle(world ? world->GetActualLevelIndex() + 1 : 0);
    event.SetMainWorld(world ? levels->GetWorldIndex(world->worldID) + 1 : 0);
    event.SetTalentType(bigLine ? "big" : "small");
    event.SetCurrencyType("gold");
    event.SetItemLevel(position + 1);
    event.SetItemPrice(price);
    Analytics::LogEvent(event);
    if (bigLine)
      SetBigTalentsUnlocked(position + 1);
    else
      SetSmallTalentsUnlocked(position + 1);
  });
  // Runs after the new count is stored, so the callback already sees the talent as owned.
  if (bought && onBought) onBought();
  return bought;
}
