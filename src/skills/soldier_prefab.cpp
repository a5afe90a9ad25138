#include "skills/soldier_prefab.h"

#include <cmath>

#include "battle/prefab_parts.h"
#include "battle/sprite_fill_bar.h"
#include "content/active_power_data.h"
#include "content/asset_ref.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "skills/soldier.h"

namespace skills {
namespace {

using namespace platform;

// Drawing order, alike to the enemies' so that soldiers and enemies mingle on the field.
constexpr int kShadowOrder = 9;
constexpr int kBodyOrder = 10;
constexpr int kEffectOrder = 16;
constexpr int kBarOrder = 20;

const Vector2 kBodySize{0.62f, 0.7f};
const Vector2 kShadowSize{0.5f, 0.16f};
const Vector2 kBarSize{0.5f, 0.07f};
constexpr float kBarHeight = 0.82f;

using battle::AddPicture;

// The blow: a swoosh that swells and fades on the struck side.
ParticleSystem* AddBlowEffect(const char* name, Transform* parent, float side) {
  ParticleSystem* swoosh = battle::AddOneShotBurst(name, parent, 1, 0.2f);
  swoosh->transform()->SetLocalPosition({0.35f * side, 0.3f, 0});
  swoosh->startLifetime = 0.22f;
  swoosh->startSpeed = 0;
  swoosh->startSize = 0.55f;
  swoosh->sizeOverLifetime = AnimationCurve::Linear(0, 0.7f, 1, 1.15f);
  swoosh->endColor = Color(1, 1, 1, 0);
  swoosh->sortingOrder = kEffectOrder;
  swoosh->sprite = SpriteRef{side > 0 ? "soldiers/swoosh_right" : "soldiers/swoosh_left"}.LoadForDrawing();
  swoosh->particleShape =
      swoosh->sprite ? ParticleSystem::ParticleShape::Sprite : ParticleSystem::ParticleShape::Circle;

  return swoosh;
}

// A step: up from the ground, over the top at half time, down again.
AnimationCurve StepCurve() {
  return AnimationCurve({Keyframe{0, 0, 0, 4}, Keyframe{0.5f, 1, 0, 0}, Keyframe{1, 0, -4, 0}});
}

}  // namespace

Prefab SoldierPrefab(const ActivePowerData& data) {
  const ActivePowerData* d = &data;
  return Prefab("Soldier", [d](Transform* parent) {
    // Built inactive so that the soldier wakes once over the finished tree.
    GameObject* root = GameObject::Create("Soldier", parent);
    root->SetActive(false);
    if (const int layer = LayerMask::NameToLayer("Soldier"); layer >= 0) root->layer = layer;
    Transform* rt = root->transform();
    Soldier* s = root->AddComponent<Soldier>();

    const Soldier defaults;
    s->damage = d->GetCheckedParameter("damage", defaults.damage, 0);
    s->health = static_cast<int>(std::lround(d->GetCheckedParameter("blows", static_cast<float>(defaults.health), 1)));
    s->attackCooldown = d->GetCheckedParameter("attackCooldown", defaults.attackCooldown, 0);
    s->speed = d->GetCheckedParameter("speed", defaults.speed, 0);
    s->knockbackForce = d->GetCheckedParameter("knockbackForce", defaults.knockbackForce, 0);
    s->stepAnimationCurve = StepCurve();
    s->attackSound = battle::PlayableClip(ClipRef{"soldier_swing"});

    SpriteRenderer* shadow = AddPicture("Shadow", rt, {0, 0.02f, 0}, kShadowOrder, "soldiers/shadow");
    battle::FitTo(shadow, kShadowSize);

    // The body, feet on the soldier's position; the blow turns it and the steps lift it.
    SpriteRenderer* body = AddPicture("Sprite", rt, {0, kBodySize.y * 0.5f, 0}, kBodyOrder, "soldiers/soldier");
    battle::FitTo(body, kBodySize);
    s->spriteTf = body->transform();
    s->spriteRenderer = body;

    s->attackEffectRight = AddBlowEffect("AttackRight", rt, 1);
    s->attackEffectLeft = AddBlowEffect("AttackLeft", rt, -1);

    // The blow budget: a dark back and a yellow fill that empties to the left.
    GameObject* bar = GameObject::Create("HealthBar", rt);
    bar->transform()->SetLocalPosition({0, kBarHeight, 0});
    SpriteRenderer* back = AddPicture("Back", bar->transform(), {}, kBarOrder, "");
    SpriteRenderer* fill = AddPicture("Fill", bar->transform(), {}, kBarOrder + 1, "");
    if (!Application::isHeadless) {
      back->sprite = SpriteRef{"battle/bar_back"}.LoadForDrawing();
      fill->sprite = SpriteRef{"battle/bar_fill"}.LoadForDrawing();
      if (!back->sprite) back->sprite = Sprite::White();
      if (!fill->sprite) fill->sprite = Sprite::White();
    }
    back->color = Color(0.2f, 0.2f, 0.25f, 1);
    fill->color = Color(1.0f, 0.82f, 0.2f, 1);
    battle::FitTo(back, kBarSize);
    battle::FitTo(fill, kBarSize);
    auto* fillBar = bar->AddComponent<SpriteFillBar>();
    fillBar->fill = fill->transform();
    fillBar->width = kBarSize.x;
    fillBar->SetFillAmount(1);

    root->SetActive(true);
    return root;
  });
}

}  // namespace skills
