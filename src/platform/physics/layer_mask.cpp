/*
 * Keeps one table of 32 layer names and turns names into indices and bit masks. SetLayerName uses
 * the same lookup as the mask builders to keep names unique. The table is shared mutable state, so
 * a rename affects later lookups but not masks already built.
 */
#include "platform/physics/layer_mask.h"

#include <array>

#include "platform/core/debug.h"

namespace platform {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
  // Allocated on first use and never freed, so names stay readable during static destruction;
  // entries past 13 start empty.
  static auto* names = new std::array<std::string, LayerMask::kLayerCount>{
      "Default", "TransparentFX", "Ignore Raycast", "",           "Water",  "UI",     "",
      "",        "Enemy",         "Tower",          "Projectile", "Pickup", "Castle", "Soldier"};
  return *names;
}

template <typename Range>
int MaskOf(const Range& names) {
  int mask = 0;
  for (const auto& name : names) {
    const int layer = LayerMask::NameToLayer(name);
    if (layer < 0) {
      Debug::LogError("LayerMask::GetMask: no layer is named '" + std::string(name) + "'");
      continue;
    }
    // "Enemy" and "Tower" give 256 | 512 = 768.
    mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this check an empty name would match layer 3.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) { return MaskOf(names); }
int LayerMask::GetMask(const std::vector<std::string>& names) { return MaskOf(names); }

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < kFirstUserLayer || layer >= kLayerCount) {
    Debug::LogError("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is not a user layer (" +
                    std::to_string(kFirstUserLayer) + ".." + std::to_string(kLayerCount - 1) + ")");
    return false;
  }
  const int existing = NameToLayer(name);
  // Giving a layer its current name passes, and an empty name yields -1 here, so several layers
  // can be cleared.
  if (existing >= 0 && existing != layer) {
    Debug::LogError("LayerMask::SetLayerName: '" + name + "' already names layer " + std::to_string(existing));
    return false;
  }
  Names()[layer] = std::move(name);
  return true;
}

}  // namespace platform
