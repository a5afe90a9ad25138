#include "content/tower_data.h"

std::optional<float> TowerLevelData::GetValue(std::string_view address) const {
  auto it = values.find(address);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

float TowerLevelData::GetValue(std::string_view address, float fallback) const {
  return GetValue(address).value_or(fallback);
}

const std::string* TowerLevelData::GetText(std::string_view address) const {
  auto it = texts.find(address);
  return it == texts.end() ? nullptr : &it->second;
}
