#pragma once
// GrantFreeChest: gives a chest for nothing (a button's action): the chest pays as it is created and
// the store is saved before it shows.
#include "toolkit/cached_references.h"

struct ChestData;

class GrantFreeChest : public com::Velmo::Tools::CachedReferences {
 public:
  const ChestData* chest = nullptr;

  void GrantChest();
};
