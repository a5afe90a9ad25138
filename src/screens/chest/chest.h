#pragma once
// Chest: the full-screen chest that pays its contents the moment it is created (tower experience
// over unlocked towers, or gear items saved to the inventory), then opens after five taps and
// reveals the paid tiles one at a time. The tap after the reveal closes it.
#include "progression/chest_payout.h"
#include "toolkit/cached_references.h"

struct ChestData;

class Chest : public com::Velmo::Tools::CachedReferences {
 public:
  const ChestData* chestData = nullptr;
  ChestPayout payout;  // what the chest paid when it was created
  int clickCount = 0;
  bool showingItems = false;
  bool completedAnimation = false;

  void Clicked();
  void LoadItems();
};

namespace wardkeep {

// Creates the chest of template `data` on its own canvas above the menu and pays it at once.
// Returns the chest (null when it could not be made; the error is logged and nothing is paid).
Chest* CreateChest(const ChestData& data);

}  // namespace wardkeep
