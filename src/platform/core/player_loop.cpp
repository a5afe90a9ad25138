/*
 * Keeps the lists of behaviours each phase calls, the queue of behaviours waiting for Start, and
 * the queues of objects waiting to be freed. An enabled behaviour goes to the start queue first
 * and enters the phase lists once started. It leaves them when disabled, or one by one when a hook
 * turns out to be the default body. Destruction has two stages: QueueDestroy marks and queues,
 * then FlushDestroyed runs the callbacks batch by batch and frees the game objects after each
 * batch.
 */
#include "platform/core/player_loop.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace platform {
namespace {

// Removed entries stay as nulls counted in holes, so the live count is items.size() minus holes.
// Each listed behaviour stores its own position in loopIndex_, which must be updated whenever an
// entry moves.
struct LoopList {
  std::vector<Behaviour*> items;
  size_t holes = 0;
  bool iterating = false;
};

LoopList g_lists[3];
std::vector<Behaviour*> g_startQueue;
bool g_runningStart = false;
bool g_inFrame = false;

// The handle is kept beside the pointer because the object may be freed before its turn comes;
// check the handle before touching obj.
struct PendingDestroy {
  Object* obj;
  ObjectHandle handle;
};
std::vector<PendingDestroy> g_pending;
struct DelayedDestroy {
  Object* obj;
  ObjectHandle handle;
  double dueTime;
};
std::vector<DelayedDestroy> g_delayed;
std::vector<GameObject*> g_toFree;

// Indexed by List. A set bit in a behaviour's flags_ keeps it out of that list: bit 4, for
// example, belongs to FixedUpdateList.
constexpr uint8_t kNoBit[3] = {1, 2, 4};

}  // namespace

bool PlayerLoop::InFrame() { return g_inFrame; }
void PlayerLoop::SetInFrame(bool inFrame) { g_inFrame = inFrame; }
size_t PlayerLoop::Count(List list) { return g_lists[list].items.size() - g_lists[list].holes; }

void PlayerLoop::OnBehaviourEnabled(Behaviour* b) {
  // A behaviour that has not started is only queued here. RunStart calls this method again after
  // Start to put it in the phase lists.
  if (!b->started_) {
    if (!b->startQueued_) {
      b->startQueued_ = true;
      g_startQueue.push_back(b);
    }
    return;
  }
  for (int l = 0; l < 3; ++l) {
    // An index of 0 or more means the behaviour is already listed, so repeated calls cannot add it
    // twice.
    if ((b->flags_ & kNoBit[l]) || b->loopIndex_[l] >= 0) continue;
    b->loopIndex_[l] = static_cast<int32_t>(g_lists[l].items.size());
    g_lists[l].items.push_back(b);
  }
}

void PlayerLoop::OnBehaviourDisabled(Behaviour* b) {
  for (int l = 0; l < 3; ++l) {
    int32_t idx = b->loopIndex_[l];
    if (idx < 0) continue;
    // Nulling instead of erasing keeps every other stored index valid, as well as the position of
    // a Run in progress.
    g_lists[l].items[idx] = nullptr;
    ++g_lists[l].holes;
    b->loopIndex_[l] = -1;
  }
}

void PlayerLoop::Forget(Behaviour* b) {
  OnBehaviourDisabled(b);
  if (b->startQueued_) {
    // The entry is nulled, not erased, because RunStart may be walking this queue by index.
    for (auto& q : g_startQueue)
      if (q == b) q = nullptr;
    b->startQueued_ = false;
  }
}

void PlayerLoop::Compact(void* listPtr, int which) {
  LoopList& list = *static_cast<LoopList*>(listPtr);
  // Moving entries during a walk would make Run skip some of them, so Run compacts the list itself
  // once it has cleared iterating.
  if (list.holes == 0 || list.iterating) return;
  size_t w = 0;
  for (size_t r = 0; r < list.items.size(); ++r) {
    Behaviour* b = list.items[r];
    if (!b) continue;
    list.items[w] = b;
    b->loopIndex_[which] = static_cast<int32_t>(w);
    ++w;
  }
  list.items.resize(w);
  list.holes = 0;
}


void PlayerLoop::RunStart() {
  g_runningStart = true;
  // By index and re-reading the size: behaviours enabled during Start start in this phase.
  for (size_t i = 0; i < g_startQueue.size(); ++i) {
    Behaviour* b = g_startQueue[i];
    if (!b) continue;
    // Cleared before the checks, so a behaviour passed over because it is inactive can queue again
    // when it is next enabled.
    b->startQueued_ = false;
    if (b->started_ || b->IsDestroyPending() || b->gameObject()->IsDestroyPending() || !b->isActiveAndEnabled())
      continue;
    // Set before Start, so a disable and enable inside Start goes to the phase lists and not back
    // into this queue.
    b->started_ = true;
    b->Start();
    if (b->enableCalled_ && b->isActiveAndEnabled()) OnBehaviourEnabled(b);
  }
  g_startQueue.clear();
  g_runningStart = false;
}

void PlayerLoop::Run(List which) {
  LoopList& list = g_lists[which];
  list.iterating = true;
  const size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list.items[i];
    if (!b || b->IsDestroyPending() || b->gameObject()->IsDestroyPending()) continue;
    switch (which) {
      case UpdateList: b->Update(); break;
      case LateUpdateList: b->LateUpdate(); break;
      case FixedUpdateList: b->FixedUpdate(); break;
    }
    // The default body marks the behaviour as not overriding the hook: it leaves this list.
    if ((b->flags_ & kNoBit[which]) && list.items[i] == b) {
      // The slot still holding b means the hook did not disable it. Had it done so,
      // OnBehaviourDisabled would already have counted the hole, and counting it again would make
      // Count wrong.
      list.items[i] = nullptr;
      b->loopIndex_[which] = -1;
      ++list.holes;
    }
  }
  list.iterating = false;
  Compact(&list, which);
}

void PlayerLoop::RunUpdate() { Run(UpdateList); }
void PlayerLoop::RunLateUpdate() { Run(LateUpdateList); }
void PlayerLoop::RunFixedUpdate() { Run(FixedUpdateList); }

void PlayerLoop::QueueDestroy(Object* obj, float delay) {
  if (delay > 0) {
    // The object is not marked pending while it waits, so it keeps running until the flush that
    // finds it due. A delay of 2.5 requested at time 10 falls due at 12.5.
    g_delayed.push_back({obj, obj->handle(), Time::timeAsDouble + delay});
    return;
  }
  // Also stops a component or child already marked through its game object from being queued
  // separately.
  if (obj->destroyPending_) return;
  if (auto* t = dynamic_cast<Transform*>(obj)) {
    Debug::LogError("Cannot destroy the Transform of '" + t->gameObject()->name + "'; destroy the GameObject");
    return;
  }
  obj->destroyPending_ = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // Mark the whole tree so loops skip it this frame.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
      GameObject* cur = stack.back();
      stack.pop_back();
      cur->destroyPending_ = true;
      for (auto& c : cur->components()) c->destroyPending_ = true;
      for (Transform* child : cur->transform()->children()) stack.push_back(child->gameObject());
    }
  }
  // Only the root is queued, since DestroyNow collects the rest of the tree itself.
  g_pending.push_back({obj, obj->handle()});
}

// Post-order list of a tree: children before parents.
static void PostOrder(GameObject* go, std::vector<GameObject*>& out) {
  for (Transform* child : go->transform()->children()) PostOrder(child->gameObject(), out);
  out.push_back(go);
}

void PlayerLoop::DestroyNow(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->freeMarked_) return;  // went with its parent earlier in this batch
    // Disable callbacks (children first) and routine stops, via the normal deactivation path.
    go->RefreshActive(false);
    // Collected after deactivation, whose callbacks may have changed the hierarchy.
    std::vector<GameObject*> tree;
    PostOrder(go, tree);
    for (GameObject* g : tree) {
      // By index with the size read again each turn, because OnDestroy may change the component
      // list.
      for (size_t i = 0; i < g->components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get()); b && b->awoken_) {
          b->awoken_ = false;  // OnDestroy once
          b->OnDestroy();
        }
      }
    }
    if (Transform* p = go->transform()->parent()) {
      // The parent outlives this tree, so its child list must drop the pointer before the memory
      // is freed.
      p->RemoveChild(go->transform());
      go->transform()->parent_ = nullptr;
    }
    // Freed together after the batch: one pass over each scene's list instead of one per object.
    for (GameObject* g : tree) {
      g->transform()->children_.clear();
      g->freeMarked_ = true;
      g_toFree.push_back(g);
    }
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c) return;
  GameObject* go = c->gameObject();
  // The component will be freed along with its game object, whose own destruction has already run
  // the callbacks.
  if (go->freeMarked_) return;
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    if (b->enableCalled_) {
      b->enableCalled_ = false;
      OnBehaviourDisabled(b);
      b->OnDisable();
    }
    b->StopAllRoutines();
    if (b->awoken_) {
      b->awoken_ = false;
      b->OnDestroy();
    }
  }
  auto& comps = go->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    // Moved out first so that the component's destructor runs at the end of this scope, after the
    // vector has finished erasing.
    std::unique_ptr<Component> owned = std::move(*it);
    comps.erase(it);
  }
}

void PlayerLoop::FreeMarked() {
  if (g_toFree.empty()) return;
  std::vector<Scene*> scenes;
  for (GameObject* g : g_toFree) {
    // The scene pointers are gathered while the objects still exist; the erase below frees them.
    if (std::find(scenes.begin(), scenes.end(), g->scene_) == scenes.end()) scenes.push_back(g->scene_);
  }
  g_toFree.clear();
  for (Scene* scene : scenes) std::erase_if(scene->objects_, [](const auto& p) { return p->freeMarked_; });
}

void PlayerLoop::FlushDestroyed() {
  // Delayed destroys whose time has come join this flush.
  for (size_t i = 0; i < g_delayed.size();) {
    if (g_delayed[i].dueTime <= Time::timeAsDouble) {
      DelayedDestroy d = g_delayed[i];
      // Erasing shifts the next entry into position i, so i advances only in the other branch.
      g_delayed.erase(g_delayed.begin() + static_cast<long>(i));
      if (d.handle.IsAlive()) QueueDestroy(d.obj, 0);
    } else {
      ++i;
    }
  }
  // Destruction callbacks may destroy more; loop until nothing is left.
  while (!g_pending.empty()) {
    std::vector<PendingDestroy> batch;
    // The swap leaves g_pending empty for callbacks to fill while this batch is walked. What they
    // add is handled in the next round.
    batch.swap(g_pending);
    for (const auto& p : batch)
      if (p.handle.IsAlive()) DestroyNow(p.obj);
    FreeMarked();
  }
}

// Drops the pointers without updating the behaviours, whose loopIndex_ and startQueued_ would go
// stale, so none may still be in use.
void PlayerLoop::Reset() {
  for (auto& l : g_lists) {
    l.items.clear();
    l.holes = 0;
    l.iterating = false;
  }
  g_startQueue.clear();
  g_pending.clear();
  g_delayed.clear();
  g_toFree.clear();
  g_inFrame = false;
}

}  // namespace platform
