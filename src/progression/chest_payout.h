#pragma once
// ChestPayout: what a chest pays the moment it is created, paid at once. A tower-experience chest
// hands its points out one at a time over at most `maxDifferentTowers` unlocked towers (each
// point to a uniformly drawn unlocked tower until that many towers hold points, then to one of
// those) and pays each tower with AddExp, in the order the towers were first drawn. A gear chest
// draws `rewardAmount` templates from `possibleRewards` (repeats allowed) and adds a new item
// holding a copy of each to the inventory, which is saved. Draws use the shared generator.
// Nothing to draw from (no unlocked tower, no possible reward, no manager) is logged as an error
// and pays nothing.
#include <string>
#include <vector>

struct ChestData;
struct Item;
class TowerSkillCardData;

struct ChestPayout {
  struct TowerPoints {
    const TowerSkillCardData* tower = nullptr;
    int points = 0;
  };
  std::vector<TowerPoints> towers;  // in the order first drawn
  std::vector<const Item*> items;   // the templates drawn, in draw order

  bool empty() const { return towers.empty() && items.empty(); }

  static ChestPayout Pay(const ChestData& chest);
  // Whether Pay would pay anything now (a reward amount, a tower to pay or an item to draw, the
  // manager that keeps it); when not, `why` says what is missing. Sellers check it before they
  // take a price, so a chest that cannot pay is never paid for.
  static bool CanPay(const ChestData& chest, std::string* why = nullptr);
};
