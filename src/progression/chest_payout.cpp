/*
 * Draws a chest's reward at random, credits it to the player at once and returns a record of what
 * was given. Pay() chooses tower experience or items by towersExp; either helper gathers the
 * usable candidates, logs an error and pays nothing when there are none, and draws rewardAmount
 * times. CanPay() tests the same conditions without drawing or paying, so a new reason to pay
 * nothing belongs in both.
 */
#include "progression/chest_payout.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/chest_data.h"
#include "content/item_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "progression/player_data.h"
#include "progression/towers_manager.h"

using platform::Debug;
using platform::Random;

namespace {

void PayTowers(const ChestData& chest, ChestPayout& out) {
  TowersManager* towers = TowersManager::Instance();
  if (!towers) {
    Debug::LogError("Chest \"" + chest.chestName + "\": no tower collection to pay tower experience to");
    return;
  }
  std::vector<const TowerSkillCardData*> unlocked;
  for (const TowerSkillCardData* t : towers->UnlockedTowers())
    if (t) unlocked.push_back(t);
  if (unlocked.empty()) {
    Debug::LogError("Chest \"" + chest.chestName + "\": no unlocked tower to pay tower experience to");
    return;
  }
  // At least 1, so the first point is drawn from the unlocked towers and never from the still
  // empty out.towers.
  const size_t maxDifferent = static_cast<size_t>(std::max(1, chest.maxDifferentTowers));
  // Each point is drawn on its own. Once maxDifferent towers hold points, the rest go to those:
  // with 5 points and a limit of 2, draws of A, A, B leave the last two to A or B.
  for (int point = 0; point < chest.rewardAmount; ++point) {
    const TowerSkillCardData* picked = nullptr;
    if (out.towers.size() < maxDifferent)
      picked = unlocked[static_cast<size_t>(Random::Range(0, static_cast<int>(unlocked.size())))];
    else
      picked = out.towers[static_cast<size_t>(Random::Range(0, static_cast<int>(out.towers.size())))].tower;
    auto held =
        std::find_if(out.towers.begin(), out.towers.end(), [picked](const auto& e) { return e.tower == picked; });
    if (held == out.towers.end())
      out.towers.push_back({picked, 1});
    else
      ++held->points;
  }
  // Credited after all draws, so each tower gets a single call with its total.
  for (const ChestPayout::TowerPoints& e : out.towers) towers->AddExp(e.tower->skillID, e.points);
}

void PayItems(const ChestData& chest, ChestPayout& out) {
  PlayerData* player = PlayerData::Instance();
  if (!player) {
    Debug::LogError("Chest \"" + chest.chestName + "\": no inventory to add items to");
    return;
  }
  std::vector<const Item*> possible;
  for (const Item* item : chest.possibleRewards)
    if (item) possible.push_back(item);
  if (possible.empty()) {
    Debug::LogError("Chest \"" + chest.chestName + "\": a gear chest without possible rewards pays nothing");
    return;
  }
  // Drawn with repeats: three rewards from two possible items always contain a duplicate.
  for (int i = 0; i < chest.rewardAmount; ++i)
    out.items.push_back(possible[static_cast<size_t>(Random::Range(0, static_cast<int>(possible.size())))]);
  // Saved once, with the last item.
  for (size_t i = 0; i < out.items.size(); ++i) {
    auto item = std::make_unique<Item>();
    // The player owns a new item with cloned data, while out.items keeps pointing at the chest's
    // own entries and is valid only as long as they are.
    item->data = out.items[i]->data.Clone();
    player->AddItem(std::move(item), i + 1 == out.items.size());
  }
}

}  // namespace

ChestPayout ChestPayout::Pay(const ChestData& chest) {
  ChestPayout out;
  // An amount of zero or less gives an empty payout without an error.
  if (chest.rewardAmount <= 0) return out;
  if (chest.towersExp)
    PayTowers(chest, out);
  else
    PayItems(chest, out);
  return out;
}

bool ChestPayout::CanPay(const ChestData& chest, std::string* why) {
  // Writes the reason only when the caller passed a string; on success that string is left
  // untouched.
  const auto fail = [&](const std::string& reason) {
    if (why) *why = "chest \"" + chest.chestName + "\" " + reason;
    return false;
  };
  if (chest.rewardAmount <= 0) return fail("has no reward amount");
  if (chest.towersExp) {
    const TowersManager* towers = TowersManager::Instance();
    if (!towers) return fail("has no tower collection to pay");
    const auto& unlocked = towers->GetUnlockedTowers();
    if (std::none_of(unlocked.begin(), unlocked.end(), [](const auto* t) { return t != nullptr; }))
      return fail("has no unlocked tower to pay");
    return true;
  }
  if (!PlayerData::Instance()) return fail("has no inventory to add items to");
  if (std::none_of(chest.possibleRewards.begin(), chest.possibleRewards.end(),
                   [](const Item* i) { return i != nullptr; }))
    return fail("has no possible rewards");
  return true;
}
