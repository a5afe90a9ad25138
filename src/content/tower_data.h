#pragma once
// TowerData: the authored values of one tower (content/towers.json), one entry per tower level.
// A tower card points to it as its template. The battle work gives towers their typed fields; until
// then a level's values are a table of numbers and texts keyed by their field path
// ("attackCooldown", "projectileData/damage"), which is also how the upgrade window's display stats
// address them.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/asset_ref.h"
#include "toolkit/unique_id.h"

struct TowerLevelData {
  // Nested JSON objects are flattened with "/" between the field names.
  std::map<std::string, float, std::less<>> values;
  std::map<std::string, std::string, std::less<>> texts;
  SpriteRef sprite;  // the tower's picture at this level

  // The number at `address`, or nullopt when the level has none there.
  std::optional<float> GetValue(std::string_view address) const;
  // The number at `address`, or `fallback`.
  float GetValue(std::string_view address, float fallback) const;
  const std::string* GetText(std::string_view address) const;
};

struct TowerData {
  com::Velmo::Tools::UniqueID towerID;
  std::string towerName;
  std::string towerType;  // the weapon kind: "shooting", "flame", "ray", …
  std::vector<TowerLevelData> levels;
};
