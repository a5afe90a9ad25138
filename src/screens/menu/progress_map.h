#pragma once
// ProgressMap: the next battles as a column of islands, the furthest at the top and the next one
// at the bottom, where the view opens. When enabled, the active ProgressMapIslands under `content`
// take the next uncompleted battles (as many as there are islands) in reverse order; islands left
// over are hidden. `castleIsland` shows the island of the last unlocked world.
#include <vector>

#include "toolkit/cached_references.h"

namespace platform {
class Image;
class RectTransform;
class ScrollRect;
}  // namespace platform
class ProgressMapIsland;

class ProgressMap : public com::Velmo::Tools::CachedReferences {
 public:
  platform::RectTransform* content = nullptr;
  std::vector<ProgressMapIsland*> islands;
  platform::ScrollRect* scrollView = nullptr;
  platform::Image* castleIsland = nullptr;

  void OnEnable() override;
};
