#include "screens/menu/talents_page_prefab.h"

#include "platform/ui/rect_transform.h"
#include "screens/menu/talents_tab.h"

namespace wardkeep {

// STUB: an empty page with the tab.
TalentsTab* BuildTalentsPage(platform::RectTransform* page, platform::RectTransform*) {
  return page->gameObject()->AddComponent<TalentsTab>();
}

}  // namespace wardkeep
