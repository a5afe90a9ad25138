// STUB: replaced by the battle page.
#include "screens/menu/battle_page_prefab.h"

namespace wardkeep {
BattleTab* BuildBattlePage(platform::RectTransform*, platform::Transform*) { return nullptr; }
}  // namespace wardkeep
