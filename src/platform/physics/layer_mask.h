#pragma once
// Layers (0..31) name the GameObject::layer values; a layer mask has bit N set for layer N.
// The table starts with the engine's built-in layers (0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI") and the game's layers (8 "Enemy", 9 "Tower",
// 10 "Projectile", 11 "Pickup", 12 "Castle", 13 "Soldier"); content may name layers 8..31.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int kFirstUserLayer = 8;

  int value = 0;
  constexpr bool Includes(int layer) const {
    return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(value) >> layer & 1u) != 0;
  }

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Unknown names are logged as errors and contribute nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  // Names a user layer (8..31); an empty name clears it. Built-in layers, out-of-range indices and
  // a name already used by another layer are refused with an error; returns whether it was applied.
  static bool SetLayerName(int layer, std::string name);
};

}  // namespace platform
