#pragma once
// CastleSizeLevel: one castle size, on the object its template builds. Its slots are the tower
// positions; the collider values are authored for tools and never read by the battle.
#include <vector>

#include "platform/core/math.h"
#include "toolkit/cached_references.h"

class CastleSizeLevel : public com::Velmo::Tools::CachedReferences {
 public:
  std::vector<platform::Transform*> towerPositions;
  platform::Vector2 colliderOffset;
  platform::Vector2 colliderSize;
};
