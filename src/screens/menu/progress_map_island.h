#pragma once
// ProgressMapIsland: one battle on the progress map: its world's island, "world-battle" (both
// counted from 1), the battle's best reward picture (enemies allowed) when it has one, and the
// hard-battle marker.
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
class LevelDataScriptable;

class ProgressMapIsland : public com::Velmo::Tools::CachedReferences {
 public:
  platform::Image* islandImage = nullptr;
  platform::Image* reward = nullptr;
  platform::Text* battleText = nullptr;
  platform::GameObject* difficultBattle = nullptr;
  const LevelDataScriptable* shownLevel = nullptr;  // the battle last given to Initialize

  void Initialize(const LevelDataScriptable* level);
};
