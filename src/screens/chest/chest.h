#pragma once
// Chest: the full-screen chest that pays its contents the moment it is created (tower experience
// over unlocked towers, or gear items saved to the inventory), then opens after five taps and
// reveals the paid tiles one at a time. The tap after the reveal closes it.
//
// The chest never pays by itself: wardkeep::CreateChest pays once through ChestPayout and builds
// one hidden tile (scale 2) per paid tower or item. On Start the chest lowers the music under its
// own id and plays its appear effect. Taps 1-4 play the click effect; the fifth plays the open
// effect, and the reveal (LoadItems) starts when that has played. A tap during the reveal shortens
// the wait between tiles to 0.25 s; the tap after it restores the music and destroys the chest.
// A chest destroyed early (a scene load) restores the music too.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "progression/chest_payout.h"
#include "toolkit/cached_references.h"
#include "toolkit/unique_id.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform
class ChestClickTrigger;
class ChestFeedback;
class GearItemElement;
struct ChestData;
struct Item;

class Chest : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kInitialItemDelay = 0.7f;
  static constexpr float kFastItemDelay = 0.25f;
  static constexpr float kCreakDelay = 3.3f;

  const ChestData* chestData = nullptr;
  ChestPayout payout;  // what the chest paid when it was created
  bool towersExp = false;
  int rewardAmount = 0;
  int maxDifferentTowers = 1;
  std::vector<const Item*> possibleRewards;

  platform::RectTransform* itemsPivot = nullptr;
  std::vector<GearItemElement*> itemsSpawned;  // in reveal order
  platform::RectTransform* chestObj = nullptr;
  ChestClickTrigger* clickTrigger = nullptr;
  ChestFeedback* appearFeedback = nullptr;
  ChestFeedback* clickFeedback = nullptr;
  ChestFeedback* openFeedback = nullptr;
  int clickCount = 0;
  platform::GameObject* tapToContinue = nullptr;
  platform::Text* tapToContinueTxt = nullptr;
  platform::GameObject* tapHint = nullptr;
  std::vector<platform::Image*> tapPips;
  float itemDelay = kInitialItemDelay;
  bool showingItems = false;
  bool completedAnimation = false;
  const platform::AudioClip* onAppearSFX = nullptr;
  const platform::AudioClip* onOpenSFX = nullptr;
  const platform::AudioClip* onTapSFX = nullptr;
  const platform::AudioClip* creakSFX = nullptr;
  const platform::AudioClip* itemSFX = nullptr;
  const platform::AudioClip* closeSFX = nullptr;  // the button sound of the closing tap
  com::Velmo::Tools::UniqueID uniqueID;           // new per chest: the music-lowering reason

  void Clicked();
  void LoadItems();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Routine _LoadItems();
  void ReleaseMusic();

  platform::EventToken _clickToken = 0;
  platform::EventToken _openToken = 0;
  bool _musicHeld = false;
  bool _revealStarted = false;
};

namespace wardkeep {

// Creates the chest of template `data` on its own canvas above the menu and pays it at once.
// Returns the chest (null when it paid nothing, e.g. no unlocked tower or no possible reward: the
// error is logged and no chest is shown).
Chest* CreateChest(const ChestData& data);

}  // namespace wardkeep
