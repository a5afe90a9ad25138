/*
 * Emits particles at a steady rate and in timed bursts, moves them in world space and draws each
 * as a quad. A step ages and moves the live particles, then emits new ones through Emit, which
 * enforces the cap. Playback flags govern emission only; live particles are simulated and drawn
 * whatever the flags say.
 */
#include "platform/render/particle_system.h"

#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;

// Equal bounds use up no random number, so turning a fixed value into a range shifts the later
// values of a seeded run.
float Pick(const ParticleSystem::Range& r) { return r.min == r.max ? r.min : Random::Range(r.min, r.max); }

const Sprite* CircleSprite() {
  static const std::shared_ptr<Sprite> circle = [] {
    static constexpr char kSvg[] =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
        "<circle cx=\"32\" cy=\"32\" r=\"32\" fill=\"#ffffff\"/></svg>";
    // The size less one leaves out the literal's terminating null.
    std::vector<std::byte> bytes(sizeof(kSvg) - 1);
    std::memcpy(bytes.data(), kSvg, bytes.size());
    auto s = Sprite::FromBytes("ParticleCircle", std::move(bytes), true);
    s->pixelsPerUnit = 64;
    return s;
  }();
  return circle.get();
}

}  // namespace

// A negative cap becomes 0. Lowering the cap neither shrinks the storage nor removes live
// particles.
void ParticleSystem::Reserve() {
  if (maxParticles < 0) maxParticles = 0;
  if (particles_.capacity() < static_cast<size_t>(maxParticles)) particles_.reserve(static_cast<size_t>(maxParticles));
}

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::Start() {
  hasStarted_ = true;
  // Here rather than in Awake, so that settings made right after AddComponent (playOnAwake = false) count.
  if (playOnAwake && !controlled_) Play();
}

void ParticleSystem::OnEnable() {
  WorldRenderer::OnEnable();
  // An enable before Start does nothing here, which leaves the first automatic play to Start.
  if (hasStarted_ && playOnAwake && !playing_) Play();
}

void ParticleSystem::Play() {
  controlled_ = true;
  Reserve();
  // A system that is only waiting for its last particles passes this test and begins a new cycle.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  emitAccumulator_ = 0;
}

void ParticleSystem::Stop() {
  controlled_ = true;
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  Reserve();
  // Particles over the cap are dropped, not postponed: with 998 live and a cap of 1000, Emit(5)
  // adds 2.
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(maxParticles); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Particle p;
  Vector3 origin = transform()->position();
  Vector2 dir, offset;
  if (shape == Shape::Cone) {
    // With no rotation, up is 90 degrees, so an angle of 25 gives directions from 65 to 115
    // degrees and a base lying along the x axis.
    float up = RotationZ(*transform()) + 90.0f;
    float a = (up + Random::Range(-angle, angle)) * Mathf::Deg2Rad;
    dir = {std::cos(a), std::sin(a)};
    float u = up * Mathf::Deg2Rad;
    offset = Vector2(std::cos(u - Mathf::PI / 2), std::sin(u - Mathf::PI / 2)) * Random::Range(-radius, radius);
  } else {
    dir = Random::onUnitCircle();
    // The square root spreads particles evenly by area: a random 0.25 gives half the radius, and
    // that inner disc holds a quarter of the area.
    offset = dir * (radius * std::sqrt(Random::value()));
  }
  p.position = Vector2(origin.x, origin.y) + offset;
  // The floor keeps the division by lifetime in Draw finite. The order of the random picks here is
  // part of what makes a seeded run repeat.
  p.lifetime = std::fmax(Pick(startLifetime), 1e-4f);
  p.velocity = dir * Pick(startSpeed);
  p.size = Pick(startSize);
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::FireBursts(float from, float to) {
  for (const Burst& b : bursts) {
    for (int k = 0; k < std::max(b.cycles, 1); ++k) {
      float t = b.time + static_cast<float>(k) * b.interval;
      // The window excludes its end, so a burst on the border of two steps fires only in the
      // second.
      if (t >= from && t < to) Emit(b.count);
    }
  }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Live particles first; the ones emitted this step start at age 0.
  const float fall = gravityModifier * kGravity * dt;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still processed in
      // this step. Particle order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= fall;
    p.position += p.velocity * dt;
    ++i;
  }

  if (emitting_) {
    const float cycle = std::fmax(duration, 1e-3f);
    float from = time_, to = time_ + dt;
    float emitTime = dt;
    if (to >= cycle && !loop) {
      // Only the rest of the cycle emits. It turns negative if duration was lowered below the
      // current time, hence the clamp to 0 below.
      emitTime = cycle - from;
      to = cycle;
    }
    emitAccumulator_ += rateOverTime * std::fmax(emitTime, 0.0f);
    // The fraction carries over: rate 10 with steps of 0.25 gives 2.5, so 2 are emitted, and the
    // next step reaches 3.0 and emits 3.
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    Emit(n);
    // For a looping 5 second cycle at 4.8, a step of 5.5 reaches 10.3: bursts fire over 4.8..5,
    // then 0..5, then 0..0.3, and time becomes 0.3.
    if (to >= cycle) {
      FireBursts(from, cycle);
      if (loop) {
        // Whole cycles skipped by a long step fire their bursts once each.
        to -= cycle;
        while (to >= cycle) {
          FireBursts(0, cycle);
          to -= cycle;
        }
        FireBursts(0, to);
        time_ = to;
      } else {
        time_ = cycle;
        emitting_ = false;
      }
    } else {
      FireBursts(from, to);
      time_ = to;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::SizeFactor(float t) const {
  return sizeOverLifetime.length() == 0 ? 1.0f : sizeOverLifetime.Evaluate(t);
}

void ParticleSystem::Draw(DrawList& list, const WorldView& view) const {
  if (particles_.empty()) return;
  // The Sprite shape with no sprite set falls back to the circle.
  const Sprite* look = particleShape == ParticleShape::Square             ? Sprite::White().get()
                       : particleShape == ParticleShape::Sprite && sprite ? sprite.get()
                                                                          : CircleSprite();
  Vector2 lookSize = look->size();
  float aspect = lookSize.y > 0 ? lookSize.x / lookSize.y : 1.0f;
  bool tinted = !(endColor == Color::white());
  for (const Particle& p : particles_) {
    float t = p.age / p.lifetime;
    float side = p.size * SizeFactor(t) * view.pixelsPerUnit;
    if (side <= 0) continue;
    // The particle's size is its longer side: at 40 pixels, aspect 2 gives 40 by 20 and aspect 0.5
    // gives 20 by 40.
    float w = aspect >= 1 ? side : side * aspect, h = aspect >= 1 ? side / aspect : side;
    Vector2 c = view.ToScreen(p.position);
    if (!view.Visible(c, side)) continue;
    Color color = tinted ? p.color * Color::Lerp(Color::white(), endColor, t) : p.color;
    if (color.a <= 0) continue;
    list.AddQuad(look, material, Rect(c.x - w / 2, c.y - h / 2, w, h), color);
  }
}

}  // namespace platform
