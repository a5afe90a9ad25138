#pragma once
// Gear: ItemData is the value record of one item (copied by value); Item is a template
// (content/items.json, found by "Items/" + resourcesName) or an owned item holding its own copy.
#include <string>

#include "content/asset_ref.h"

enum class ItemType : int { Weapon = 0, Amulet = 1, Gloves = 2, Helmet = 3, Chest = 4, Boots = 5 };

struct ItemData {
  std::string resourcesName;  // template name; the key stored in the inventory file
  std::string itemName;
  std::string resourceUpgradeName;
  ItemType itemType = ItemType::Weapon;
  SpriteRef icon;
  int rarity = 0;
  int damage = 0;
  int health = 0;
  std::string description;
  bool equipped = false;  // the only value that differs between owned copies

  // A field-by-field copy that shares nothing with this record.
  ItemData Clone() const { return *this; }
};

struct Item {
  ItemData data;
};
