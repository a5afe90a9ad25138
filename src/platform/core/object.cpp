/*
 * Gives each object a slot and generation in a shared registry and retires that pair in the
 * destructor, so an old handle stops matching even after its slot is handed to a new object.
 */
#include "platform/core/object.h"

#include "platform/core/player_loop.h"

namespace platform {
namespace detail {
std::vector<uint32_t>& g_objectGenerations = *new std::vector<uint32_t>();
}  // namespace detail

namespace {
std::vector<uint32_t>& g_freeSlots = *new std::vector<uint32_t>();
uint64_t g_nextInstanceId = 1;
}  // namespace

Object::Object() : instanceId_(g_nextInstanceId++) {
  uint32_t slot;
  if (!g_freeSlots.empty()) {
    slot = g_freeSlots.back();
    g_freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(detail::g_objectGenerations.size());
    detail::g_objectGenerations.push_back(1);
  }
  // A slot freed at generation 1 is handed out again at 2, so a stale handle {5, 1} no longer
  // matches the registry.
  handle_ = {slot, detail::g_objectGenerations[slot]};
}

Object::~Object() {
  // A new generation makes every Ref to this object false.
  ++detail::g_objectGenerations[handle_.slot];
  g_freeSlots.push_back(handle_.slot);
}

void Object::Destroy(Object* obj, float delay) {
  if (!obj) return;
  PlayerLoop::QueueDestroy(obj, delay);
}

}  // namespace platform
