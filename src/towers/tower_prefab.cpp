/*
 * Builds towers and their projectiles in code from the card and tower data. InstallTowerFactory
 * hands TowerPrefab to the castle; its builder picks a behaviour by tower kind, copies the
 * settings, adds the levels, touch area and drag behaviour, and activates the finished tree.
 * Towers other than the magic ray get a pool whose prefab comes from ProjectilePrefab, which
 * builds one inactive shot per call, while the ray tower gets a single ray object. Both builders
 * keep pointers to the data instead of copies, so the data must outlive the prefabs.
 */
#include "towers/tower_prefab.h"

#include <string>

#include "battle/player_castle.h"
#include "battle/prefab_parts.h"
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "screens/effects/generic_animator.h"
#include "towers/bouncing_projectile.h"
#include "towers/dark_energy_projectile.h"
#include "towers/firebreath.h"
#include "towers/frag_grenade_projectile.h"
#include "towers/frag_grenade_shooting_tower.h"
#include "towers/fragment_projectile.h"
#include "towers/grenade_projectile.h"
#include "towers/grenade_shooting_tower.h"
#include "towers/magic_ray.h"
#include "towers/magic_ray_shooting_tower.h"
#include "towers/seeking_projectile.h"
#include "towers/shooting_tower.h"
#include "towers/thrown_projectile.h"
#include "towers/tower_attack_squash.h"
#include "towers/tower_drag_behaviour.h"
#include "towers/tower_level_component.h"

namespace towers {
namespace {

using namespace platform;
using battle::FitTo;
using battle::PlayableClip;

// Drawing orders: towers over the castle (-10), under the enemies (10…21); shots over the enemies,
// pickups (60) over everything but the drag ghost (100).
constexpr int kTowerOrder = 5;
// Shadows and rays lie over the enemies, whose orders end at 21, but under the shots; flames and
// explosions cover the shots.
constexpr int kShadowOrder = 24;
constexpr int kRayOrder = 25;
constexpr int kProjectileOrder = 30;
constexpr int kFlameOrder = 31;
constexpr int kExplosionOrder = 32;

Vector3 At(Vector2 v) { return {v.x, v.y, 0}; }

// A child carrying a picture (named, loaded only where something draws it).
SpriteRenderer* AddPicture(const char* name, Transform* parent, const SpriteRef& sprite, Vector2 size, Vector2 offset,
                           int order, Color color = Color::white()) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(At(offset));
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sortingOrder = order;
  renderer->color = color;
  // The sprite has to be in place before FitTo, which gets just the renderer and the wanted size
  // and so has no other source for the picture's own measures.
  renderer->sprite = sprite.LoadForDrawing();
  FitTo(renderer, size);
  return renderer;
}

// A burst that plays only when asked.
ParticleSystem* AddBurst(const char* name, Transform* parent, int count, Color color, float size, int order) {
  ParticleSystem* ps = battle::AddOneShotBurst(name, parent, count, 0.3f);
  ps->startLifetime = {0.2f, 0.45f};
  ps->startSpeed = {0.6f, 2.0f};
  // Particles vary between half and full size: 0.18 gives 0.09 to 0.18.
  ps->startSize = {size * 0.5f, size};
  ps->startColor = color;
  // The same colour with alpha 0, so particles fade out without changing hue.
  ps->endColor = Color(color.r, color.g, color.b, 0);
  ps->sortingOrder = order;
  return ps;
}

// An arc that rises and falls back over the flight, for a template without its own.
AnimationCurve DefaultArc() { return AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}}); }

// Each behaviour is returned as a ShootingTower, so TowerPrefab can fill the shared settings
// without knowing the kind. The fragment counts are set here, while the pointer still has its own
// type.
ShootingTower* AddTowerBehaviour(GameObject* root, const TowerData& d) {
  switch (d.towerType) {
    case TowerKind::Grenade:
      return root->AddComponent<GrenadeShootingTower>();
    case TowerKind::FragGrenade: {
      auto* frag = root->AddComponent<FragGrenadeShootingTower>();
      frag->amountOfFragmentsPerLevel = d.amountOfFragmentsPerLevel;
      return frag;
    }
    case TowerKind::MagicRay:
      return root->AddComponent<MagicRayShootingTower>();
    case TowerKind::Shooting:
      // The plain kind leaves the switch and gets the base behaviour below, as would a value
      // outside the enum.
      break;
  }
  return root->AddComponent<ShootingTower>();
}

// The class chosen here has to agree with the casts in ProjectilePrefab, which test the same kind
// and convert the pointer without a runtime check. A kind moved to another class needs both places
// changed.
Projectile* AddProjectileBehaviour(GameObject* root, ProjectileKind kind) {
  switch (kind) {
    case ProjectileKind::Bouncing:
      return root->AddComponent<BouncingProjectile>();
    case ProjectileKind::Seeking:
      return root->AddComponent<SeekingProjectile>();
    case ProjectileKind::DarkEnergy:
      return root->AddComponent<DarkEnergyProjectile>();
    case ProjectileKind::Thrown:
      return root->AddComponent<ThrownProjectile>();
    case ProjectileKind::Grenade:
      return root->AddComponent<GrenadeProjectile>();
    case ProjectileKind::FragGrenade:
      return root->AddComponent<FragGrenadeProjectile>();
    case ProjectileKind::Firebreath:
      return root->AddComponent<Firebreath>();
    case ProjectileKind::Straight:
      break;
  }
  return root->AddComponent<Projectile>();
}

// A level has one picture: "idle" and "attack" both show it, the attack for the length of the
// squash that makes it read, then back to "idle".
void AddLevelAnimation(SpriteRenderer* picture) {
  GameObject* go = picture->gameObject();
  auto* animator = go->AddComponent<GenericAnimator>();
  animator->spriteRen = picture;
  GenericAnimation idle;
  idle.name = "idle";
  idle.speed = 1;
  idle.spritesAnim = {picture->sprite};
  GenericAnimation attack;
  attack.name = "attack";
  attack.loop = false;
  // One picture at a speed of 1 / 0.12, about 8.33, lasts 0.12 s, the time of the squash.
  attack.speed = 1.0f / TowerAttackSquash::kDuration;
  attack.spritesAnim = {picture->sprite};
  // The handler holds a plain pointer to the animator. It is stored in an animation that the
  // animator itself keeps in its list, so the two go together.
  attack.endAnimationEvent.Subscribe([animator] { animator->ChangeAnimation("idle"); });
  // The animations are moved into the list, so they must be complete by now; the local variables
  // are not to be used afterwards.
  animator->animationsList.push_back(std::move(idle));
  animator->animationsList.push_back(std::move(attack));
  animator->state = "idle";
  go->AddComponent<TowerAttackSquash>();
}

// Levels have to be built in ascending order, because Tower finds level i as child i of `levels`;
// the index passed in gives the name and the starting state.
void BuildLevel(ShootingTower* tower, Transform* levels, const TowerLevelData& level, int index) {
  GameObject* go = GameObject::Create("Level_" + std::to_string(index), levels);
  // Level 0 alone starts active, in agreement with Tower::currentLevel, which starts at 0.
  go->SetActive(index == 0);
  auto* lc = go->AddComponent<TowerLevelComponent>();
  // The component gets its own copy of the numbers, so the permanent damage multiplier later
  // changes this tower and not the shared template.
  lc->projectileData = level.projectileData;
  lc->attackData = level.attackData;
  lc->spriteRenderer =
      AddPicture("Sprite", go->transform(), level.sprite, level.spriteSize, level.spriteOffset, kTowerOrder);
  AddLevelAnimation(lc->spriteRenderer);
  GameObject* spawn = GameObject::Create("BulletSpawn", go->transform());
  spawn->transform()->SetLocalPosition(At(level.projectileSpawnPoint));
  lc->projectileSpawnPoint = spawn->transform();
  // A level without its own flipped muzzle gets a mirrored one when TowerLevelComponent is
  // enabled.
  if (level.flippedProjectileSpawnPoint) {
    GameObject* flipped = GameObject::Create("BulletSpawnFlipped", go->transform());
    flipped->transform()->SetLocalPosition(At(*level.flippedProjectileSpawnPoint));
    lc->flippedProjectileSpawnPoint = flipped->transform();
  }
  (void)tower;
}

// The picture is centred half its length up, so its lower end sits at the ray's origin: a length
// of 10 would be centred at 5 and reach from 0 to 10. Scaling the ray object in x therefore widens
// the beam without shifting its start.
void BuildRay(MagicRayShootingTower* tower, const TowerData& d) {
  GameObject* go = GameObject::Create("MagicRay", tower->transform());
  go->SetActive(false);
  go->layer = LayerMask::NameToLayer("Projectile");
  tower->magicRay = go->AddComponent<MagicRay>();
  // The beam is drawn 1 unit wide and kLength long from the ray's origin; the ray object's x scale
  // is the beam's width.
  AddPicture("Beam", go->transform(), d.ray.sprite, {1, MagicRay::kLength}, {0, MagicRay::kLength / 2}, kRayOrder,
             d.ray.color);
}

}  // namespace

Prefab ProjectilePrefab(const TowerData& tower) {
  // The lambda captures this pointer, not the reference parameter, and reads the template when it
  // builds a shot.
  const TowerData* d = &tower;
  return Prefab("Projectile_" + tower.towerName, [d](Transform* parent) {
    const ProjectileTemplateData& p = d->projectile;
    GameObject* root = GameObject::Create("Projectile_" + d->towerName, parent);
    // The shot is also returned inactive, unlike a tower, which is switched on at the end of its
    // builder.
    root->SetActive(false);
    root->layer = LayerMask::NameToLayer("Projectile");
    Projectile* pr = AddProjectileBehaviour(root, p.kind);
    pr->canCrit = p.canCrit;
    pr->hitSound = PlayableClip(p.hitSound);
    pr->isOverTimeEffect = p.isOverTimeEffect;
    pr->addStatusEffect = p.addStatusEffect;
    pr->statusEffectType = p.statusEffectType;
    // These three kinds share the arc flight and are cast to ThrownProjectile below, so their
    // classes have to derive from it. They get a separate body, a shadow and landing particles,
    // and no trail.
    const bool thrown =
        p.kind == ProjectileKind::Thrown || p.kind == ProjectileKind::Grenade || p.kind == ProjectileKind::FragGrenade;
    // A radius of 0 means no collider; a flame gets none here whatever its radius.
    if (p.colliderRadius > 0 && p.kind != ProjectileKind::Firebreath) {
      auto* collider = root->AddComponent<CircleCollider2D>();
      collider->SetIsTrigger(true);
      collider->SetRadius(p.colliderRadius);
    }
    // A thrown shot's "Body" is lifted and grown along the arc from a base scale of 1 (a shot taken
    // again starts from that scale), so its picture, fitted to its size, is a child of it.
    GameObject* thrownBody = thrown ? GameObject::Create("Body", root->transform()) : nullptr;
    SpriteRenderer* body =
        AddPicture("Sprite", thrownBody ? thrownBody->transform() : root->transform(), p.sprite, p.spriteSize, {0, 0},
                   p.kind == ProjectileKind::Firebreath ? kFlameOrder : kProjectileOrder, p.color);
    if (p.trailTime > 0 && !thrown && p.kind != ProjectileKind::Firebreath) {
      auto* trail = root->AddComponent<TrailRenderer>();
      trail->time = p.trailTime;
      trail->startWidth = p.trailWidth;
      // The trail narrows to nothing and fades to alpha 0 along its length.
      trail->endWidth = 0;
      trail->startColor = p.trailColor;
      trail->endColor = Color(p.trailColor.r, p.trailColor.g, p.trailColor.b, 0);
      trail->minVertexDistance = 0.05f;
      // One below the shot's order, so the trail is drawn behind the shot.
      trail->sortingOrder = kProjectileOrder - 1;
      pr->trailsToClear.push_back(trail);
    }
    switch (p.kind) {
      case ProjectileKind::DarkEnergy: {
        // The cast holds because AddProjectileBehaviour chose the class from the same p.kind.
        auto* dark = static_cast<DarkEnergyProjectile*>(pr);
        dark->rotateSpeed = p.rotateSpeed;
        dark->sprite = body->transform();
        dark->shootSFX = PlayableClip(p.shootSFX);
        break;
      }
      case ProjectileKind::Firebreath: {
        auto* flame = static_cast<Firebreath*>(pr);
        flame->spriteRenderer = body->gameObject();
        flame->spriteObj = body->gameObject();
        // A template without a growth curve grows evenly from 0 to 1.
        flame->growCurve = p.growCurve.length() ? p.growCurve : AnimationCurve::Linear(0, 0, 1, 1);
        flame->breathSFX = PlayableClip(p.breathSFX);
        break;
      }
      default:
        break;
    }
    if (thrown) {
      auto* t = static_cast<ThrownProjectile*>(pr);
      // The animated object is the body and not the picture in it: GotFromPool resets the scale of
      // spriteObject to 1, which on the picture would undo the fit to p.spriteSize.
      t->spriteObject = thrownBody;
      // The shadow is a flat ellipse a little wider than the shot, dark enough to read on grass and
      // on the path alike: it is what tells where an arcing shot will land.
      t->shadowObject = AddPicture("Shadow", root->transform(), p.shadowSprite, p.spriteSize * 1.2f, {0, -0.02f},
                                   kShadowOrder, Color(0, 0, 0, 0.45f))
                            ->gameObject();
      // The fallback arc reaches 1 at half time, where the body is 2 units up, and returns to 0 at
      // landing.
      t->quadCurve = p.quadCurve.length() ? p.quadCurve : DefaultArc();
      // A frag shell has no explosion picture: its landing burst is its blast, so it is bigger.
      const bool frag = p.kind == ProjectileKind::FragGrenade;
      t->onDestinationParticles = AddBurst("LandingParticles", root->transform(), frag ? 18 : 10, p.explosionColor,
                                           frag ? 0.3f : 0.18f, kExplosionOrder);
    }
    // A grenade passes through the thrown block above as well, so it has landing particles besides
    // the explosion parts added here.
    if (p.kind == ProjectileKind::Grenade) {
      auto* g = static_cast<GrenadeProjectile*>(pr);
      g->explodeOnImpact = p.explodeOnImpact;
      g->damageOverTime = p.damageOverTime;
      g->applyDamage = p.applyDamage;
      g->disableSpriteOnDestinationReached = p.disableSpriteOnDestinationReached;
      g->growExplosion = p.growExplosion;
      g->explosionSound = PlayableClip(p.explosionSound);
      g->loopSound = PlayableClip(p.loopSound);
      // The grenade scales "Explosion" to its hit radius; the picture under it is fitted to radius 1
      // (2 units across), so the blast drawn is the area hit.
      GameObject* boom = GameObject::Create("Explosion", root->transform());
      AddPicture("Sprite", boom->transform(), p.explosionSprite, {2, 2}, {0, 0}, kExplosionOrder, p.explosionColor);
      // Hidden until it is needed, so a shot in flight doesn't show its blast.
      boom->SetActive(false);
      g->explosionPicture = boom->transform();
      g->explosionParticles =
          AddBurst("ExplosionParticles", root->transform(), 18, p.explosionColor, 0.25f, kExplosionOrder);
    }
    if (p.kind == ProjectileKind::FragGrenade) {
      auto* g = static_cast<FragGrenadeProjectile*>(pr);
      g->explosionSound = PlayableClip(p.explosionSound);
      // The fragments are made together with the shell, as inactive children, so they belong to it
      // and are reused along with it. A count of 0 gives a shell without fragments.
      for (int i = 0; i < p.fragmentCount; ++i) {
        GameObject* fg = GameObject::Create("Fragment_" + std::to_string(i), root->transform());
        fg->SetActive(false);
        // A child is given the layer explicitly, here the shell's own.
        fg->layer = root->layer;
        auto* fragment = fg->AddComponent<FragmentProjectile>();
        // Fragments take crit, hit sound and colour from the shell's template but have their own
        // picture, size and collider radius.
        fragment->canCrit = p.canCrit;
        fragment->hitSound = pr->hitSound;
        auto* collider = fg->AddComponent<CircleCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetRadius(p.fragmentColliderRadius);
        fragment->renderers.push_back(
            AddPicture("Sprite", fg->transform(), p.fragmentSprite, p.fragmentSize, {0, 0}, kProjectileOrder, p.color));
        g->fragments.push_back(fragment);
      }
    }
    return root;
  });
}

Prefab TowerPrefab(const TowerSkillCardData& card) {
  const TowerSkillCardData* c = &card;
  return Prefab(card.skillName, [c](Transform* parent) -> GameObject* {
    // The template is looked up when a tower is built, not when the prefab is made, so a card
    // without one is noticed here. The builder then returns null, and whoever creates the tower
    // has to expect that.
    const TowerData* d = c->towerPrefab;
    if (!d || d->levels.empty()) {
      Debug::LogError("Tower card '" + c->skillName + "' has no tower template with levels; no tower is built");
      return nullptr;
    }
    // Built inactive so that Awake and OnEnable run once over the finished tree.
    GameObject* root = GameObject::Create("Tower_" + d->towerName, parent);
    root->SetActive(false);
    root->layer = LayerMask::NameToLayer("Tower");
    ShootingTower* tower = AddTowerBehaviour(root, *d);
    // CheckForMetalevelAugmentations does nothing without the card, so it must be set before the
    // castle calls it.
    tower->skillData = c;
    tower->targetType = d->targetType;
    tower->bulletIdleTime = d->bulletIdleTime;
    tower->shootSound = PlayableClip(d->shootSound);
    tower->predictiveAiming = d->predictiveAiming;
    tower->overrideTimeToLive = d->overrideTimeToLive;
    tower->spawnType = d->spawnType;
    tower->distanceBetweenParallelProjectiles = d->distanceBetweenParallelProjectiles;
    tower->distanceBetweenRandomProjectiles = d->distanceBetweenRandomProjectiles;
    tower->changeTargetEveryShot = d->changeTargetEveryShot;
    tower->dispersion = d->dispersion;
    tower->limitGunRotation = d->limitGunRotation;
    tower->maxGunRotationPerSecond = d->maxGunRotationPerSecond;
    tower->addDurationToCooldown = d->addDurationToCooldown;
    // Projectiles live at the scene's root: a tower that is moved to another slot must not carry
    // its shots in flight along.
    if (d->towerType != TowerKind::MagicRay) {
      // The pool gets a builder and not a finished shot, and no shot is made on this line. The ray
      // tower's pool is left without a prefab.
      tower->projectilePool.pooledObjectPrefab = ProjectilePrefab(*d);
      tower->projectilePool.defaultPoolSize = d->projectile.poolSize;
      tower->projectilePool.maxPoolSize = d->projectile.maxPoolSize;
    }

    GameObject* levels = GameObject::Create("Levels", root->transform());
    // Set before the root is activated, since SetLevel and LevelCount depend on it.
    tower->levelsParent = levels->transform();
    for (size_t i = 0; i < d->levels.size(); ++i)
      BuildLevel(tower, levels->transform(), d->levels[i], static_cast<int>(i));
    // The cast matches the class that AddTowerBehaviour picked for this kind.
    if (d->towerType == TowerKind::MagicRay) BuildRay(static_cast<MagicRayShootingTower*>(tower), *d);
    tower->levelUpVFX = AddBurst("LevelUpVFX", root->transform(), 16, Color(1, 0.9f, 0.4f, 1), 0.16f, kExplosionOrder);

    // The touch area the player drags the tower by.
    auto* touch = root->AddComponent<BoxCollider2D>();
    touch->SetIsTrigger(true);
    touch->SetSize(d->touchSize);
    // Half the height as offset puts the area's lower edge at the tower's foot: a height of 1.2 is
    // centred at 0.6 and covers 0 to 1.2.
    touch->SetOffset({0, d->touchSize.y / 2});
    auto* drag = root->AddComponent<TowerDragBehaviour>();
    // With the fallback curve a swap arcs up to the full kSwapArcHeight at half time and is back
    // on the straight line at the end.
    drag->swapCurve = d->swapCurve.length() ? d->swapCurve : DefaultArc();

    // Has to stay last: components or children added after it would be missing when the behaviours
    // wake up.
    root->SetActive(true);
    return root;
  });
}

void InstallTowerFactory() {
  // A factory already set is kept, so one installed earlier wins and a repeated call changes
  // nothing.
  if (!PlayerCastle::towerPrefabFactory) PlayerCastle::towerPrefabFactory = TowerPrefab;
}

}  // namespace towers
