#pragma once
// The shop page of the menu: daily offers, chest offers, currency exchanges and the cards left to
// buy, in one scrolling view; its pop-ups go on `overlays`.
namespace platform {
class RectTransform;
}
class ShopTab;

namespace wardkeep {

ShopTab* BuildShopPage(platform::RectTransform* page, platform::RectTransform* overlays);

}  // namespace wardkeep
