/*
 * Builds the two unlock presentations, for a new tower and a new passive, on the parts that
 * BuildChestPresentation supplies. Each prefab's function adds its behaviour to the shared root,
 * wires the model, sounds and reveal into that behaviour's fields, then activates and returns the
 * root. The tower version adds two hammering builders and fades its model out, while the passive
 * version swaps a chest picture for an open one.
 */
#include "screens/menu/unlock_presentation_prefab.h"

#include <string>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/chest/chest_feedback.h"
#include "screens/chest/chest_presentation.h"
#include "screens/menu/new_passive_anim.h"
#include "screens/menu/new_tower_anim.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr Color kPlate{0.93f, 0.70f, 0.22f, 1};
constexpr Color kDescription = palette::cream;

Image* Art(RectTransform* rt, const char* name, Color fallback, Color tint = Color::white()) {
  return AddArtImage(rt, std::string("presentations/") + name, fallback, tint);
}

// A builder at `centre` (reference place); `facingLeft` takes the mirrored pictures, so that it
// hammers towards the building site from the right.
NewTowerAnim::Builder* AddBuilder(const char* name, Transform* parent, Vector2 centre, bool facingLeft) {
  RectTransform* root = AddRect(name, parent, centre, {230, 290});
  auto* builder = root->gameObject()->AddComponent<NewTowerAnim::Builder>();
  // The sign has to agree with the mirrored pictures and the arm's mirrored pivot below.
  builder->facing = facingLeft ? -1.0f : 1.0f;
  RectTransform* body = AddChildRect("Body", root, {0, 0}, {230, 290});
  // The pivot is at the middle of the bottom edge, so the body scales and turns about its feet.
  // Moving it down 145, half the height of 290, keeps the picture filling the root.
  body->SetPivot({0.5f, 0});
  body->SetAnchoredPosition({0, -145});
  Art(body, facingLeft ? "builder_left" : "builder", Color{0.95f, 0.6f, 0.2f, 1});
  // The arm turns about the shoulder, which sits at its inner end.
  RectTransform* arm = AddChildRect("Arm", body, {0, 0}, {170, 90});
  // The mirrored pivot is 1 - 0.12 = 0.88, which puts the shoulder about 20 units in from the
  // inner end of the 170-wide arm on either side. The offset of 28 changes sign with it.
  arm->SetPivot({facingLeft ? 0.88f : 0.12f, 0.5f});
  arm->SetAnchoredPosition({facingLeft ? -28.0f : 28.0f, 20});
  Art(arm, facingLeft ? "builder_arm_left" : "builder_arm", Color{0.55f, 0.55f, 0.6f, 1});
  builder->body = body;
  builder->arm = arm;
  return builder;
}

// The revealed card: its picture, a name plate and a panel for the description.
void AddReveal(Transform* content, const char* name, Vector2 pictureCentre, Vector2 pictureSize, float nameY,
               float textY, GameObject*& obj, Image*& picture, Text*& title, Text*& description) {
  RectTransform* reveal = AddStretchedRect(name, content);
  // The picture and both texts start empty and are returned through the reference parameters,
  // which the callers bind to fields of their behaviour.
  picture = AddImage(AddRect("Picture", reveal, pictureCentre, pictureSize), nullptr, Color::white());
  picture->preserveAspect = true;
  RectTransform* plate = AddRect("NamePlate", reveal, {540, nameY}, {780, 130});
  Art(plate, "plate", kPlate);
  title = AddText(AddChildRect("Name", plate, {0, 6}, {700, 100}), "", 66, palette::ink, true);
  RectTransform* panel = AddRect("DescriptionPanel", reveal, {540, textY}, {940, 210});
  Art(panel, "panel", palette::Panel(0.95f));
  description = AddText(AddChildRect("Description", panel, {0, 0}, {860, 180}), "", 40, kDescription, false);
  obj = reveal->gameObject();
  // The reveal starts hidden, and `obj` is the handle for showing it.
  obj->SetActive(false);
}

// The unlock behaviour on the shared parts' root, wired to them, with the sounds both share and
// `model` as the closed picture the open effect works on.
template <class Anim>
Anim* AddUnlockAnim(const ChestPresentation& p, const std::string& model, Color fallback) {
  auto* anim = p.root->AddComponent<Anim>();
  // The behaviour receives the shared parts first; the callers then add what is special to their
  // own presentation.
  anim->Attach(p);
  AddModelPicture(p, model, fallback);
  anim->onAppearSFX = battle::PlayableClip(ClipRef{"whoosh"});
  anim->onOpenSFX = battle::PlayableClip(ClipRef{"level_up"});
  anim->creakSFX = battle::PlayableClip(ClipRef{"toggle"});
  anim->closeSFX = battle::PlayableClip(ClipRef{"click"});
  return anim;
}

}  // namespace

Prefab NewTowerAnimPrefab() {
  return Prefab("NewTowerAnim", [](Transform*) {
    ChestPresentation p = BuildChestPresentation("NewTowerAnim", "New Tower!", {540, 930}, {520, 520}, {0, 0}, 1);
    // The cover blows away and the tower stands in its place.
    auto* anim = AddUnlockAnim<NewTowerAnim>(p, "presentations/building_site", Color{0.6f, 0.42f, 0.25f, 1});
    // This is the same object that AddUnlockAnim has just given the building site picture.
    anim->buildAnim = p.model;
    p.openFeedback->fadeOutModel = true;

    // The name plate reaches 65 either side of 1290 and the panel 105 either side of 1480, so they
    // span 1225 to 1355 and 1375 to 1585 with a gap of 20. Changing either position or height can
    // make them overlap.
    AddReveal(p.content, "Tower", {540, 900}, {500, 500}, 1290, 1480, anim->towerObj, anim->towerImage, anim->towerName,
              anim->towerDescription);
    // The builders stand 370 to each side of the centre at 540, and the right one is mirrored so
    // that both face the site.
    anim->builder0 = AddBuilder("Builder0", p.content, {170, 1070}, false);
    anim->builder1 = AddBuilder("Builder1", p.content, {910, 1070}, true);
    anim->onTapSFX1 = battle::PlayableClip(ClipRef{"bounce_hit"});
    // Activation comes last, so that whatever it starts finds the fields above already set.
    p.root->SetActive(true);
    return p.root;
  });
}

Prefab NewPassiveAnimPrefab() {
  return Prefab("NewPassiveAnim", [](Transform*) {
    ChestPresentation p =
        BuildChestPresentation("NewPassiveAnim", "New Passive!", {540, 980}, {520, 520}, {0, -370}, 0.58f);
    auto* anim = AddUnlockAnim<NewPassiveAnim>(p, "chests/royal", Color{0.48f, 0.25f, 0.63f, 1});
    anim->chestObj = p.model;
    // The chest stays and takes this open picture, where the tower's model fades out.
    p.openFeedback->openSprite = SpriteRef{"chests/royal_open"}.LoadForDrawing();

    // Smaller than the tower's reveal and placed differently: the picture ends at 820, the plate
    // spans 835 to 965 and the panel begins at 965, so those two just touch.
    AddReveal(p.content, "Passive", {540, 640}, {360, 360}, 900, 1070, anim->passiveObj, anim->passiveImage,
              anim->passiveName, anim->passiveDescription);
    anim->onTapSFX = battle::PlayableClip(ClipRef{"hit"});
    p.root->SetActive(true);
    return p.root;
  });
}

}  // namespace wardkeep
