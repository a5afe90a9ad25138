#pragma once
// Chest: the full-screen chest that pays its contents the moment it is created (tower experience
// over unlocked towers, or gear items saved to the inventory), then opens after five taps and
// reveals the paid tiles one at a time. The tap after the reveal closes it.
//
// The chest never pays by itself: wardkeep::CreateChest pays once through ChestPayout and builds
// one hidden tile (scale 2) per paid tower or item. The taps follow TapToOpenPresentation, the
// music lowered meanwhile; the reveal (LoadItems) starts when the open effect has played. A tap
// during the reveal shortens the wait between tiles to 0.25 s; the tap after it closes the chest.
#include <vector>

#include "progression/chest_payout.h"
#include "screens/chest/tap_to_open_presentation.h"

class GearItemElement;
struct ChestData;
struct Item;

class Chest : public TapToOpenPresentation {
 public:
  static constexpr float kInitialItemDelay = 0.7f;
  static constexpr float kFastItemDelay = 0.25f;

  const ChestData* chestData = nullptr;
  ChestPayout payout;  // what the chest paid when it was created
  bool towersExp = false;
  int rewardAmount = 0;
  int maxDifferentTowers = 1;
  std::vector<const Item*> possibleRewards;

  platform::RectTransform* itemsPivot = nullptr;
  std::vector<GearItemElement*> itemsSpawned;  // in reveal order
  platform::RectTransform* chestObj = nullptr;
  float itemDelay = kInitialItemDelay;
  const platform::AudioClip* onTapSFX = nullptr;
  const platform::AudioClip* itemSFX = nullptr;

  void LoadItems();

 protected:
  platform::RectTransform* Model() const override { return chestObj; }
  const platform::AudioClip* TapSound() const override { return onTapSFX; }
  void Reveal() override { LoadItems(); }
  void OnTapDuringReveal() override { itemDelay = kFastItemDelay; }

 private:
  platform::Routine _LoadItems();
};

namespace wardkeep {

// Creates the chest of template `data` on its own canvas above the menu and pays it at once.
// Returns the chest (null when it paid nothing, e.g. no unlocked tower or no possible reward: the
// error is logged and no chest is shown).
Chest* CreateChest(const ChestData& data);

}  // namespace wardkeep
