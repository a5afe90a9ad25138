#pragma once
// ParticleSystem: emits simple particles from its transform and simulates them in world space.
//
// Play starts emitting (a system already playing carries on); Stop ends emission while the live
// particles finish their lives; Clear removes the live particles. A system that does not loop
// stops emitting after `duration` and is no longer playing once its last particle has died.
// Time is the game's scaled time (the system pauses with the game) unless `useUnscaledTime`.
// Random values come from platform::Random, so a seeded run repeats exactly. Particle storage is
// reserved for `maxParticles`, so a warm system allocates nothing per frame.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/world_renderer.h"
#include "platform/tween/animation_curve.h"

namespace platform {

class Sprite;

class ParticleSystem : public WorldRenderer {
 public:
  // A start value: fixed, or drawn uniformly from [min, max] per particle.
  struct Range {
    float min = 0, max = 0;
    Range() = default;
    Range(float v) : min(v), max(v) {}  // NOLINT: a fixed value reads naturally
    Range(float lo, float hi) : min(lo), max(hi) {}
  };
  // `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
  struct Burst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
  };
  enum class Shape { Circle, Cone };
  enum class ParticleShape { Circle, Square, Sprite };
  struct Particle {
    Vector2 position;  // world units
    Vector2 velocity;  // world units per second
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
  };

  // Main.
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;  // plays when first started and on each re-enable
  bool useUnscaledTime = false;
  Range startLifetime = 1.0f;
  Range startSpeed = 5.0f;
  Range startSize = 0.2f;  // world units
  Color startColor = Color::white();
  float gravityModifier = 0;  // × 9.81 world units per second², downwards
  int maxParticles = 1000;

  // Emission.
  float rateOverTime = 10;
  std::vector<Burst> bursts;

  // Shape: Circle emits outwards in every direction from inside `radius`; Cone emits along the
  // transform's up axis within ±`angle` degrees, from a `radius` wide base.
  Shape shape = Shape::Circle;
  float radius = 0;
  float angle = 25;

  // Over lifetime, on normalised age 0..1. A curve without keys leaves the size unchanged.
  AnimationCurve sizeOverLifetime;
  Color endColor = Color::white();  // the colour is startColor × Lerp(white, endColor, age)

  // Look.
  ParticleShape particleShape = ParticleShape::Circle;
  std::shared_ptr<Sprite> sprite;  // for ParticleShape::Sprite
  Material material = Material::Default;

  void Play();
  void Stop();
  void Clear();
  // Emits `count` particles at once (up to maxParticles).
  void Emit(int count);
  // Advances the system by `dt` seconds (Update does this with the frame's step).
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Emitting or with live particles.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }  // seconds into the current cycle
  std::span<const Particle> particles() const { return particles_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void Draw(DrawList& list, const WorldView& view) const override;

 private:
  void Reserve();
  void EmitOne();
  void FireBursts(float from, float to);
  float SizeFactor(float normalisedAge) const;

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool hasStarted_ = false;
  bool controlled_ = false;  // Play or Stop was called: Start does not auto-play
  float time_ = 0;
  float emitAccumulator_ = 0;
};

}  // namespace platform
