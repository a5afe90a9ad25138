// STUB: replaced by the hunts page.
#include "screens/menu/hunts_page_prefab.h"

namespace wardkeep {
HuntsTab* BuildHuntsPage(platform::RectTransform*, platform::Transform*) { return nullptr; }
}  // namespace wardkeep
