#include "skills/power_prefabs.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "battle/prefab_parts.h"
#include "content/active_power_data.h"
#include "content/asset_ref.h"
#include "content/content_database.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/storage/prefs.h"
#include "platform/tween/animation_curve.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/features/feature_ids.h"
#include "progression/features/unlockable_feature.h"
#include "screens/ui_build.h"
#include "skills/meteorite.h"
#include "skills/meteorites_power.h"
#include "skills/nuke_power.h"
#include "skills/shockwave_power.h"
#include "skills/soldier_prefab.h"
#include "skills/soldiers_power.h"

namespace skills {
namespace {

using namespace platform;
using wardkeep::AddArtImage;
using wardkeep::AddChildRect;
using wardkeep::AddRect;
using wardkeep::AddStretchedRect;
using wardkeep::AddText;

constexpr const char* kVideoPlacementPrefix = "RV_ActiveSkill_";

// HUD places (1080 × 1920 reference, y down): round buttons at the sides above the castle.
constexpr float kButtonSize = 150;
constexpr float kIconSize = 116;
const Vector2 kNukeButton{110, 1380};
const Vector2 kMeteoritesButton{970, 1380};
const Vector2 kSoldiersButton{970, 1200};

// World drawing orders: the shadow on the ground under the enemies (10…21), the falling body, its
// trail and the blast over them.
constexpr int kMeteoriteShadowOrder = 8;
constexpr int kMeteoriteTrailOrder = 33;
constexpr int kMeteoriteBodyOrder = 34;
constexpr int kMeteoriteBlastOrder = 35;
constexpr int kShockwaveOrder = 36;

const Vector2 kMeteoriteBodySize{0.85f, 0.85f};
const Vector2 kMeteoriteShadowSize{0.95f, 0.38f};

// The parts of a power's round HUD button that the power drives.
struct PowerButton {
  Button* button = nullptr;
  Image* cooldownImage = nullptr;
  Text* cooldownText = nullptr;
  GameObject* videoMarker = nullptr;
};

// A round button: frame, the power's icon (dimmed by the button while it cannot be pressed), the
// recharge ring filling clockwise from the top, and, when asked, the countdown and the video
// marker. Built hidden: the power shows it on waking when the player has the power.
PowerButton BuildButton(Transform* hud, const char* name, Vector2 centre, const ActivePowerData& data, bool countdown,
                        bool videoMarker) {
  PowerButton out;
  RectTransform* root = AddRect(name, hud, centre, {kButtonSize, kButtonSize});
  Image* frame = AddArtImage(root, "powers/button_frame", Color(0.16f, 0.13f, 0.2f, 0.9f));
  frame->raycastTarget = true;
  const std::string icon = data.icon ? data.icon.name : "powers/" + data.boosterName;
  Image* iconImage =
      AddArtImage(AddChildRect("Icon", root, {0, 0}, {kIconSize, kIconSize}), icon, Color(0.85f, 0.55f, 0.25f, 1));
  out.button = root->gameObject()->AddComponent<Button>();
  out.button->targetGraphic = iconImage;
  out.button->colors.disabledColor = Color(0.42f, 0.42f, 0.48f, 1);

  Image* ring = AddArtImage(AddChildRect("CooldownImage", root, {0, 0}, {kButtonSize, kButtonSize}),
                            "powers/cooldown_ring", Color(1, 0.84f, 0.3f, 0.9f));
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = 2;  // top
  ring->fillClockwise = true;
  out.cooldownImage = ring;

  if (countdown) {
    out.cooldownText =
        AddText(AddChildRect("CooldownText", root, {0, 0}, {kButtonSize, 84}), "", 62, Color::white(), true);
  }
  if (videoMarker) {
    RectTransform* marker = AddChildRect("ButtonRVIndicator", root, {52, 52}, {66, 66});
    AddArtImage(marker, "powers/video_marker", Color(0.3f, 0.8f, 0.35f, 1));
    marker->gameObject()->SetActive(false);
    out.videoMarker = marker->gameObject();
  }
  root->gameObject()->SetActive(false);
  return out;
}

// The feature gate on a power's button: hidden while the feature is locked. Unlocking it shows the
// button only when the player has the power (Available), the rule the power applies on waking;
// afterwards the power alone decides.
class PowerButtonFeature : public UnlockableFeature {
 public:
  Ref<ActivePower> power;

  void Unlock() override {
    const ActivePower* p = power.Get();
    if (p && !p->Available()) {
      Prefs::SetInt(UnlockKey(featureID), 1);
      return;
    }
    UnlockableFeature::Unlock();
  }
};

// Built on the button while it is still hidden, so the id is set before its first enable.
void Gate(ActivePower& power, const char* featureID) {
  if (!power.button) return;
  auto* gate = power.button->gameObject()->AddComponent<PowerButtonFeature>();
  gate->featureID = featureID;
  gate->power = &power;
}

void Wire(ActivePower& power, const ActivePowerData& data, const PowerButton& b, bool withVideo) {
  power.data = &data;
  power.button = b.button;
  power.cooldownImage = b.cooldownImage;
  power.cooldownText = b.cooldownText;
  power.buttonRVIndicator = b.videoMarker;
  if (withVideo) power.rvPlacement = kVideoPlacementPrefix + data.boosterName;
}

// The nuke's full-screen flash: the ray (a column of light) under the band that sweeps out from
// the middle until it covers the screen. Both hidden until the nuke goes off.
void BuildNukeFlash(Transform* hud, NukePower& nuke) {
  RectTransform* ray = AddStretchedRect("NukeRay", hud);
  nuke.nukeRaySprite = AddArtImage(ray, "powers/nuke_ray", Color(1, 1, 0.95f, 1));
  ray->gameObject()->SetActive(false);
  // 1/10 of the screen wide: the nuke scales it horizontally to 10.
  RectTransform* band = AddRect("NukeMask", hud, {540, 960}, {120, 1920});
  AddArtImage(band, "powers/nuke_flash", Color(1, 0.98f, 0.85f, 0.6f));
  band->gameObject()->SetActive(false);
  nuke.nukeMask = band->gameObject();
}

GameObject* AddWorldPicture(const char* name, Transform* parent, const char* sprite, Vector2 size, int order) {
  SpriteRenderer* renderer = battle::AddPicture(name, parent, {0, 0, 0}, order, sprite);
  battle::FitTo(renderer, size);
  return renderer->gameObject();
}

struct MeteoriteTuning {
  float damage = 40;
  float radius = 1.2f;
  float knockbackForce = 0.5f;
};

// One meteorite: the falling body (a fitted picture under a "Body" the fall moves, trailing fire),
// its shadow on the ground, and the blast burst. Built inactive: it falls each time it is sent.
Prefab MeteoritePrefab(MeteoriteTuning tuning) {
  return Prefab("Meteorite", [tuning](Transform* parent) {
    GameObject* root = GameObject::Create("Meteorite", parent);
    root->SetActive(false);
    Transform* rt = root->transform();

    GameObject* shadow = GameObject::Create("Shadow", rt);
    AddWorldPicture("Sprite", shadow->transform(), "powers/meteorite_shadow", kMeteoriteShadowSize,
                    kMeteoriteShadowOrder)
        ->GetComponent<SpriteRenderer>()
        ->color = Color(1, 1, 1, 0.85f);

    GameObject* body = GameObject::Create("Body", rt);
    GameObject* picture =
        AddWorldPicture("Sprite", body->transform(), "powers/meteorite", kMeteoriteBodySize, kMeteoriteBodyOrder);
    auto* trail = body->AddComponent<TrailRenderer>();
    trail->time = 0.35f;
    trail->startWidth = 0.5f;
    trail->endWidth = 0.05f;
    trail->startColor = Color(1, 0.72f, 0.25f, 0.9f);
    trail->endColor = Color(0.9f, 0.25f, 0.1f, 0);
    trail->minVertexDistance = 0.08f;
    trail->sortingOrder = kMeteoriteTrailOrder;

    ParticleSystem* blast = battle::AddOneShotBurst("Explosion", rt, 28, 0.3f);
    blast->startLifetime = {0.35f, 0.6f};
    // Sparks that reach about the hit radius: what the blast covers is what it hits.
    blast->startSpeed = {tuning.radius * 0.8f, tuning.radius * 2.2f};
    blast->startSize = {0.22f, 0.5f};
    blast->startColor = Color(1, 0.62f, 0.2f, 1);
    blast->endColor = Color(0.45f, 0.18f, 0.1f, 0);
    blast->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 1.8f);
    blast->sortingOrder = kMeteoriteBlastOrder;

    Meteorite* m = root->AddComponent<Meteorite>();
    m->spriteParent = body->transform();
    m->spriteRenderer = picture->GetComponent<SpriteRenderer>();
    m->shadowParent = shadow->transform();
    m->explosionEffect = blast;
    m->trail = trail;
    m->explosionRadius = tuning.radius;
    m->damage = tuning.damage;
    m->knockbackForce = tuning.knockbackForce;
    m->explosionClip = battle::PlayableClip(ClipRef{"meteor_impact"});
    return root;
  });
}

void BuildMeteorites(MeteoritesPower& power, const ActivePowerData& data) {
  const MeteoritesPower defaults;
  power.meteoritesCount =
      static_cast<int>(std::lround(data.GetCheckedParameter("count", static_cast<float>(defaults.meteoritesCount), 0)));
  power.meteoritesDelay = data.GetCheckedParameter("interval", defaults.meteoritesDelay, 0);
  float low = data.GetCheckedParameter("minHeight", defaults.meteoritesYPosition.x, -1e6f);
  float high = data.GetCheckedParameter("maxHeight", defaults.meteoritesYPosition.y, -1e6f);
  if (low > high) {
    Debug::LogError("powers: '" + data.boosterName + "' minHeight " + std::to_string(low) + " is above maxHeight " +
                    std::to_string(high) + "; using them swapped");
    std::swap(low, high);
  }
  power.meteoritesYPosition = {low, high};
  MeteoriteTuning tuning;
  tuning.damage = data.GetCheckedParameter("damage", tuning.damage, 0);
  tuning.radius = data.GetCheckedParameter("radius", tuning.radius, 0);
  tuning.knockbackForce = data.GetCheckedParameter("knockbackForce", tuning.knockbackForce, 0);
  power.meteoritePrefab = MeteoritePrefab(tuning);
  power.meteoritesParent = GameObject::Create("Meteorites", power.transform())->transform();
}

// The shockwave's ring: one particle that grows (fast, then easing) over its life, sized at
// launch to the castle's range; its life is the shockwave's duration.
void BuildShockwaveRing(ShockwavePower& power, const ActivePowerData& data) {
  const float duration = data.GetCheckedParameter("duration", 0.8f, 0.01f);
  ParticleSystem* ring = battle::AddOneShotBurst("ShockwaveRing", power.transform(), 1, duration);
  ring->startLifetime = duration;
  ring->startSpeed = 0;
  ring->startSize = 1;
  ring->startColor = Color(0.75f, 0.95f, 1, 0.95f);
  ring->endColor = Color(1, 1, 1, 0.15f);
  ring->sizeOverLifetime = AnimationCurve({Keyframe{0, 0, 0, 2}, Keyframe{1, 1, 0, 0}});
  ring->sortingOrder = kShockwaveOrder;
  ring->sprite = SpriteRef{"powers/shockwave_ring"}.LoadForDrawing();
  ring->particleShape = ring->sprite ? ParticleSystem::ParticleShape::Sprite : ParticleSystem::ParticleShape::Circle;
  if (!ring->sprite) ring->startColor.a = 0.25f;  // a plain disc must not hide the field
  power.shockwaveParticle = ring;
}

// The record of a power, or null (noted in `missing`) when the content has none.
// The list is read rather than the name index: records added to it after loading count too.
const ActivePowerData* Find(const ContentDatabase& content, const char* name, std::string& missing) {
  const ActivePowerData* data = nullptr;
  for (const ActivePowerData* p : content.powers)
    if (p && p->boosterName == name) {
      data = p;
      break;
    }
  if (!data) data = content.FindPower(name);
  if (!data) missing += missing.empty() ? name : std::string(", ") + name;
  return data;
}

}  // namespace

BattlePowers BuildPowers(Transform* hud, GameObject* powersRoot, const ContentDatabase& content) {
  BattlePowers out;
  if (!hud || !powersRoot) {
    Debug::LogError("powers: no HUD or no powers object; the battle has no powers");
    return out;
  }
  Transform* root = powersRoot->transform();
  if (powersRoot->activeInHierarchy())
    Debug::LogError("powers: the powers object is already active; each power wakes before it is wired");

  std::string missing;
  // The flash first, so that it covers the field and the panels but not the buttons.
  if (const ActivePowerData* data = Find(content, "nuke", missing)) {
    auto* nuke = GameObject::Create("NukePower", root)->AddComponent<NukePower>();
    BuildNukeFlash(hud, *nuke);
    // No countdown and no video on the nuke: it substitutes hidden stand-ins for both.
    Wire(*nuke, *data, BuildButton(hud, "NukeButton", kNukeButton, *data, false, false), false);
    Gate(*nuke, kNukeFeature);
    nuke->blastSFX = battle::PlayableClip(ClipRef{"nuke_blast"});
    nuke->readySFX = battle::PlayableClip(ClipRef{"power_ready"});
    out.nuke = nuke;
  }
  if (const ActivePowerData* data = Find(content, "meteorites", missing)) {
    auto* meteorites = GameObject::Create("MeteoritesPower", root)->AddComponent<MeteoritesPower>();
    Wire(*meteorites, *data, BuildButton(hud, "MeteoritesButton", kMeteoritesButton, *data, true, true), true);
    BuildMeteorites(*meteorites, *data);
    meteorites->readySFX = battle::PlayableClip(ClipRef{"power_ready"});
    out.meteorites = meteorites;
  }
  if (const ActivePowerData* data = Find(content, "soldiers", missing)) {
    auto* soldiers = GameObject::Create("SoldiersPower", root)->AddComponent<SoldiersPower>();
    Wire(*soldiers, *data, BuildButton(hud, "SoldiersButton", kSoldiersButton, *data, true, true), true);
    Gate(*soldiers, kActiveTalentsFeature);
    soldiers->soldiersParent = GameObject::Create("Soldiers", soldiers->transform())->transform();
    soldiers->soldierPrefab = SoldierPrefab(*data);
    soldiers->readySFX = battle::PlayableClip(ClipRef{"power_ready"});
    out.soldiers = soldiers;
  }
  if (const ActivePowerData* data = Find(content, "shockwave", missing)) {
    // No HUD button: the revive launches it; the power makes hidden stand-ins for its controls.
    auto* shockwave = GameObject::Create("ShockwavePower", root)->AddComponent<ShockwavePower>();
    shockwave->data = data;
    shockwave->rvPlacement = kVideoPlacementPrefix + data->boosterName;
    BuildShockwaveRing(*shockwave, *data);
    shockwave->ringSFX = battle::PlayableClip(ClipRef{"shockwave"});
    out.shockwave = shockwave;
  }
  if (!missing.empty()) Debug::LogWarning("powers: the content has no record for " + missing + "; skipped");
  return out;
}

}  // namespace skills
