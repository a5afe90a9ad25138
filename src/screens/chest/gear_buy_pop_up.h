#pragma once
// GearBuyPopUp: the confirmation shown before a gear item offer of the shop is bought: the item's
// name, rarity, picture, damage, health and description, and a buy button with the price. The
// confirmation runs the purchase once, however often it is pressed while the pop-up closes.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class Text;
class Transform;
class RectTransform;
class Button;
}  // namespace platform
struct DailyOfferOptionScriptable;

class GearBuyPopUp : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kShowDuration = 0.3f;
  static constexpr float kHideDuration = 0.1f;
  static constexpr float kFadeDuration = 0.2f;
  static constexpr platform::Color kDimColor{0, 0, 0, 0.8f};

  platform::Image* background = nullptr;  // the dim behind the panel
  platform::Transform* panel = nullptr;
  // The item backdrop's tint per rarity rank; a rank past the list takes the last.
  std::vector<platform::Color> raritiesBackgrounds;
  platform::Text* itemName = nullptr;
  platform::Image* itemBackground = nullptr;
  platform::Image* itemIcon = nullptr;
  platform::Text* itemDamage = nullptr;
  platform::Text* itemHealth = nullptr;
  platform::Text* itemDescription = nullptr;
  platform::Text* buyButtonTxt = nullptr;
  std::function<void()> confirmAction;

  // Shows the offer's item; `buyLabel` goes on the buy button; `confirmClicked` runs on Confirm.
  void Show(const DailyOfferOptionScriptable& offer, const std::string& buyLabel, std::function<void()> confirmClicked);
  // Runs the remembered action (once), then hides.
  void Confirm();
  void Hide();
  bool IsShown() const { return shown; }

 private:
  bool shown = false;
};

namespace wardkeep {

// The pop-up under `overlays` (covering it), hidden until shown.
GearBuyPopUp* BuildGearBuyPopUp(platform::Transform* overlays);

}  // namespace wardkeep
