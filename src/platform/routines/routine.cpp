#include "platform/routines/routine.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace platform {
namespace {

constexpr uint32_t kNone = UINT32_MAX;
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

enum class SlotState : uint8_t {
  Free,
  Waiting,
  Running,  // being started or resumed, or its predicate is being called: its frames are on the stack
  Zombie,   // stopped while Running; released by whoever is running it once control comes back
};

// One per routine, in start order: the pass reads only these for routines still waiting, walking
// memory in sequence. An ended routine's entry is marked dead and dropped by a later compaction.
struct Entry {
  int64_t minFrame = kNever;  // first Time::frameCount in which the wait may end; kNever: not waiting
  double target = 0;          // Seconds / RealSeconds: the clock value that ends the wait
  uint32_t slot = kNone;      // kNone: dead
  detail::WaitKind kind = detail::WaitKind::Frames;
};

struct HotSlot {
  std::coroutine_handle<> leaf;  // innermost routine of the chain: the one waiting
  detail::WaitPredicate pred = nullptr;
  void* context = nullptr;
  uint32_t entry = kNone;   // index of the routine's Entry
  uint32_t generation = 1;  // changes when the routine in the slot ends or is stopped
  SlotState state = SlotState::Free;
};

struct ColdSlot {
  Routine::Handle root;
  Behaviour* owner = nullptr;
  uint32_t prev = kNone;  // the owner's list of routines
  uint32_t next = kNone;
};

struct Scheduler {
  std::vector<HotSlot> hot;
  std::vector<ColdSlot> cold;
  std::vector<uint32_t> freeSlots;
  std::vector<Entry> order;
  size_t deadEntries = 0;
  int live = 0;
  bool ticking = false;
};

// Constant-initialised, so usable from any static initialiser, and never destroyed, as behaviours
// torn down by static destructors may still stop their routines.
union SchedulerStorage {
  Scheduler scheduler;
  constexpr SchedulerStorage() : scheduler() {}
  ~SchedulerStorage() {}
};
constinit SchedulerStorage g_storage;
constinit Scheduler& g = g_storage.scheduler;

// Thrown by a predicate, handed to the routine whose wait it is as that routine resumes.
std::exception_ptr g_waitFailure;

}  // namespace

struct RoutineScheduler::Impl {
  static uint32_t AllocSlot() {
    if (!g.freeSlots.empty()) {
      const uint32_t slot = g.freeSlots.back();
      g.freeSlots.pop_back();
      return slot;
    }
    g.hot.emplace_back();
    g.cold.emplace_back();
    // The free list can then take every slot back without growing.
    if (g.freeSlots.capacity() < g.hot.capacity()) g.freeSlots.reserve(g.hot.capacity());
    return static_cast<uint32_t>(g.hot.size() - 1);
  }

  static void Link(Behaviour* owner, uint32_t slot) {
    ColdSlot& c = g.cold[slot];
    c.owner = owner;
    c.prev = kNone;
    c.next = owner->routineHead_;
    if (c.next != kNone) g.cold[c.next].prev = slot;
    owner->routineHead_ = slot;
    ++owner->routineCount_;
  }

  // Takes the routine out of its owner's list and out of the pass, and makes its handles stale;
  // the frames stay.
  static void Detach(uint32_t slot) {
    ColdSlot& c = g.cold[slot];
    if (Behaviour* owner = c.owner) {
      if (c.prev != kNone)
        g.cold[c.prev].next = c.next;
      else
        owner->routineHead_ = c.next;
      if (c.next != kNone) g.cold[c.next].prev = c.prev;
      --owner->routineCount_;
      c.owner = nullptr;
      c.prev = c.next = kNone;
    }
    HotSlot& h = g.hot[slot];
    Entry& e = g.order[h.entry];
    e.minFrame = kNever;
    e.slot = kNone;
    ++g.deadEntries;
    h.entry = kNone;
    ++h.generation;
    --g.live;
  }

  // Puts a detached slot back on the free list and destroys the routine's frames.
  static void Release(uint32_t slot) {
    Routine::Handle root = g.cold[slot].root;
    g.cold[slot].root = {};
    HotSlot& h = g.hot[slot];
    h.state = SlotState::Free;
    h.leaf = {};
    h.pred = nullptr;
    h.context = nullptr;
    g.freeSlots.push_back(slot);
    // Last: the frames' destructors are user code and may start or stop routines.
    if (root) root.destroy();
  }

  // After the routine in `slot` ran: frees it if it ended or was stopped meanwhile, else leaves
  // it waiting. Returns whether it is still alive.
  static bool AfterRun(uint32_t slot) {
    HotSlot& h = g.hot[slot];  // re-read: the routine may have grown the tables
    if (h.state == SlotState::Zombie) {
      Release(slot);
      return false;
    }
    if (g.cold[slot].root.done()) {
      Detach(slot);
      Release(slot);
      return false;
    }
    h.state = SlotState::Waiting;
    return true;
  }

  static void StopSlot(uint32_t slot) {
    Detach(slot);
    HotSlot& h = g.hot[slot];
    if (h.state == SlotState::Running) {
      h.state = SlotState::Zombie;
      return;
    }
    Release(slot);
  }

  // Calls the predicate of the wait in `slot`; true when the routine should resume. A throwing
  // predicate resumes the routine, which then throws from its co_await.
  static bool CheckPredicate(uint32_t slot, bool resumeWhen) {
    HotSlot& h = g.hot[slot];
    const detail::WaitPredicate pred = h.pred;
    void* const context = h.context;
    h.state = SlotState::Running;
    bool ready;
    try {
      ready = pred(context) == resumeWhen;
    } catch (...) {
      g_waitFailure = std::current_exception();
      ready = true;
    }
    HotSlot& after = g.hot[slot];
    if (after.state == SlotState::Zombie) {  // the predicate stopped its own routine
      g_waitFailure = nullptr;
      Release(slot);
      return false;
    }
    after.state = SlotState::Waiting;
    return ready;
  }

  static void Resume(uint32_t slot) {
    HotSlot& h = g.hot[slot];
    h.state = SlotState::Running;
    g.order[h.entry].minFrame = kNever;
    h.leaf.resume();
    AfterRun(slot);
  }

  // Drops dead entries, keeping start order. Only between passes: the pass walks by index.
  static void Compact() {
    size_t w = 0;
    for (size_t i = 0; i < g.order.size(); ++i) {
      const Entry& e = g.order[i];
      if (e.slot == kNone) continue;
      if (w != i) {
        g.order[w] = e;
        g.hot[e.slot].entry = static_cast<uint32_t>(w);
      }
      ++w;
    }
    g.order.resize(w);
    g.deadEntries = 0;
  }
};

namespace detail {

void BeginWait(uint32_t slot, std::coroutine_handle<> leaf, WaitKind kind, int64_t frames, double seconds,
               WaitPredicate pred, void* context) noexcept {
  HotSlot& h = g.hot[slot];
  h.leaf = leaf;
  h.pred = pred;
  h.context = context;
  if (h.entry == kNone) return;  // stopped while running: it is destroyed as soon as it suspends
  Entry& e = g.order[h.entry];
  e.kind = kind;
  const int64_t n = frames > 1 ? frames : 1;
  e.minFrame = Time::frameCount > kNever - n ? kNever : Time::frameCount + n;
  if (kind == WaitKind::Seconds || kind == WaitKind::RealSeconds) {
    if (std::isnan(seconds)) [[unlikely]] {
      Debug::LogError("Routine wait of NaN seconds; waiting one frame instead");
      seconds = 0;
    }
    e.target = (kind == WaitKind::Seconds ? Time::timeAsDouble : Time::unscaledTimeAsDouble) + seconds;
  }
}

void RethrowWaitFailure() {
  if (g_waitFailure) [[unlikely]]
    std::rethrow_exception(std::exchange(g_waitFailure, {}));
}

void LogEscapedException(uint32_t slot, std::exception_ptr e) noexcept {
  try {
    std::string where = "Routine";
    if (slot < g.cold.size())
      if (Behaviour* owner = g.cold[slot].owner; owner && owner->gameObject())
        where += " of '" + owner->gameObject()->name + "'";
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      Debug::LogError(where + " ended by an exception: " + ex.what());
    } catch (...) {
      Debug::LogError(where + " ended by an exception of unknown type");
    }
  } catch (...) {
    // Logging itself failed (out of memory); the routine still ends.
  }
}

}  // namespace detail

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  if (GameObject* go = owner->gameObject(); go && !go->activeInHierarchy()) {
    Debug::LogError("StartRoutine on '" + go->name + "', which is inactive: the routine was not started");
    root.destroy();
    return {};
  }
  const uint32_t slot = Impl::AllocSlot();
  const auto entry = static_cast<uint32_t>(g.order.size());
  g.order.push_back({kNever, 0, slot, detail::WaitKind::Frames});
  HotSlot& h = g.hot[slot];
  h.state = SlotState::Running;
  h.leaf = root;
  h.entry = entry;
  const uint32_t generation = h.generation;
  g.cold[slot].root = root;
  Impl::Link(owner, slot);
  ++g.live;
  root.promise().slot = slot;

  root.resume();

  if (Impl::AfterRun(slot)) return {slot, generation};
  // Ended inside the call: drop its entry now if it is still the last one. Not during the pass,
  // which walks by index up to the size it began with.
  if (!g.ticking && !g.order.empty() && g.order.back().slot == kNone) {
    g.order.pop_back();
    --g.deadEntries;
  }
  return {};
}

void RoutineScheduler::Stop(Behaviour* owner, RoutineHandle& handle) {
  const RoutineHandle h = handle;
  handle = {};
  if (h.slot >= g.hot.size() || g.hot[h.slot].generation != h.generation || g.cold[h.slot].owner != owner) return;
  Impl::StopSlot(h.slot);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
  // Each stop unlinks first, so destructors that start or stop routines cannot upset the walk.
  while (owner->routineHead_ != kNone) Impl::StopSlot(owner->routineHead_);
}

void RoutineScheduler::Tick() {
  if (g.ticking) {
    Debug::LogError("RoutineScheduler::Tick called from inside the routine phase; ignored");
    return;
  }
  g.ticking = true;
  const int64_t frame = Time::frameCount;
  const double time = Time::timeAsDouble;
  const double realTime = Time::unscaledTimeAsDouble;
  // By index up to the size at the start: routines started during the pass are appended and join
  // from the next frame. Entries of routines not waiting (dead, running) have minFrame kNever.
  const size_t n = g.order.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = g.order[i];
    if (e.minFrame > frame) continue;
    switch (e.kind) {
      case detail::WaitKind::Frames:
        break;
      case detail::WaitKind::Seconds:
        if (time < e.target) continue;
        break;
      case detail::WaitKind::RealSeconds:
        if (realTime < e.target) continue;
        break;
      case detail::WaitKind::Until:
      case detail::WaitKind::While:
        // The predicate may start routines, which may move the entries: nothing of `e` is used after.
        if (!Impl::CheckPredicate(e.slot, e.kind == detail::WaitKind::Until)) continue;
        break;
    }
    Impl::Resume(g.order[i].slot);
  }
  // Compacting costs a walk of the list and a write per moved entry: do it once a quarter is dead.
  if (g.deadEntries * 4 > g.order.size()) Impl::Compact();
  g.ticking = false;
}

void RoutineScheduler::Reset() {
  // By index, re-reading the size: destructors run here may start routines, which go too.
  for (size_t slot = 0; slot < g.hot.size(); ++slot) {
    const SlotState state = g.hot[slot].state;
    if (state == SlotState::Waiting || state == SlotState::Running) Impl::StopSlot(static_cast<uint32_t>(slot));
  }
  if (!g.ticking) Impl::Compact();
  g_waitFailure = nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) {
  if (handle.slot >= g.hot.size()) return false;
  const HotSlot& h = g.hot[handle.slot];
  return h.generation == handle.generation && (h.state == SlotState::Waiting || h.state == SlotState::Running);
}

int RoutineScheduler::Count() { return g.live; }

RoutineStats RoutineScheduler::Stats() {
  RoutineStats s;
  s.running = g.live;
  s.slotCapacity = g.hot.capacity();
  s.frames = FrameAllocator::Stats();
  return s;
}

// ---- Behaviour's routine methods ---------------------------------------------------------------

RoutineHandle Behaviour::StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle& handle) { RoutineScheduler::Stop(this, handle); }
void Behaviour::StopAllRoutines() { RoutineScheduler::StopAll(this); }

}  // namespace platform
