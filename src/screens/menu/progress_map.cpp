/*
 * Refills the map on each enable: it gathers the active islands, asks the level manager for that
 * many battles, hands them out and scrolls to the bottom. Without content or a level manager it
 * changes nothing.
 */
#include "screens/menu/progress_map.h"

#include <algorithm>

#include "content/world_data_scriptable.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "progression/level_manager.h"
#include "screens/menu/progress_map_island.h"

using namespace platform;

void ProgressMap::OnEnable() {
  LevelManager* levels = LevelManager::Instance();
  if (!content || !levels) return;
  islands.clear();
  for (Transform* child : content->children()) {
    if (!child->gameObject()->activeSelf()) continue;
    if (ProgressMapIsland* island = child->gameObject()->GetComponent<ProgressMapIsland>()) islands.push_back(island);
  }
  // Reversed because the islands run from top to bottom. With three islands and battles A, B, the
  // list becomes B, A: the first island gets B, the second A, and the third is hidden.
  std::vector<const LevelDataScriptable*> next = levels->GetNextBattles(static_cast<int>(islands.size()));
  std::reverse(next.begin(), next.end());
  for (size_t i = 0; i < islands.size(); ++i) {
    if (i < next.size()) {
      islands[i]->Initialize(next[i]);
    } else {
      islands[i]->gameObject()->SetActive(false);
    }
  }
  if (castleIsland) {
    const WorldDataScriptable* last = levels->GetLastUnlockedWorld();
    if (last && last->worldIsland) castleIsland->sprite = last->worldIsland.Load();
  }
  if (scrollView) {
    // The scroll position is a fraction of the content's height, so the layout must be current
    // before 0 selects the bottom.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    scrollView->SetVerticalNormalizedPosition(0);
  }
}
