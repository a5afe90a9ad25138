#include "screens/menu/towers_page_prefab.h"

#include "platform/ui/rect_transform.h"
#include "screens/menu/towers_tab.h"

namespace wardkeep {

// STUB: an empty page with the tab.
TowersTab* BuildTowersPage(platform::RectTransform* page, platform::RectTransform*) {
  return page->gameObject()->AddComponent<TowersTab>();
}

}  // namespace wardkeep
