#pragma once
// ChestOffer: a chest sold in the shop, with alternative prices in order of preference (a key,
// then gems, say). The first price the wallet can pay is shown and charged; when none can be paid
// the last is shown and a press opens the quick shop of its currency. The chest is paid and the
// store saved before it appears.
#include <string>
#include <vector>

#include "content/buy_option.h"
#include "platform/core/event.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform
struct ChestData;
class NotificationContainer;
class ShopTab;

class ChestOffer : public com::Velmo::Tools::CachedReferences {
 public:
  platform::Button* button = nullptr;
  NotificationContainer* notification = nullptr;
  bool initialized = false;
  ShopTab* shopTab = nullptr;
  std::vector<BuyOption> buyOptions;
  const ChestData* chest = nullptr;
  platform::Text* priceTxt = nullptr;
  std::vector<platform::Image*> effect;  // greyed while the offer cannot be pressed
  int currentBuyOption = -1;             // index into buyOptions; −1 without steps

  const BuyOption* CurrentBuyOption() const;
  // Once: binds the button to OnButtonClick (replacing its other listeners) and finds the badge.
  void Initialize(ShopTab* tab);
  void UpdateAvailability();
  void OnButtonClick();
  void SetInteractable(bool v);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Buy();
  void OnRewardEvent(const std::string& placement);

  platform::EventToken walletToken = 0, rewardToken = 0;
  bool listening = false;
  bool awaitingVideo = false;
};
