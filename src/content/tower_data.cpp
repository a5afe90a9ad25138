/*
 * Resolves a text path such as "attackData/areaRadius" to a number of a tower level, through one
 * constant table that pairs each path with a function reading that field. Both lookups and the
 * address list walk this table, so a field without a row here is neither found nor listed.
 */
#include "content/tower_data.h"

#include <array>

namespace {

// One named number of a level: its path and how to read it.
struct NamedField {
  std::string_view address;
  float (*read)(const TowerLevelData&);
};

// Makes path and reader from the same two tokens, so they cannot disagree; the cast turns an int
// such as amountOfShots 3 into 3.0f.
#define WK_FIELD(group, name)                                                                  \
  NamedField {                                                                                 \
#group "/" #name, [](const TowerLevelData& l) { return static_cast<float>(l.group.name); } \
  }

// The display stats' lookup table, in record order.
const std::array kFields = {
    WK_FIELD(projectileData, speed),
    WK_FIELD(projectileData, damage),
    WK_FIELD(projectileData, timeToLive),
    WK_FIELD(projectileData, bulletHealth),
    WK_FIELD(projectileData, knockbackForce),
    WK_FIELD(projectileData, statusTime),
    WK_FIELD(attackData, attackCooldown),
    WK_FIELD(attackData, amountOfParallelProjectiles),
    WK_FIELD(attackData, amountOfRandomProjectiles),
    WK_FIELD(attackData, amountOfConeProjectiles),
    WK_FIELD(attackData, amountOfReverseProjectiles),
    WK_FIELD(attackData, amountOfShots),
    WK_FIELD(attackData, angleBetweenProjectiles),
    WK_FIELD(attackData, areaRadius),
};

#undef WK_FIELD

}  // namespace

// The whole path must match exactly, including case.
std::optional<float> TowerLevelData::GetValue(std::string_view address) const {
  for (const NamedField& f : kFields)
    if (f.address == address) return f.read(*this);
  return std::nullopt;
}

float TowerLevelData::GetValue(std::string_view address, float fallback) const {
  return GetValue(address).value_or(fallback);
}

// Built on the first call, then shared; the views point at string literals, so they never dangle.
const std::vector<std::string_view>& TowerLevelData::ValueAddresses() {
  static const std::vector<std::string_view> addresses = [] {
    std::vector<std::string_view> out;
    for (const NamedField& f : kFields) out.push_back(f.address);
    return out;
  }();
  return addresses;
}
