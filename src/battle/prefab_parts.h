#pragma once
// Small pieces shared by the battle's object builders (enemies, towers, projectiles).
#include <string_view>

#include "platform/core/math.h"

namespace platform {
class ParticleSystem;
class SpriteRenderer;
class Transform;
struct AudioClip;
}  // namespace platform
struct ClipRef;

namespace battle {

// Scales the renderer's object so that its picture is drawn `size` world units large. Without a
// picture (headless) the scale is the size itself, as for a picture of one unit, so sizes derived
// from the scale read the same in both runs.
void FitTo(platform::SpriteRenderer* renderer, platform::Vector2 size);

// A world picture on a new child `name` of `parent` at `localPosition`, drawn in `order`: the
// sprite `sprite` (under assets/sprites/, no extension; none for an empty name or a headless run).
platform::SpriteRenderer* AddPicture(const char* name, platform::Transform* parent, platform::Vector3 localPosition,
                                     int order, std::string_view sprite);

// A particle system on a new child `name` of `parent` that plays only when asked: one burst of
// `count` particles at its start, `duration` long, never looping. The caller sets its look.
platform::ParticleSystem* AddOneShotBurst(const char* name, platform::Transform* parent, int count, float duration);

// The clip to play for `ref`; null for none. Headless runs get a named clip without samples, so
// the recorder still sees what was asked for while no sound file is opened. Clips live for the
// whole process, as loaded ones do.
const platform::AudioClip* PlayableClip(const ClipRef& ref);

}  // namespace battle
