#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/ease_formulas.h"
#include "platform/tween/tween_internal.h"

namespace platform {

namespace {

constexpr uint32_t kChunkShift = 8;
constexpr uint32_t kChunkSize = 1u << kChunkShift;
constexpr uint32_t kNoSlot = UINT32_MAX;
constexpr size_t kPrefetchAhead = 8;

static_assert(sizeof(Tween) == 128, "a running value tween should read exactly two cache lines");

// Tweens live in chunks that never move: the hot records (Tween) in one array per chunk, their
// cold records beside them. `active` lists the tweens in creation order. Ended tweens stay in
// `active` (and keep their storage) until the list is compacted, which happens only when no tween
// code is running, so a callback never sees its own storage recycled under it.
struct Manager {
  std::vector<std::unique_ptr<Tween[]>> hot;
  std::vector<std::unique_ptr<TweenCold[]>> cold;
  std::vector<Tween*> active;
  uint32_t slotCount = 0;
  uint32_t freeHead = kNoSlot;
  int endedInList = 0;
  int callbackDepth = 0;
  bool updating = false;

  Tween& At(uint32_t slot) { return hot[slot >> kChunkShift][slot & (kChunkSize - 1)]; }
  TweenCold& ColdAt(uint32_t slot) { return cold[slot >> kChunkShift][slot & (kChunkSize - 1)]; }
  bool CanCompact() const { return !updating && callbackDepth == 0; }
};

Manager g;

struct CallbackScope {
  CallbackScope() { ++g.callbackDepth; }
  ~CallbackScope() { --g.callbackDepth; }
};

void ReportException(const char* what) {
  Debug::LogError(std::string("Tween callback threw: ") + what + "; the tween was ended");
}

[[gnu::always_inline]] inline TweenValue Lerp(const TweenValue& a, const TweenValue& b, float e) {
  float k = 1.0f - e;  // exact at e = 0 and e = 1
  return {a.x * k + b.x * e, a.y * k + b.y * e, a.z * k + b.z * e, a.w * k + b.w * e};
}

// Components of `value` on `axes`, the others from `rest`.
TweenValue Masked(const TweenValue& rest, const TweenValue& value, uint8_t axes) {
  return {(axes & 1) ? value.x : rest.x, (axes & 2) ? value.y : rest.y, (axes & 4) ? value.z : rest.z,
          (axes & 8) ? value.w : rest.w};
}

TweenValue Add(const TweenValue& a, const TweenValue& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// A decaying oscillation: 0 at e = 0 and e = 1, first swing towards the punch, swings back
// scaled by `elasticity`.
float PunchShape(float e, float vibrato, float elasticity) {
  float s = std::sin(Mathf::PI * vibrato * e) * (1.0f - e);
  return s < 0.0f ? s * elasticity : s;
}


void SetFlag(uint8_t& flags, uint8_t flag, bool on) {
  if (on) {
    flags |= flag;
  } else {
    flags &= static_cast<uint8_t>(~flag);
  }
}

}  // namespace

// ---- Tween --------------------------------------------------------------------------------------

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  flags_ &= ~kHasCurve;
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  AnimationCurve& mine = TweenAccess::Cold(*this).curve;
  if (&curve != &mine) mine = curve;  // vector assignment reuses the slot's capacity
  flags_ |= kHasCurve;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (flags_ & kStarted) return *this;
  TweenCold& c = TweenAccess::Cold(*this);
  c.delay = seconds > 0.0f ? seconds : 0.0f;  // NaN counts as no delay
  SetFlag(flags_, kInDelay, c.delay > 0.0f);
  return *this;
}

Tween& Tween::SetLoops(int n, LoopType type) {
  loops_ = static_cast<int16_t>(n < 0 ? -1 : std::clamp(n, 1, 32767));
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  SetFlag(flags_, kUnscaled, unscaled);
  return *this;
}

Tween& Tween::SetTarget(Component* target) {
  if (!target) return SetTarget(static_cast<Object*>(nullptr));
  TweenCold& c = TweenAccess::Cold(*this);
  c.target = target;
  targetHandle_ = target->handle();
  GameObject* owner = target->gameObject();
  c.ownerHandle = owner ? owner->handle() : ObjectHandle{};
  flags_ |= kHasTarget;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (auto* component = dynamic_cast<Component*>(target)) return SetTarget(component);
  TweenCold& c = TweenAccess::Cold(*this);
  c.target = target;
  c.ownerHandle = {};
  targetHandle_ = target ? target->handle() : ObjectHandle{};
  SetFlag(flags_, kHasTarget, target != nullptr);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (!(flags_ & kStarted)) SetFlag(flags_, kRelative, relative);
  return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
  TweenCold& c = TweenAccess::Cold(*this);
  c.onUpdate = std::move(callback);
  SetFlag(flags_, kHasOnUpdate, static_cast<bool>(c.onUpdate));
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  TweenAccess::Cold(*this).onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
  TweenAccess::Cold(*this).onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (state_ != kPlaying) return;
  TweenCold& c = TweenAccess::Cold(*this);
  bool targetGone =
      ((flags_ & kHasTarget) && !targetHandle_.IsAlive()) || (kind_ != kValue && !c.transformHandle.IsAlive());
  if (targetGone) {
    TweenAccess::End(*this);
    return;
  }
  if (!complete) {
    TweenAccess::End(*this);
    if (c.onKill) TweenAccess::Call(*this, c.onKill);
    return;
  }
  CallbackScope scope;
  try {
    if (!(flags_ & kStarted)) {
      flags_ &= ~kInDelay;
      TweenAccess::StartPlaying(*this);
      if (state_ != kPlaying) return;
    }
    if (loops_ < 0) {
      completedLoops_ &= ~1u;  // an endless tween completes on the end value of a forward play
    } else {
      completedLoops_ = static_cast<uint32_t>(loops_ - 1);
    }
    progress_ = 1.0f;
    // Ended first: a Kill or Complete reaching this tween from its own setter or callbacks does
    // nothing, so completing can never recurse.
    TweenAccess::End(*this);
    TweenAccess::Apply(*this);
    if (flags_ & kHasOnUpdate) c.onUpdate();
  } catch (const std::exception& e) {
    ReportException(e.what());
    if (state_ == kPlaying) TweenAccess::End(*this);
    return;
  } catch (...) {
    ReportException("unknown exception");
    if (state_ == kPlaying) TweenAccess::End(*this);
    return;
  }
  TweenAccess::EndCallbacks(*this);
}

float Tween::Elapsed(bool includeLoops) const {
  float plays = includeLoops ? static_cast<float>(completedLoops_) + progress_ : progress_;
  return plays * TweenAccess::Cold(*this).duration;
}

float Tween::Duration(bool includeLoops) const {
  float one = TweenAccess::Cold(*this).duration;
  if (!includeLoops) return one;
  return loops_ < 0 ? std::numeric_limits<float>::infinity() : one * static_cast<float>(loops_);
}

TweenHandle Tween::handle() const { return {slot_, TweenAccess::Cold(*this).generation}; }

Object* Tween::target() const { return (flags_ & kHasTarget) ? TweenAccess::Cold(*this).target : nullptr; }

// ---- Manager internals --------------------------------------------------------------------------

TweenCold& TweenAccess::Cold(const Tween& tween) { return g.ColdAt(tween.slot_); }

void TweenAccess::Grow() {
  std::unique_ptr<Tween[]> hot(new Tween[kChunkSize]);
  std::unique_ptr<TweenCold[]> cold(new TweenCold[kChunkSize]);
  uint32_t base = g.slotCount;
  // Link the new slots in order so that low slots are used first.
  for (uint32_t i = 0; i < kChunkSize; ++i) {
    hot[i].slot_ = base + i;
    cold[i].nextFree = i + 1 < kChunkSize ? base + i + 1 : g.freeHead;
  }
  g.freeHead = base;
  g.hot.push_back(std::move(hot));
  g.cold.push_back(std::move(cold));
  g.slotCount += kChunkSize;
  if (g.active.capacity() < g.slotCount) g.active.reserve(g.slotCount);
}

Tween& TweenAccess::Allocate() {
  if (g.freeHead == kNoSlot) Grow();
  uint32_t slot = g.freeHead;
  Tween& t = g.At(slot);
  TweenCold& c = g.ColdAt(slot);
  g.freeHead = c.nextFree;
  // Callbacks were released when the slot was freed; clearing again costs nothing and keeps a
  // stale Tween& written after its tween ended from leaking into this one. The curve keeps its
  // key storage.
  t.setter_ = nullptr;
  c.getter = nullptr;
  c.onUpdate = nullptr;
  c.onComplete = nullptr;
  c.onKill = nullptr;
  t.from_ = t.to_ = TweenValue();
  t.progress_ = t.invDuration_ = 0;
  t.targetHandle_ = ObjectHandle{};
  t.completedLoops_ = 0;
  t.loops_ = 1;
  t.state_ = Tween::kPlaying;
  t.kind_ = Tween::kValue;
  t.ease_ = Ease::OutQuad;
  t.loopType_ = LoopType::Restart;
  t.flags_ = 0;
  t.instant_ = false;
  c.duration = c.delay = 0;
  c.axes = 15;
  c.rotateMode = RotateMode::Shortest;
  c.nextFree = kNoSlot;
  c.transform = nullptr;
  c.transformHandle = c.ownerHandle = ObjectHandle{};
  c.target = nullptr;
  c.vibrato = c.elasticity = 0;
  c.end = TweenValue();
  g.active.push_back(&t);
  return t;
}

void TweenAccess::SetDuration(Tween& t, float duration) {
  // Below a microsecond a play could not be stepped through: it is instant.
  t.instant_ = !(duration >= 1e-6f);
  Cold(t).duration = t.instant_ ? 0.0f : duration;
  t.invDuration_ = t.instant_ ? std::numeric_limits<float>::infinity() : 1.0f / duration;
}

void TweenAccess::End(Tween& t) {
  t.state_ = Tween::kEnded;
  ++Cold(t).generation;
  ++g.endedInList;
}

void TweenAccess::Call(Tween& t, const TweenCallback& callback) {
  CallbackScope scope;
  try {
    callback();
  } catch (const std::exception& e) {
    ReportException(e.what());
  } catch (...) {
    ReportException("unknown exception");
  }
}

void TweenAccess::Finish(Tween& t) {
  End(t);
  EndCallbacks(t);
}

void TweenAccess::EndCallbacks(Tween& t) {
  TweenCold& c = Cold(t);
  if (c.onComplete) Call(t, c.onComplete);
  if (c.onKill) Call(t, c.onKill);
}

void TweenAccess::StartPlaying(Tween& t) {
  t.flags_ |= Tween::kStarted;
  TweenCold& c = Cold(t);
  Transform* tr = c.transform;
  switch (t.kind_) {
    case Tween::kValue:
      if (t.flags_ & Tween::kHasGetter) t.from_ = c.getter();
      break;
    case Tween::kMove:
      t.from_ = tr->position();
      break;
    case Tween::kLocalMove:
      t.from_ = tr->localPosition();
      break;
    case Tween::kScale:
    case Tween::kPunchScale:
      t.from_ = tr->localScale();
      break;
    case Tween::kRotate:
      t.from_ = tr->eulerAngles();
      break;
    case Tween::kLocalRotate:
      t.from_ = tr->localEulerAngles();
      break;
  }
  if (t.state_ != Tween::kPlaying) return;  // the getter ended it
  if (t.kind_ == Tween::kPunchScale) {
    t.to_ = Masked(TweenValue(), c.end, c.axes);  // the punch offset
    return;
  }
  TweenValue end = (t.flags_ & Tween::kRelative) ? Add(t.from_, c.end) : c.end;
  t.to_ = Masked(t.from_, end, c.axes);
  if ((t.kind_ == Tween::kRotate || t.kind_ == Tween::kLocalRotate) && c.rotateMode == RotateMode::Shortest) {
    t.from_.x = t.to_.x + Mathf::DeltaAngle(t.to_.x, t.from_.x);
    t.from_.y = t.to_.y + Mathf::DeltaAngle(t.to_.y, t.from_.y);
    t.from_.z = t.to_.z + Mathf::DeltaAngle(t.to_.z, t.from_.z);
  }
}

// The play position has reached the end of a play (or is NaN: an instant tween stepped by 0).
// Starts the next plays or ends on the last; true when the last play has ended.
bool TweenAccess::Wrap(Tween& t) {
  if (t.instant_) {
    // Lands on the end of its last play; an endless one holds the end of its first.
    t.progress_ = 1.0f;
    if (t.loops_ < 0) return false;
    t.completedLoops_ = static_cast<uint32_t>(t.loops_ - 1);
    return true;
  }
  float wraps = std::floor(t.progress_);
  if (t.loops_ >= 0) {
    float playsLeft = static_cast<float>(static_cast<uint32_t>(t.loops_ - 1) - t.completedLoops_);
    if (wraps > playsLeft) {
      t.completedLoops_ = static_cast<uint32_t>(t.loops_ - 1);
      t.progress_ = 1.0f;
      return true;
    }
  }
  t.completedLoops_ += static_cast<uint32_t>(std::min(wraps, 1.0e9f));
  t.progress_ -= wraps;
  return false;
}

bool TweenAccess::Advance(Tween& t, float dt) {
  float p = t.progress_ + dt * t.invDuration_;
  t.progress_ = p;
  return p < 1.0f ? false : Wrap(t);  // NaN goes to Wrap too
}

void TweenAccess::Apply(Tween& t) {
  float u = t.progress_;
  if (t.loopType_ == LoopType::Yoyo && (t.completedLoops_ & 1u)) u = 1.0f - u;
  float e = (t.flags_ & Tween::kHasCurve) ? Cold(t).curve.Evaluate(u) : EaseEvaluate(t.ease_, u);
  if (t.kind_ == Tween::kValue) {
    t.setter_(Lerp(t.from_, t.to_, e));
    return;
  }
  TweenCold& c = Cold(t);
  Transform* tr = c.transform;
  Vector3 v;
  if (t.kind_ == Tween::kPunchScale) {
    float s = PunchShape(e, c.vibrato, c.elasticity);
    v = Vector3(t.from_.x + t.to_.x * s, t.from_.y + t.to_.y * s, t.from_.z + t.to_.z * s);
  } else {
    v = Lerp(t.from_, t.to_, e).As<Vector3>();
  }
  // A partial tween (MoveX, ...) writes only its axes, over what others did meanwhile.
  bool partial = (c.axes & TweenAccess::kXYZ) != TweenAccess::kXYZ;
  switch (t.kind_) {
    case Tween::kMove:
      tr->SetPosition(partial ? Masked(tr->position(), v, c.axes).As<Vector3>() : v);
      break;
    case Tween::kLocalMove:
      tr->SetLocalPosition(partial ? Masked(tr->localPosition(), v, c.axes).As<Vector3>() : v);
      break;
    case Tween::kScale:
    case Tween::kPunchScale:
      tr->SetLocalScale(v);
      break;
    case Tween::kRotate:
      tr->SetEulerAngles(v);
      break;
    case Tween::kLocalRotate:
      tr->SetLocalEulerAngles(v);
      break;
    case Tween::kValue:
      break;
  }
}

// Everything but a started, running value tween: transform tweens, delays, the first update.
void TweenAccess::SlowStep(Tween& t, float dt) {
  TweenCold& c = Cold(t);
  if (t.kind_ != Tween::kValue && !c.transformHandle.IsAlive()) {
    End(t);
    return;
  }
  if (t.flags_ & Tween::kInDelay) {
    c.delay -= dt;
    if (c.delay > 0.0f) return;
    dt = -c.delay;  // the rest of the step plays
    c.delay = 0;
    t.flags_ &= ~Tween::kInDelay;
  } else if (!(dt > 0.0f) && (t.flags_ & Tween::kStarted)) {
    return;  // its clock stands still: nothing would change
  }
  if (!(t.flags_ & Tween::kStarted)) {
    StartPlaying(t);
    if (t.state_ != Tween::kPlaying) return;
  }
  bool finished = Advance(t, dt);
  Apply(t);
  if (t.state_ != Tween::kPlaying) return;
  if (t.flags_ & Tween::kHasOnUpdate) {
    c.onUpdate();
    if (t.state_ != Tween::kPlaying) return;
  }
  if (finished) Finish(t);
}

[[gnu::always_inline]] inline void TweenAccess::Step(Tween& t, float dt) {
  const uint8_t flags = t.flags_;
  if ((flags & Tween::kHasTarget) && !t.targetHandle_.IsAlive()) {
    End(t);
    return;
  }
  if (t.kind_ != Tween::kValue || (flags & (Tween::kInDelay | Tween::kStarted)) != Tween::kStarted) {
    SlowStep(t, dt);
    return;
  }
  if (!(dt > 0.0f)) return;  // its clock stands still
  float p = t.progress_ + dt * t.invDuration_;
  t.progress_ = p;
  bool finished = p < 1.0f ? false : Wrap(t);
  float u = t.progress_;
  if (t.loopType_ == LoopType::Yoyo && (t.completedLoops_ & 1u)) u = 1.0f - u;
  float e = (flags & Tween::kHasCurve) ? Cold(t).curve.Evaluate(u) : detail::ease::EvaluateEase(t.ease_, u);
  t.setter_(Lerp(t.from_, t.to_, e));
  if (t.state_ != Tween::kPlaying) return;
  if (flags & Tween::kHasOnUpdate) {
    Cold(t).onUpdate();
    if (t.state_ != Tween::kPlaying) return;
  }
  if (finished) Finish(t);
}

void TweenAccess::Compact() {
  size_t kept = 0;
  for (Tween* t : g.active) {
    if (t->state_ == Tween::kPlaying) {
      g.active[kept++] = t;
      continue;
    }
    // Release the captures now; the rest is reset when the slot is taken again.
    TweenCold& c = Cold(*t);
    t->setter_ = nullptr;
    c.getter = nullptr;
    c.onUpdate = nullptr;
    c.onComplete = nullptr;
    c.onKill = nullptr;
    t->state_ = Tween::kFree;
    c.nextFree = g.freeHead;
    g.freeHead = t->slot_;
  }
  g.active.resize(kept);
  g.endedInList = 0;
}

// ---- Tweens -------------------------------------------------------------------------------------

void Tweens::Update() {
  if (g.updating) {
    Debug::LogError("Tweens::Update called from inside a tween callback; ignored");
    return;
  }
  g.updating = true;
  const float dt = Time::deltaTime;
  const float udt = Time::unscaledDeltaTime;
  // Tweens created during the loop are appended after `n` and first move next frame.
  const size_t n = g.active.size();
  size_t i = 0;
  while (i < n) {
    try {
      for (; i < n; ++i) {
        // The hot records are spread over chunks: fetch the ones a few places ahead.
        if (i + kPrefetchAhead < n) {
          const char* ahead = reinterpret_cast<const char*>(g.active[i + kPrefetchAhead]);
          __builtin_prefetch(ahead, 1);
          __builtin_prefetch(ahead + 64, 1);
        }
        Tween& t = *g.active[i];
        if (t.state_ != Tween::kPlaying) continue;
        TweenAccess::Step(t, (t.flags_ & Tween::kUnscaled) ? udt : dt);
      }
    } catch (const std::exception& e) {
      ReportException(e.what());
      if (g.active[i]->state_ == Tween::kPlaying) TweenAccess::End(*g.active[i]);
      ++i;
    } catch (...) {
      ReportException("unknown exception");
      if (g.active[i]->state_ == Tween::kPlaying) TweenAccess::End(*g.active[i]);
      ++i;
    }
  }
  g.updating = false;
  if (g.endedInList > 0 && g.callbackDepth == 0) TweenAccess::Compact();
}

void Tweens::Reset() {
  for (Tween* t : g.active) {
    if (t->state_ == Tween::kPlaying) TweenAccess::End(*t);
  }
  if (g.CanCompact()) TweenAccess::Compact();
}

void Tweens::Reserve(int capacity) {
  while (g.slotCount < static_cast<uint32_t>(std::max(capacity, 0))) TweenAccess::Grow();
  if (g.active.capacity() < g.slotCount) g.active.reserve(g.slotCount);
}

Tween* Tweens::Find(TweenHandle handle) {
  if (handle.slot >= g.slotCount) return nullptr;
  Tween& t = g.At(handle.slot);
  return g.ColdAt(handle.slot).generation == handle.generation && t.state_ == Tween::kPlaying ? &t : nullptr;
}

bool Tweens::IsActive(TweenHandle handle) { return Find(handle) != nullptr; }

void Tweens::Kill(TweenHandle handle, bool complete) {
  if (Tween* t = Find(handle)) t->Kill(complete);
}

int Tweens::Kill(Object* target, bool complete) {
  if (!target) return 0;
  const ObjectHandle h = target->handle();
  int count = 0;
  // Tweens created by the callbacks of these kills are not considered.
  const size_t n = g.active.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *g.active[i];
    if (t.state_ != Tween::kPlaying || !(t.flags_ & Tween::kHasTarget)) continue;
    if (t.targetHandle_ == h || TweenAccess::Cold(t).ownerHandle == h) {
      t.Kill(complete);
      ++count;
    }
  }
  if (g.CanCompact() && g.endedInList > 0) TweenAccess::Compact();
  return count;
}

int Tweens::KillAll(bool complete) {
  int count = 0;
  const size_t n = g.active.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *g.active[i];
    if (t.state_ != Tween::kPlaying) continue;
    t.Kill(complete);
    ++count;
  }
  if (g.CanCompact() && g.endedInList > 0) TweenAccess::Compact();
  return count;
}

int Tweens::ActiveCount() { return static_cast<int>(g.active.size()) - g.endedInList; }

Tween& Tweens::NewValueTween(TweenGetter&& getter, TweenSetter&& setter, TweenValue from, TweenValue end,
                             float duration) {
  Tween& t = TweenAccess::Allocate();
  TweenCold& c = TweenAccess::Cold(t);
  t.setter_ = std::move(setter);
  if (getter) {
    c.getter = std::move(getter);
    t.flags_ |= Tween::kHasGetter;
  } else {
    t.from_ = from;
  }
  c.end = end;
  TweenAccess::SetDuration(t, duration);
  return t;
}

Tween& TweenAccess::NewTransformTween(const char* factory, Transform* transform, Kind kind, Vector3 end, float duration,
                                      uint8_t axes) {
  Tween& t = Allocate();
  if (!transform) {
    Debug::LogError(std::string(factory) + ": null transform; no tween started");
    End(t);
    return t;
  }
  TweenCold& c = Cold(t);
  t.kind_ = kind;
  c.axes = axes;
  c.transform = transform;
  c.transformHandle = transform->handle();
  c.end = end;
  SetDuration(t, duration);
  t.SetTarget(static_cast<Component*>(transform));
  return t;
}

}  // namespace platform
