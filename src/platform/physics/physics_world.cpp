#include "platform/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layer_mask.h"

namespace platform {
namespace {

// A shape in world space. Boxes: centre, x axis (c, s) and half extents; circles: centre and radius.
struct Shape {
  float x = 0, y = 0;
  float c = 1, s = 0;
  float hx = 0, hy = 0;  // circles: hx is the radius
  bool circle = true;
};

struct Aabb {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Touching counts.
inline bool Overlap(const Aabb& a, const Aabb& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

Aabb BoundsOf(const Shape& sh) {
  if (sh.circle) return {sh.x - sh.hx, sh.y - sh.hx, sh.x + sh.hx, sh.y + sh.hx};
  const float ex = std::fabs(sh.c) * sh.hx + std::fabs(sh.s) * sh.hy;
  const float ey = std::fabs(sh.s) * sh.hx + std::fabs(sh.c) * sh.hy;
  return {sh.x - ex, sh.y - ey, sh.x + ex, sh.y + ey};
}

// Exact tests, edges included.
bool PointIn(const Shape& sh, float px, float py) {
  const float dx = px - sh.x, dy = py - sh.y;
  if (sh.circle) return dx * dx + dy * dy <= sh.hx * sh.hx;
  return std::fabs(dx * sh.c + dy * sh.s) <= sh.hx && std::fabs(-dx * sh.s + dy * sh.c) <= sh.hy;
}

// The circle's centre in box space against the box's closest point.
bool CircleBox(const Shape& circle, const Shape& box) {
  const float dx = circle.x - box.x, dy = circle.y - box.y;
  const float lx = dx * box.c + dy * box.s, ly = -dx * box.s + dy * box.c;
  const float ox = lx - std::clamp(lx, -box.hx, box.hx), oy = ly - std::clamp(ly, -box.hy, box.hy);
  return ox * ox + oy * oy <= circle.hx * circle.hx;
}

// Separating axes: the two boxes' own axes are the only candidates.
bool BoxBox(const Shape& a, const Shape& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  // |cos| and |sin| of the angle between the boxes' axes.
  const float cc = std::fabs(a.c * b.c + a.s * b.s), ss = std::fabs(a.c * b.s - a.s * b.c);
  // Along a's axes.
  if (std::fabs(dx * a.c + dy * a.s) > a.hx + b.hx * cc + b.hy * ss) return false;
  if (std::fabs(-dx * a.s + dy * a.c) > a.hy + b.hx * ss + b.hy * cc) return false;
  // Along b's axes.
  if (std::fabs(dx * b.c + dy * b.s) > b.hx + a.hx * cc + a.hy * ss) return false;
  if (std::fabs(-dx * b.s + dy * b.c) > b.hy + a.hx * ss + a.hy * cc) return false;
  return true;
}

bool Overlap(const Shape& a, const Shape& b) {
  if (a.circle && b.circle) {
    const float dx = a.x - b.x, dy = a.y - b.y, r = a.hx + b.hx;
    return dx * dx + dy * dy <= r * r;
  }
  if (a.circle) return CircleBox(a, b);
  if (b.circle) return CircleBox(b, a);
  return BoxBox(a, b);
}

// Layer lists: 0..31 by GameObject::layer; one more for layers out of that range, which queries never
// select and the ignore matrix never filters.
constexpr int kLists = LayerMask::kLayerCount + 1;
constexpr int kOtherList = LayerMask::kLayerCount;
constexpr uint64_t kAllLists = (uint64_t{1} << kLists) - 1;
int ListOf(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount ? layer : kOtherList; }

struct Entry {
  Collider2D* collider = nullptr;  // null: a free slot
  ObjectHandle handle;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Shape shape;
  Aabb box;
  uint32_t syncedVersion = 0;
  // Bumped each time the slot takes a collider: a pair with a re-added collider is a new pair.
  uint32_t generation = 0;
  int layer = 0;           // the GameObject::layer last seen
  uint32_t listIndex = 0;  // position in the list of ListOf(layer)
  bool trigger = false;
  bool dirty = true;
  bool placed = false;  // `shape` holds a valid placement (false: parked until the values are finite)
  bool reportedInvalid = false;
  bool direct = false;  // during a step: tested against the layer lists rather than through the grid
};

// An overlapping pair that may raise events, low slot first.
struct Pair {
  uint64_t key;  // low slot << 32 | high slot
  uint32_t generationA, generationB;
  bool operator<(const Pair& o) const { return key < o.key; }
};

// The pairs of one step by key: open addressing, a slot is empty unless it carries the table's stamp,
// so clearing is one increment.
class PairTable {
 public:
  void Reset(size_t count) {
    const size_t capacity = std::bit_ceil(std::max<size_t>(64, count * 2));
    if (capacity > cells_.size()) {
      cells_.assign(capacity, Cell{});
      stamp_ = 0;
    }
    mask_ = cells_.size() - 1;
    if (++stamp_ == 0) {  // wrapped: stale stamps could match
      cells_.assign(cells_.size(), Cell{});
      stamp_ = 1;
    }
  }
  void Insert(const Pair& p) {
    for (size_t i = Hash(p.key);; i = (i + 1) & mask_) {
      Cell& c = cells_[i];
      if (c.stamp != stamp_) {
        c = {p, stamp_};
        return;
      }
      if (c.pair.key == p.key) return;
    }
  }
  // Whether the pair is recorded with the same slots and generations.
  bool Contains(const Pair& p) const {
    if (stamp_ == 0) return false;
    for (size_t i = Hash(p.key);; i = (i + 1) & mask_) {
      const Cell& c = cells_[i];
      if (c.stamp != stamp_) return false;
      if (c.pair.key == p.key) return c.pair.generationA == p.generationA && c.pair.generationB == p.generationB;
    }
  }
  void Clear() {
    cells_.clear();
    mask_ = 0;
    stamp_ = 0;
  }

 private:
  struct Cell {
    Pair pair{};
    uint32_t stamp = 0;
  };
  size_t Hash(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_; }
  std::vector<Cell> cells_;
  size_t mask_ = 0;
  uint32_t stamp_ = 0;
};

// A begin-overlap found by the pair pass, sent after it. A side is sent to only while its slot still
// holds the body the pair was found for: same collider and same generation, so a collider taken out
// and put back by a handler gets the new overlap at the next step, wherever its slot is then.
struct Side {
  uint32_t slot;
  uint32_t generation;
  ObjectHandle handle;
};
struct BeginEvent {
  Side a, b;
};

// One cell of an entry, with what the pair loop rejects on before reading the entries.
struct GridItem {
  int32_t x, y;
  int32_t lowX, lowY;  // the entry's lowest cell
  Aabb box;
  uint32_t slot;
  uint32_t bucket;
  uint8_t list;
  bool trigger;
};

// One cell is about the size of an enemy; an entry spanning more cells than this is tested against
// the layer lists directly instead.
constexpr float kCellSize = 1.0f;
constexpr float kInvCellSize = 1.0f / kCellSize;
constexpr int64_t kMaxGridCells = 64;
// A list this short is tested directly against the lists it pairs with (the castle against a crowd
// of enemies), so a crowd that pairs only with such lists needs no grid at all.
constexpr size_t kDirectListSize = 8;

struct LayerWatch {
  const int* layer;
  int seen;
};
constexpr int kNoLayer = INT32_MIN;
const int kFreeSlotLayer = kNoLayer;

struct State {
  bool alive = false;  // the world exists while at least one body does
  std::vector<Entry> entries;
  std::vector<uint32_t> freeSlots;
  int bodyCount = 0;
  std::array<std::vector<uint32_t>, kLists> lists;
  PairTable previous, next;          // the pairs overlapping at the last step; the table being built
  std::vector<Pair> current, fresh;  // this step's pairs; those of them not in `previous`
  std::vector<BeginEvent> events;
  std::vector<GridItem> items, sorted;
  std::vector<uint32_t> bucketStart;
  std::vector<uint32_t> direct;
  // Per slot: where the GameObject keeps its layer and the value last seen (free slots watch a constant).
  std::vector<LayerWatch> layerWatch;
  // The ignore matrix or a layer changed since the last step, or the last step kept pairs whose layers
  // are ignored now: ignored pairs are then looked up among the previous ones (a change applies to
  // overlaps that begin afterwards).
  bool filterChanged = false;
  size_t keptIgnored = 0;
  bool busy = false;  // stepping or sending: the world stays
  bool hookAdded = false;
  std::array<uint32_t, 32> ignoredLayers{};
};

// Never destroyed: colliders freed during static destruction still find it.
State& S() {
  static State* state = new State();
  return *state;
}

// The lists that may pair with list `l` under the ignore matrix.
uint64_t CollidesWith(const State& s, int l) {
  if (l == kOtherList) return kAllLists;
  return (~static_cast<uint64_t>(s.ignoredLayers[l]) & 0xFFFFFFFFull) | (uint64_t{1} << kOtherList);
}

void ListAdd(State& s, uint32_t slot) {
  Entry& e = s.entries[slot];
  auto& list = s.lists[ListOf(e.layer)];
  e.listIndex = static_cast<uint32_t>(list.size());
  list.push_back(slot);
}

void ListRemove(State& s, uint32_t slot) {
  const Entry& e = s.entries[slot];
  auto& list = s.lists[ListOf(e.layer)];
  const uint32_t last = list.back();
  list[e.listIndex] = last;
  s.entries[last].listIndex = e.listIndex;
  list.pop_back();
}

// The world shape of PhysicsWorld::Place, with the turn taken as the direction of the world x axis
// rather than through its angle; false when a value is not finite.
bool ComputeShape(const Collider2D& collider, Shape& sh) {
  const Transform* t = collider.transform();
  const Vector3 position = t->position();
  const Quaternion q = t->rotation();
  // The world x axis in the plane: (rotation * right).xy.
  const float rx = 1.0f - 2.0f * (q.y * q.y + q.z * q.z), ry = 2.0f * (q.x * q.y + q.w * q.z);
  const float lengthSq = rx * rx + ry * ry;
  float c = 1, s = 0;
  if (lengthSq > 0) {
    const float inv = 1.0f / std::sqrt(lengthSq);
    c = rx * inv;
    s = ry * inv;
  } else if (!std::isfinite(lengthSq)) {
    c = s = lengthSq;
  }
  const Vector3 scale = t->lossyScale();
  const Vector2 offset = collider.offset();
  const float ox = offset.x * scale.x, oy = offset.y * scale.y;
  sh.c = c;
  sh.s = s;
  sh.x = position.x + c * ox - s * oy;
  sh.y = position.y + s * ox + c * oy;
  if (collider.kind() == Collider2D::Kind::Circle) {
    sh.circle = true;
    sh.hx = sh.hy =
        static_cast<const CircleCollider2D&>(collider).radius() * std::fmax(std::fabs(scale.x), std::fabs(scale.y));
  } else {
    sh.circle = false;
    const Vector2 size = static_cast<const BoxCollider2D&>(collider).size();
    sh.hx = 0.5f * size.x * std::fabs(scale.x);
    sh.hy = 0.5f * size.y * std::fabs(scale.y);
  }
  // The centre and extents carry every input (position, turn, scale, offset, size).
  return std::isfinite(sh.x) && std::isfinite(sh.y) && std::isfinite(c) && std::isfinite(s) && std::isfinite(sh.hx) &&
         std::isfinite(sh.hy) && std::isfinite(ox) && std::isfinite(oy);
}

// Brings one entry up to the collider's Transform and properties.
void Apply(Entry& e) {
  Shape shape;
  const bool valid = ComputeShape(*e.collider, shape);
  e.syncedVersion = e.transform->version();
  e.dirty = false;
  if (!valid) {
    if (!e.reportedInvalid)
      Debug::LogError("Collider2D on '" + e.gameObject->name +
                      "': position, rotation, scale or size is not finite; its body keeps the last valid placement");
    e.reportedInvalid = true;
    return;
  }
  e.reportedInvalid = false;
  e.placed = true;
  e.shape = shape;
  e.box = BoundsOf(e.shape);
}

bool NeedsSync(const Entry& e) { return e.dirty || e.syncedVersion != e.transform->version(); }

// Moves the entries whose GameObject::layer changed to their new list: a plain field, so it is
// compared at each sync (one load per slot from a compact table).
void SyncLayers(State& s) {
  for (uint32_t slot = 0; slot < s.layerWatch.size(); ++slot) {
    LayerWatch& w = s.layerWatch[slot];
    if (*w.layer == w.seen) continue;
    ListRemove(s, slot);
    w.seen = s.entries[slot].layer = *w.layer;
    ListAdd(s, slot);
    s.filterChanged = true;
  }
}

// The collider of a side if its slot still holds that body and it may take part (alive, active,
// enabled, not being destroyed).
Collider2D* Live(const Side& side) {
  const State& s = S();
  if (side.slot >= s.entries.size()) return nullptr;
  const Entry& e = s.entries[side.slot];
  if (!e.collider || !e.placed || e.generation != side.generation || !(e.handle == side.handle) ||
      !side.handle.IsAlive())
    return nullptr;
  if (e.collider->IsDestroyPending() || e.gameObject->IsDestroyPending()) return nullptr;
  if (!e.collider->isActiveAndEnabled()) return nullptr;
  return e.collider;
}

bool Usable(const Entry& e) {
  return e.collider && e.placed && !e.collider->IsDestroyPending() && !e.gameObject->IsDestroyPending() &&
         e.collider->isActiveAndEnabled();
}

void EnsureHook() {
  // Phase hooks outlive Application::Initialize / Shutdown, so one registration serves every run.
  State& s = S();
  if (s.hookAdded) return;
  s.hookAdded = true;
  Application::AddPhaseHook(Application::Phase::Physics, [] { PhysicsWorld::Step(); });
}

void FreeWorldIfEmpty() {
  State& s = S();
  if (s.bodyCount > 0 || s.busy || !s.alive) return;
  s.alive = false;
  s.entries.clear();
  s.layerWatch.clear();
  s.freeSlots.clear();
  for (auto& list : s.lists) list.clear();
  s.previous.Clear();
  s.next.Clear();
  s.current.clear();
  s.fresh.clear();
  s.events.clear();
  s.filterChanged = false;
  s.keptIgnored = 0;
}

// Sends OnTriggerEnter2D(other) to the enabled behaviours of `self`'s object, re-checking both
// colliders before each call: a handler may deactivate or destroy either side.
void Send(const Side& selfSide, const Side& otherSide) {
  Collider2D* self = Live(selfSide);
  if (!self) return;
  GameObject* go = self->gameObject();
  // Components added by a handler join from the next event on this object, not this one.
  const size_t count = go->components().size();
  for (size_t i = 0; i < count && i < go->components().size(); ++i) {
    Collider2D* other = Live(otherSide);
    if (!other || !Live(selfSide)) return;
    auto* behaviour = dynamic_cast<Behaviour*>(go->components()[i].get());
    if (!behaviour || behaviour->IsDestroyPending() || !behaviour->isActiveAndEnabled()) continue;
    behaviour->OnTriggerEnter2D(*other);
  }
}

// The pair pass ---------------------------------------------------------------------------------

int32_t CellOf(float v) {
  // Clamped so that far-away or huge shapes stay in range; they are still tested exactly.
  const float f = std::clamp(v * kInvCellSize, -1.0e9f, 1.0e9f);
  const auto i = static_cast<int32_t>(f);
  return f < static_cast<float>(i) ? i - 1 : i;  // floor without a library call
}

uint32_t HashCell(int32_t x, int32_t y) {
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
  return h ^ (h >> 16);
}

// Records the pair of slots a and b if they may raise events and overlap exactly. `lookUpIgnored`:
// a pair on ignored layers is kept only if it was already overlapping at the previous step.
void TryPair(State& s, uint32_t a, uint32_t b, bool lookUpIgnored) {
  const Entry& ea = s.entries[a];
  const Entry& eb = s.entries[b];
  if (!(ea.trigger || eb.trigger) || ea.gameObject == eb.gameObject) return;
  const bool ignored = PhysicsWorld::IgnoresLayers(ea.layer, eb.layer);
  if (ignored && !lookUpIgnored) return;
  if (!Overlap(ea.box, eb.box) || !Overlap(ea.shape, eb.shape)) return;
  const Pair p = a < b ? Pair{uint64_t{a} << 32 | b, ea.generation, eb.generation}
                       : Pair{uint64_t{b} << 32 | a, eb.generation, ea.generation};
  if (ignored) {
    if (!s.previous.Contains(p)) return;
    ++s.keptIgnored;
  }
  s.current.push_back(p);
}

// Finds the overlapping pairs of this step into `current`. A list pairs through a hashed
// uniform grid (rebuilt each step into reused buffers) only with the other long lists it may pair
// with; the entries of short lists and the shapes too large for the grid are tested directly against
// the lists they may pair with.
void FindPairs(State& s) {
  const bool lookUpIgnored = s.filterChanged || s.keptIgnored > 0;
  s.filterChanged = false;
  s.keptIgnored = 0;
  s.current.clear();
  s.items.clear();
  s.direct.clear();

  uint64_t occupied = 0, small = 0;
  for (int l = 0; l < kLists; ++l) {
    if (s.lists[l].empty()) continue;
    occupied |= uint64_t{1} << l;
    if (s.lists[l].size() <= kDirectListSize) small |= uint64_t{1} << l;
  }
  const auto with = [&](int l) { return (lookUpIgnored ? kAllLists : CollidesWith(s, l)) & occupied; };
  const uint64_t longLists = occupied & ~small;
  uint64_t gridded = 0;
  for (int l = 0; l < kLists; ++l)
    if ((longLists >> l & 1) && (with(l) & longLists) != 0) gridded |= uint64_t{1} << l;

  for (int l = 0; l < kLists; ++l) {
    if (!(occupied >> l & 1)) continue;
    const bool shortList = small >> l & 1, inGrid = gridded >> l & 1, pairs = with(l) != 0;
    for (uint32_t slot : s.lists[l]) {
      Entry& e = s.entries[slot];
      e.direct = false;
      if (!e.placed || !pairs || !(shortList || inGrid)) continue;
      if (!shortList) {
        const int32_t x0 = CellOf(e.box.minX), y0 = CellOf(e.box.minY);
        const int32_t x1 = CellOf(e.box.maxX), y1 = CellOf(e.box.maxY);
        if ((int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1) <= kMaxGridCells) {
          for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
              s.items.push_back({x, y, x0, y0, e.box, slot, 0, static_cast<uint8_t>(l), e.trigger});
          continue;
        }
      }
      e.direct = true;
      s.direct.push_back(slot);
    }
  }

  // Counting sort of the cell items into hash buckets.
  const size_t bucketCount = std::bit_ceil(std::max<size_t>(16, s.items.size()));
  const uint32_t mask = static_cast<uint32_t>(bucketCount - 1);
  s.bucketStart.assign(bucketCount + 1, 0);
  for (GridItem& it : s.items) {
    it.bucket = HashCell(it.x, it.y) & mask;
    ++s.bucketStart[it.bucket + 1];
  }
  for (size_t i = 1; i <= bucketCount; ++i) s.bucketStart[i] += s.bucketStart[i - 1];
  if (s.sorted.capacity() < s.items.size()) s.sorted.reserve(s.items.capacity());  // grows as `items` does
  s.sorted.resize(s.items.size());
  // bucketStart[b] serves as the write cursor of bucket b and ends as the start of bucket b + 1.
  for (const GridItem& it : s.items) s.sorted[s.bucketStart[it.bucket]++] = it;

  // The scatter is stable and the items were made list by list, so each bucket holds runs of one list:
  // two runs whose lists never pair (a crowd on a layer ignored with itself) are skipped whole.
  uint32_t begin = 0;
  for (size_t b = 0; b < bucketCount; ++b) {
    const uint32_t end = s.bucketStart[b];
    for (uint32_t runA = begin; runA < end;) {
      const uint8_t listA = s.sorted[runA].list;
      uint32_t endA = runA + 1;
      while (endA < end && s.sorted[endA].list == listA) ++endA;
      const uint64_t with = lookUpIgnored ? kAllLists : CollidesWith(s, listA);
      for (uint32_t runB = runA; runB < end;) {
        const uint8_t listB = s.sorted[runB].list;
        uint32_t endB = runB + 1;
        while (endB < end && s.sorted[endB].list == listB) ++endB;
        if (with >> listB & 1) {
          for (uint32_t i = runA; i < endA; ++i) {
            const GridItem& gi = s.sorted[i];
            for (uint32_t j = runB == runA ? i + 1 : runB; j < endB; ++j) {
              const GridItem& gj = s.sorted[j];
              // Another cell with the same hash, no trigger on either side, or apart.
              if (gi.x != gj.x || gi.y != gj.y || !(gi.trigger || gj.trigger) || !Overlap(gi.box, gj.box)) continue;
              // A pair sharing several cells is taken in one of them: the cell of its boxes' common corner.
              if (std::max(gi.lowX, gj.lowX) != gi.x || std::max(gi.lowY, gj.lowY) != gi.y) continue;
              TryPair(s, gi.slot, gj.slot, lookUpIgnored);
            }
          }
        }
        runB = endB;
      }
      runA = endA;
    }
    begin = end;
  }

  // Direct entries against every placed entry of the lists they may pair with; a pair of two direct
  // entries is taken once, by the lower slot.
  for (uint32_t slot : s.direct) {
    const Entry& e = s.entries[slot];
    const uint64_t lists = with(ListOf(e.layer));
    for (int l = 0; l < kLists; ++l) {
      if (!(lists >> l & 1)) continue;
      for (uint32_t other : s.lists[l]) {
        const Entry& o = s.entries[other];
        if (other == slot || !o.placed || (o.direct && other < slot)) continue;
        TryPair(s, slot, other, lookUpIgnored);
      }
    }
  }
}

// Queries ----------------------------------------------------------------------------------------

template <typename Test>
void Query(const Aabb& area, Test test, int layerMask, PhysicsWorld::Visitor visit, void* context) {
  State& s = S();
  if (!s.alive) return;
  // Only the lists in the mask need their shapes up to date, synced as they are walked.
  SyncLayers(s);
  for (uint32_t mask = static_cast<uint32_t>(layerMask); mask != 0; mask &= mask - 1) {
    const auto& list = s.lists[std::countr_zero(mask)];
    // The visitors are Physics2D's own and never change the world; by index all the same.
    for (size_t i = 0; i < list.size(); ++i) {
      Entry& e = s.entries[list[i]];
      if (NeedsSync(e)) Apply(e);
      if (!e.placed || !Overlap(e.box, area) || !test(e.shape) || !Usable(e)) continue;
      if (!visit(e.collider, context)) return;
    }
  }
}

void QueryShape(const Shape& shape, int layerMask, PhysicsWorld::Visitor visit, void* context) {
  Query(
      BoundsOf(shape), [&shape](const Shape& other) { return Overlap(shape, other); }, layerMask, visit, context);
}

bool FiniteQuery(const char* what, std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) {
      Debug::LogError(std::string("Physics2D.") + what + ": the query position, size or angle is not finite");
      return false;
    }
  return true;
}

}  // namespace

ColliderPlacement PhysicsWorld::Place(const Collider2D& collider) {
  const Transform* t = collider.transform();
  ColliderPlacement p;
  const Vector3 position = t->position();
  p.position = {position.x, position.y};
  p.z = position.z;
  const Vector3 right = t->rotation() * Vector3::right();
  p.angle = std::atan2(right.y, right.x);
  const Vector3 scale = t->lossyScale();
  const Vector2 offset = collider.offset();
  p.center = {offset.x * scale.x, offset.y * scale.y};
  if (collider.kind() == Collider2D::Kind::Circle) {
    const float r = static_cast<const CircleCollider2D&>(collider).radius();
    p.radius = r * std::fmax(std::fabs(scale.x), std::fabs(scale.y));
  } else {
    const Vector2 size = static_cast<const BoxCollider2D&>(collider).size();
    p.halfSize = {0.5f * size.x * std::fabs(scale.x), 0.5f * size.y * std::fabs(scale.y)};
  }
  return p;
}

void PhysicsWorld::AddBody(Collider2D& collider) {
  if (collider.physicsSlot_ >= 0) return;
  State& s = S();
  EnsureHook();
  s.alive = true;
  uint32_t slot;
  if (!s.freeSlots.empty()) {
    slot = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(s.entries.size());
    s.entries.emplace_back();
    s.layerWatch.push_back({&kFreeSlotLayer, kNoLayer});
  }
  Entry& e = s.entries[slot];
  const uint32_t generation = e.generation + 1;
  e = Entry{};
  e.generation = generation;
  e.collider = &collider;
  e.handle = collider.handle();
  e.gameObject = collider.gameObject();
  e.transform = collider.transform();
  e.layer = e.gameObject->layer;
  s.layerWatch[slot] = {&e.gameObject->layer, e.layer};
  e.trigger = collider.isTrigger();
  ListAdd(s, slot);
  // Placed now so that a query right after sees it; a broken placement parks it until valid.
  Apply(e);
  e.dirty = !e.placed;
  collider.physicsSlot_ = static_cast<int32_t>(slot);
  ++s.bodyCount;
}

void PhysicsWorld::RemoveBody(Collider2D& collider) {
  if (collider.physicsSlot_ < 0) return;
  State& s = S();
  const auto slot = static_cast<uint32_t>(collider.physicsSlot_);
  collider.physicsSlot_ = -1;
  ListRemove(s, slot);
  s.layerWatch[slot] = {&kFreeSlotLayer, kNoLayer};
  Entry& e = s.entries[slot];
  // The generation stays with the slot: its pairs from before are not the next collider's.
  const uint32_t generation = e.generation;
  e = Entry{};
  e.generation = generation;
  s.freeSlots.push_back(slot);
  --s.bodyCount;
  FreeWorldIfEmpty();
}

void PhysicsWorld::SetIgnoreLayers(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
    Debug::LogError("Physics2D.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(layer1) + " and " +
                    std::to_string(layer2));
    return;
  }
  State& s = S();
  auto& m = s.ignoredLayers;
  const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
  if (ignore) {
    m[layer1] |= bit2;
    m[layer2] |= bit1;
  } else {
    m[layer1] &= ~bit2;
    m[layer2] &= ~bit1;
  }
  s.filterChanged = true;
}

void PhysicsWorld::ResetLayerCollisions() {
  State& s = S();
  s.ignoredLayers.fill(0);
  s.filterChanged = true;
}

bool PhysicsWorld::IgnoresLayers(int layer1, int layer2) {
  if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
  return (S().ignoredLayers[layer1] >> layer2 & 1u) != 0;
}

void PhysicsWorld::MarkDirty(Collider2D& collider) {
  if (collider.physicsSlot_ >= 0) S().entries[collider.physicsSlot_].dirty = true;
}

void PhysicsWorld::Refilter(Collider2D& collider) {
  if (collider.physicsSlot_ < 0) return;
  // Read at every step: a pair left out before can begin at the next one.
  S().entries[collider.physicsSlot_].trigger = collider.isTrigger();
}

void PhysicsWorld::SyncAll() {
  State& s = S();
  SyncLayers(s);
  for (Entry& e : s.entries)
    if (e.collider && NeedsSync(e)) Apply(e);
}

bool PhysicsWorld::TestPoint(const Collider2D& collider, Vector2 point) {
  if (collider.physicsSlot_ < 0 || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  Entry& e = S().entries[collider.physicsSlot_];
  if (NeedsSync(e)) Apply(e);
  return e.placed && PointIn(e.shape, point.x, point.y);
}

void PhysicsWorld::QueryCircle(Vector2 center, float radius, int layerMask, Visitor visit, void* context) {
  if (!FiniteQuery("OverlapCircle", {center.x, center.y, radius})) return;
  Shape circle;
  circle.x = center.x;
  circle.y = center.y;
  circle.hx = circle.hy = std::fabs(radius);
  QueryShape(circle, layerMask, visit, context);
}

void PhysicsWorld::QueryBox(Vector2 center, Vector2 size, float angleDegrees, int layerMask, Visitor visit,
                            void* context) {
  if (!FiniteQuery("OverlapBox", {center.x, center.y, size.x, size.y, angleDegrees})) return;
  Shape box;
  box.circle = false;
  box.x = center.x;
  box.y = center.y;
  box.c = std::cos(angleDegrees * Mathf::Deg2Rad);
  box.s = std::sin(angleDegrees * Mathf::Deg2Rad);
  box.hx = 0.5f * std::fabs(size.x);
  box.hy = 0.5f * std::fabs(size.y);
  QueryShape(box, layerMask, visit, context);
}

void PhysicsWorld::QueryPoint(Vector2 point, int layerMask, Visitor visit, void* context) {
  if (!FiniteQuery("OverlapPoint", {point.x, point.y})) return;
  Query(
      Aabb{point.x, point.y, point.x, point.y}, [point](const Shape& sh) { return PointIn(sh, point.x, point.y); },
      layerMask, visit, context);
}

void PhysicsWorld::Step() {
  State& s = S();
  if (!s.alive || s.busy) return;
  // Cleared even if a handler throws, so that physics is not left switched off.
  struct Busy {
    State& s;
    explicit Busy(State& state) : s(state) { s.busy = true; }
    ~Busy() {
      s.events.clear();
      s.busy = false;
      FreeWorldIfEmpty();
    }
  } busy(s);
  SyncAll();
  FindPairs(s);
  // New pairs: overlapping now but not at the last step (same slots and generations), sent in the
  // order of their slots. Found and recorded before any game code runs.
  s.fresh.clear();
  s.next.Reset(s.current.size());
  for (const Pair& p : s.current) {
    if (!s.previous.Contains(p)) s.fresh.push_back(p);
    s.next.Insert(p);
  }
  std::swap(s.previous, s.next);
  s.current.clear();
  std::sort(s.fresh.begin(), s.fresh.end());
  s.events.clear();
  for (const Pair& p : s.fresh) {
    const auto a = static_cast<uint32_t>(p.key >> 32), b = static_cast<uint32_t>(p.key);
    s.events.push_back({{a, p.generationA, s.entries[a].handle}, {b, p.generationB, s.entries[b].handle}});
  }
  for (size_t i = 0; i < s.events.size(); ++i) {
    const BeginEvent ev = s.events[i];
    Send(ev.a, ev.b);
    Send(ev.b, ev.a);
  }
}

int PhysicsWorld::BodyCount() { return S().bodyCount; }
bool PhysicsWorld::HasWorld() { return S().alive; }

}  // namespace platform
