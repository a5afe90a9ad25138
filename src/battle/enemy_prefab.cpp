#include <map>
#include <memory>
#include <string>

#include "battle/battle_prefabs.h"
#include "battle/enemy.h"
#include "battle/prefab_parts.h"
#include "battle/sprite_fill_bar.h"
#include "battle/status_effect_system.h"
#include "content/enemy_data.h"
#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/transform_tweens.h"
#include "screens/effects/color_change_system.h"

namespace battle {
namespace {

using namespace platform;

// Drawing order of an enemy's parts (the battlefield's background is far below).
constexpr int kBodyOrder = 10;
constexpr int kShadowOrder = 11;
constexpr int kStatusOrder = 12;
constexpr int kProjectileOrder = 15;
constexpr int kEffectOrder = 16;
constexpr int kBarOrder = 20;

constexpr float kBarWidth = 0.8f;
constexpr float kBarHeight = 0.1f;

Vector3 At(Vector2 v) { return {v.x, v.y, 0}; }

SpriteRenderer* AddPicture(const char* name, Transform* parent, Vector3 localPosition, int order) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(localPosition);
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sortingOrder = order;
  return renderer;
}

// A one-off burst that does not play until asked.
ParticleSystem* AddBurst(const char* name, Transform* parent, Vector3 localPosition, int count, Color color,
                         float size) {
  ParticleSystem* ps = AddOneShotBurst(name, parent, count, 0.2f);
  ps->transform()->SetLocalPosition(localPosition);
  ps->startLifetime = {0.15f, 0.3f};
  ps->startSpeed = {1.0f, 2.5f};
  ps->startSize = {size * 0.5f, size};
  ps->startColor = color;
  ps->endColor = Color(1, 1, 1, 0);
  ps->sortingOrder = kEffectOrder;
  return ps;
}

// A short explosion at a boss's death: it swells, fades and removes itself.
Prefab DeathEffectPrefab(const EnemyData* d) {
  return Prefab(d->enemyName + " death", [d](Transform* parent) {
    GameObject* go = GameObject::Create("DeathEffect", parent);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sortingOrder = kEffectOrder;
    renderer->sprite = d->deathEffectSprite.LoadForDrawing();
    FitTo(renderer, d->bodySize * (1.5f * d->scale));
    const Vector3 full = go->transform()->localScale();
    go->transform()->SetLocalScale(full * 0.4f);
    DOScale(go->transform(), full * 1.2f, 0.6f).SetEase(Ease::OutQuad);
    Tweens::To([renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; }, 0.0f, 0.4f)
        .SetDelay(0.2f)
        .SetTarget(renderer);
    Object::Destroy(go, 0.6f);
    return go;
  });
}

}  // namespace

Prefab EnemyPrefab(const EnemyData& data) {
  const EnemyData* d = &data;
  return Prefab(data.enemyName, [d](Transform* parent) {
    // Built inactive so that Awake runs once over the finished tree.
    GameObject* root = GameObject::Create(d->enemyName, parent);
    root->SetActive(false);
    root->tag = Enemy::Tag();
    root->layer = LayerMask::NameToLayer("Enemy");
    Transform* rt = root->transform();
    const float scale = d->scale;
    const Vector2 bodySize = d->bodySize * scale;
    const Vector3 bodyCentre{0, bodySize.y * 0.5f, 0};

    Enemy* e = root->AddComponent<Enemy>();
    e->data = d;
    e->immobile = d->immobile;
    e->ranged = d->ranged;
    e->flying = d->flying;
    e->isElite = d->isElite;
    e->isBoss = d->isBoss;
    e->health = e->maxHealth = d->health;
    e->damage = d->damage;
    e->attackCooldown = d->attackCooldown;
    e->speed = d->speed;
    e->range = d->range;
    e->minDistanceToCastle = d->minDistanceToCastle;
    e->decisionCooldown = d->decisionCooldown;
    e->customizeMoveTime = d->customizeMoveTime;
    e->timeToMove = d->timeToMove;
    e->intervalBetweeenSteps = d->intervalBetweeenSteps;
    e->chanceOfExperience = d->chanceOfExperience;
    e->amountOfExperience = d->amountOfExperience;
    e->chanceOfGold = d->chanceOfGold;
    e->amountOfGold = d->amountOfGold;
    e->chanceOfHeal = d->chanceOfHeal;
    e->amountOfHeal = d->amountOfHeal;
    if (const int castle = LayerMask::NameToLayer("Castle"); castle >= 0) e->castleMask.value = 1 << castle;
    e->boomClip = PlayableClip(d->boomClip);
    e->deathClip = PlayableClip(d->deathClip);
    if (d->deathEffectSprite) e->deathEffect = DeathEffectPrefab(d);

    root->AddComponent<StatusEffectSystem>();
    auto* collider = root->AddComponent<CircleCollider2D>();
    collider->SetIsTrigger(true);
    collider->SetRadius(d->colliderRadius * scale);
    collider->SetOffset(d->midPointOffset * scale);

    // The body: drawn facing right, its feet on the root.
    SpriteRenderer* body = AddPicture("Sprite", rt, bodyCentre, kBodyOrder);
    body->sprite = d->sprite.LoadForDrawing();
    FitTo(body, bodySize);
    body->gameObject()->AddComponent<ColorChangeSystem>()->spriteRenderer = body;
    e->sprite = body->transform();
    e->spriteObject = body->gameObject();
    e->spriteRenderer = body;

    GameObject* mid = GameObject::Create("MidPoint", rt);
    mid->transform()->SetLocalPosition(At(d->midPointOffset * scale));
    e->midPoint = mid->transform();

    // The health bar: a red back and a green fill that empties to the left; hidden until hit.
    GameObject* bar = GameObject::Create("HealthBar", rt);
    bar->transform()->SetLocalPosition(At(d->healthBarOffset * scale));
    const Vector2 barSize{kBarWidth * scale, kBarHeight * scale};
    SpriteRenderer* back = AddPicture("Back", bar->transform(), {}, kBarOrder);
    SpriteRenderer* fill = AddPicture("Fill", bar->transform(), {}, kBarOrder + 1);
    if (!Application::isHeadless) {
      back->sprite = SpriteRef{"battle/bar_back"}.LoadForDrawing();
      fill->sprite = SpriteRef{"battle/bar_fill"}.LoadForDrawing();
      if (!back->sprite) back->sprite = Sprite::White();
      if (!fill->sprite) fill->sprite = Sprite::White();
    }
    back->color = Color(0.8f, 0.15f, 0.15f, 1);
    fill->color = Color(0.3f, 0.85f, 0.3f, 1);
    FitTo(back, barSize);
    FitTo(fill, barSize);
    auto* fillBar = bar->AddComponent<SpriteFillBar>();
    fillBar->fill = fill->transform();
    fillBar->width = barSize.x;
    fillBar->SetFillAmount(1);
    bar->SetActive(false);
    e->healthBar = bar;
    e->healthBarFill = fillBar;

    // The nuke's dark copy of the body, drawn over it only while the nuke plays.
    SpriteRenderer* shadow = AddPicture("NukeShadow", rt, bodyCentre, kShadowOrder);
    shadow->sprite = body->sprite;
    shadow->color = Color::black();
    shadow->material = Material::SolidColor;
    shadow->transform()->SetLocalScale(body->transform()->localScale());
    shadow->SetEnabled(false);
    e->nukeShadow = shadow;

    const Vector3 side{bodySize.x * 0.5f, 0, 0};
    const Vector3 midLocal = At(d->midPointOffset * scale);
    const Color spark{1, 0.95f, 0.8f, 1};
    e->attackLeftParticles = AddBurst("AttackLeft", rt, midLocal - side, 8, spark, 0.1f * scale);
    e->attackRightParticles = AddBurst("AttackRight", rt, midLocal + side, 8, spark, 0.1f * scale);

    if (d->ranged) {
      SpriteRenderer* thrown = AddPicture("Projectile", rt, midLocal, kProjectileOrder);
      thrown->sprite = d->projectileSprite.LoadForDrawing();
      FitTo(thrown, Vector2(0.5f, 0.5f) * scale);
      // Projectile pictures point right; the throw goes down the field.
      thrown->transform()->SetLocalRotation(Quaternion::Euler(0, 0, -90));
      thrown->gameObject()->SetActive(false);
      e->projectile = thrown->gameObject();
    }

    for (const EnemyStatusVisualData& v : d->statusVisuals) {
      Enemy::StatusVisual visual;
      visual.type = v.type;
      visual.color = v.color;
      visual.solidColor = v.solidColor;
      visual.colorPriority = v.colorPriority;
      visual.changesColor = v.changesColor;
      if (v.effectSprite) {
        const std::string name = std::string("Status") + StatusEffectTypeName(v.type);
        SpriteRenderer* look = AddPicture(name.c_str(), rt, bodyCentre + At(v.effectOffset * scale), kStatusOrder);
        look->sprite = v.effectSprite.LoadForDrawing();
        FitTo(look, bodySize * v.effectScale);
        look->gameObject()->SetActive(false);
        visual.gameObject = look->gameObject();
      }
      e->statusVisuals.push_back(visual);
    }

    if (d->isBoss) e->stepParticles = AddBurst("StepDust", rt, {}, 14, Color(0.55f, 0.45f, 0.35f, 0.9f), 0.18f * scale);

    root->SetActive(true);
    return root;
  });
}

}  // namespace battle
