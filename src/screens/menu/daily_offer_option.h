#pragma once
// DailyOfferOption: one slot of the daily offers: the reward (an item or tower tile, or a currency
// or chest picture with its amount), the title, the price of the step reached by today's purchases
// of the slot, and the sold-out stamp once every step has been bought.
//
// A purchase is counted and paid before anything is shown: the price is taken, the slot's count
// and the reward are written (the preference store saved, the inventory file written), and only
// then do the particles fly or the chest appear. Steps priced with a video ask the rewarded-video
// service for one; the reward of the placement this slot asked for completes the purchase.
#include <functional>
#include <string>

#include "content/asset_ref.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform
struct BuyOption;
struct DailyOfferOptionScriptable;
struct Item;
class GearBuyPopUp;
class GearItemElement;
class NotificationContainer;
class ShopTab;

class DailyOfferOption : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr platform::Color kAvailableColor{0.33f, 1, 0.32f, 1};
  static constexpr platform::Color kUnavailableColor{0.87f, 0.25f, 0.24f, 1};
  static constexpr float kVideoRewardDelay = 0.35f;  // real seconds the button stays inert

  GearItemElement* gearItemElement = nullptr;
  platform::Button* button = nullptr;
  platform::Text* titleTxt = nullptr;
  platform::Text* priceTxt = nullptr;
  platform::Color priceColor = platform::Color::white();  // of a priced step's text
  platform::GameObject* currencyRewardObj = nullptr;
  platform::Image* currencyIcon = nullptr;
  platform::Text* currencyRewardAmountTxt = nullptr;
  NotificationContainer* notificationContainer = nullptr;
  platform::GameObject* blockedObj = nullptr;
  platform::GameObject* cantAffordObject = nullptr;
  GearBuyPopUp* gearBuyPopUp = nullptr;
  platform::GameObject* rvIndicator = nullptr;
  SpriteRef goldIcon{"battle/coin"};
  SpriteRef gemsIcon{"ui/gems"};
  SpriteRef chestIcon{"ui/chest"};
  int index = -1;
  ShopTab* shopTab = nullptr;
  const DailyOfferOptionScriptable* offer = nullptr;
  bool blocked = false;
  int timesBoughtToday = 0;

  // Looks up an item template by name ("Items/" + resourcesName); the content database by default.
  using ItemTemplateLookup = std::function<const Item*(const std::string& name)>;
  // Raised when a purchase's reward starts to show (the chest, the flying currency), which is
  // after the purchase is on disk.
  static inline platform::Event<DailyOfferOption&> OnRewardShown;

  static void SetItemTemplateLookup(ItemTemplateLookup lookup);
  static const Item* FindItemTemplate(const std::string& resourcesName);

  // The step after today's purchases, clamped to the last; null without an offer or steps.
  const BuyOption* PriceData() const;
  bool SoldOut() const;
  // The price as the buy buttons show it: glyph + price (+ "/" + held), or the availability text.
  std::string PriceLabel();

  void InitializeReward(const DailyOfferOptionScriptable& offer, ShopTab* shopTab, int index, int timesBoughtToday);
  void Pressed();
  // Pays the shown step and grants the reward. Nothing when sold out, or (refreshing the slot) when
  // the count in the store no longer matches the step shown (the day changed under it).
  void ProcessPurchase();
  // The availability text of a free or video step and the markers that go with it.
  void RefreshAvailability();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Counts the purchase, pays the reward, saves, then shows it.
  void Grant();
  void ShowReward();
  void OnRewardEvent(const std::string& placement);
  void Refresh();

  platform::EventToken rewardToken = 0, availableToken = 0, unavailableToken = 0;
  bool listening = false;
  bool awaitingVideo = false;
};
