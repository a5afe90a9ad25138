#include "screens/menu/shop_page_prefab.h"

#include "platform/ui/rect_transform.h"
#include "screens/menu/shop_tab.h"

namespace wardkeep {

// STUB: an empty page with the tab.
ShopTab* BuildShopPage(platform::RectTransform* page, platform::RectTransform*) {
  return page->gameObject()->AddComponent<ShopTab>();
}

}  // namespace wardkeep
