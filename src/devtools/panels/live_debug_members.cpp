/*
 * Takes a fresh snapshot at each call: every behaviour found describes its members into an entry
 * of its own, and the caller owns the result.
 */
#include "devtools/panels/live_debug_members.h"

#include "platform/core/scene.h"

namespace Velmo {

std::vector<LiveDebugMembers> CollectLiveDebugMembers() {
  std::vector<LiveDebugMembers> out;
  for (auto* behaviour : platform::SceneManager::FindObjectsOfType<com::Velmo::Tools::CachedReferences>()) {
    LiveDebugMembers entry{behaviour, {}};
    behaviour->DescribeDebugMembers(entry.members);
    if (entry.members.fields().empty() && entry.members.functions().empty()) continue;
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace Velmo
