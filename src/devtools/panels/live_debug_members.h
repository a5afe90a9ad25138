#pragma once
// The members every live behaviour of the loaded scenes marks for the developer panel, each list
// with its owner (rows keep the owner as a weak reference and go quiet once it is gone).
#include <vector>

#include "devtools/debug_members.h"
#include "platform/core/object.h"
#include "toolkit/cached_references.h"

namespace Velmo {

struct LiveDebugMembers {
  platform::Ref<com::Velmo::Tools::CachedReferences> owner;
  DebugMembers members;
};

// Asks every active CachedReferences of the loaded scenes (the persistent one included), in
// scene order; behaviours that mark nothing are left out.
std::vector<LiveDebugMembers> CollectLiveDebugMembers();

}  // namespace Velmo
