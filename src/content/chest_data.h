#pragma once
// ChestData: a chest template (content/chests.json): what a chest pays the moment it is created.
#include <string>
#include <vector>

#include "content/asset_ref.h"
#include "toolkit/unique_id.h"

struct Item;

struct ChestData {
  com::Velmo::Tools::UniqueID chestID;
  std::string chestName;
  SpriteRef chestSprite;
  bool towersExp = false;  // tower experience, else gear
  int rewardAmount = 0;    // points of tower experience, or number of items
  int maxDifferentTowers = 1;
  std::vector<const Item*> possibleRewards;  // gear chests draw from these, repeats allowed
};
