/*
 * Turns authored tutorial records into prefabs and hands them to the tutorials manager. A record's
 * kind string picks a maker; the prefab's build function then creates an inactive root, lets the
 * maker add its behaviour, copies the authored fields, builds the shared screen and activates the
 * root last. Later siblings draw over earlier ones, so the order in which the dim, rings, texts,
 * button and hand are created is also their layering. The dim stays active while the other parts
 * start hidden. Once the records are added, features whose tutorial kind got no usable record are
 * unlocked.
 */
#include "tutorials/tutorial_prefab.h"

#include <functional>
#include <set>
#include <string_view>

#include "content/content_database.h"
#include "content/tutorial_data.h"
#include "platform/core/debug.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/features/unlockable_feature.h"
#include "screens/palette.h"
#include "screens/ui_build.h"
#include "tutorials/active_talents_tutorial.h"
#include "tutorials/daily_reward_tutorial.h"
#include "tutorials/hunts_tutorial.h"
#include "tutorials/move_towers_tutorial.h"
#include "tutorials/nuke_tutorial.h"
#include "tutorials/pick_card_tutorial.h"
#include "tutorials/start_battle_tutorial.h"
#include "tutorials/talents_tutorial.h"
#include "tutorials/tower_upgrades_tutorial.h"
#include "tutorials/tutorials_manager.h"

using namespace platform;
using wardkeep::AddArtImage;
using wardkeep::AddChildRect;
using wardkeep::AddStretchedRect;

namespace {

constexpr Color kRingColour{1.00f, 0.84f, 0.30f, 1};
constexpr Color kHandColour{1.00f, 0.93f, 0.80f, 1};
constexpr Color kPanelColour = wardkeep::palette::Night(0.94f);
constexpr Vector2 kTextPanelSize{940, 300};

using Maker = std::function<GuidedTutorial*(GameObject*)>;

// Gives each behaviour type the same signature, so that different classes fit in one table of
// makers; the returned pointer is converted to the shared base.
template <class T>
GuidedTutorial* Add(GameObject* go) {
  return go->AddComponent<T>();
}

// The table is static, so the returned pointer stays valid after the call. Null means the kind is
// not in it.
const Maker* FindMaker(std::string_view kind) {
  static const std::pair<std::string_view, Maker> makers[] = {
      {"StartBattleTutorial", Add<StartBattleTutorial>},     {"PickCardTutorial", Add<PickCardTutorial>},
      {"TowerUpgradesTutorial", Add<TowerUpgradesTutorial>}, {"TalentsTutorial", Add<TalentsTutorial>},
      {"DailyRewardTutorial", Add<DailyRewardTutorial>},     {"HuntsTutorial", Add<HuntsTutorial>},
      {"MoveTowersTutorial", Add<MoveTowersTutorial>},       {"NukeTutorial", Add<NukeTutorial>},
      {"ActiveTalentsTutorial", Add<ActiveTalentsTutorial>},
  };
  // The match is exact, case included: "NukeTutorial" is found, "nukeTutorial" is not.
  for (const auto& [name, maker] : makers)
    if (name == kind) return &maker;
  return nullptr;
}

// Raycasts are off, so a ring drawn around a target does not swallow the touch meant for it.
RectTransform* AddRing(const char* name, Transform* root) {
  RectTransform* ring = AddChildRect(name, root, {0, 0}, {250, 250});
  AddArtImage(ring, "tutorial/ring", kRingColour, kRingColour)->raycastTarget = false;
  ring->gameObject()->SetActive(false);
  return ring;
}

}  // namespace

GameObject* CreateTutorialRoot(const char* name, Transform* parent) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  // Switched off before any component is added, which holds back Awake until the caller activates
  // the finished screen.
  go->SetActive(false);
  go->AddComponent<Canvas>()->sortingOrder = kTutorialSortingOrder;
  return go;
}

// Call it once per tutorial: a second call would append another set of panels to textSteps and a
// second screen under the same root.
void BuildTutorialScreen(GuidedTutorial& tutorial, const std::vector<std::string>& texts) {
  Transform* root = tutorial.transform();
  // Found, not created: the tutorial must sit on an object that already has its canvas, as
  // CreateTutorialRoot provides.
  tutorial.canvas = tutorial.GetComponent<Canvas>();

  // The dim first: everything else draws over it.
  RectTransform* dimRect = AddStretchedRect("Background", root);
  auto* dim = dimRect->gameObject()->AddComponent<TutorialDim>();
  // Fully transparent but still a raycast target, so it can receive touches without showing
  // anything.
  dim->catcher = wardkeep::AddImage(dimRect, nullptr, Color(0, 0, 0, 0));
  dim->catcher->raycastTarget = true;
  tutorial.background = dim;

  tutorial.circle = AddRing("Circle", root);
  tutorial.circle2 = AddRing("Circle2", root);
  // holes and holeImages are filled in the same order: index 0 is Circle with Hole, index 1 is
  // Circle2 with Hole2. Keep the two in step when adding another.
  dim->holes = {tutorial.circle, tutorial.circle2};
  for (const char* name : {"Hole", "Hole2"}) {
    RectTransform* hole = AddChildRect(name, dimRect, {0, 0}, {0, 0});
    // With both anchors and the pivot in the lower left corner, a hole's position is a plain
    // offset from the dim's corner and its size does not stretch with the dim.
    hole->SetAnchors({0, 0}, {0, 0});
    hole->SetPivot({0, 0});
    Image* cut = AddArtImage(hole, "tutorial/spotlight", Color(0, 0, 0, 0));
    cut->raycastTarget = false;
    dim->holeImages.push_back(cut);
    hole->gameObject()->SetActive(false);
  }

  // The texts below the pointer and the forwarding button, so that neither is hidden by a text.
  for (size_t i = 0; i < texts.size(); ++i) {
    RectTransform* panel = AddChildRect(("Text" + std::to_string(i)).c_str(), root, {0, 0}, kTextPanelSize);
    AddArtImage(panel, "hud/panel", kPanelColour)->raycastTarget = false;
    // The label is inset from its panel: 940 x 300 less 80 x 60 gives 860 x 240, a margin of 40 at
    // each side and 30 above and below.
    RectTransform* label = AddChildRect("Label", panel, {0, 0}, kTextPanelSize - Vector2(80, 60));
    Text* text = wardkeep::AddText(label, texts[i], 46, Color::white(), true);
    text->alignment = TextAnchor::MiddleCenter;
    panel->gameObject()->SetActive(false);
    // Pushed in the order of the texts, so textSteps[i] shows texts[i]. An empty list gives a
    // screen without panels.
    tutorial.textSteps.push_back(panel->gameObject());
  }

  RectTransform* buttonRect = AddChildRect("InvisibleButton", root, {0, 0}, {100, 100});
  Image* face = wardkeep::AddImage(buttonRect, nullptr, Color(1, 1, 1, 0));
  face->raycastTarget = true;
  auto* button = buttonRect->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  buttonRect->gameObject()->SetActive(false);
  tutorial.invisibleButton = button;
  tutorial.invisibleButtonRect = buttonRect;

  // The hand's fingertip is the top centre of its picture: the pivot, so placing it points with it.
  RectTransform* hand = AddChildRect("Pointer", root, {0, 0}, {170, 210});
  hand->SetPivot({0.5f, 1.0f});
  AddArtImage(hand, "tutorial/hand", kHandColour)->raycastTarget = false;
  hand->gameObject()->SetActive(false);
  tutorial.pointer = hand;
}

Prefab TutorialPrefab(const TutorialData& data) {
  const Maker* maker = FindMaker(data.kind);
  if (!maker) {
    Debug::LogError("Tutorial " + data.id.ToString() + ": unknown kind \"" + data.kind + "\"");
    return {};
  }
  // The record and the maker are captured by copy, so the prefab can be instantiated repeatedly
  // without depending on the caller's reference.
  return Prefab(data.kind, [data, make = *maker](Transform* parent) {
    GameObject* root = CreateTutorialRoot(data.kind.c_str(), parent);
    GuidedTutorial* tutorial = make(root);
    tutorial->tutorialID = data.id;
    tutorial->savesProgress = data.savesProgress;
    BuildTutorialScreen(*tutorial, data.texts);
    // Awake ("on creation") runs now, with the screen wired; a template under its inactive
    // holder never wakes.
    root->SetActive(true);
    return root;
  });
}

void AddContentTutorials(TutorialsManager& manager) {
  const ContentDatabase& content = ContentDatabase::Instance();
  std::set<std::string_view> authored;
  for (const auto* list : {&content.tutorials, &content.independentTutorials})
    for (const TutorialData& data : *list)
      if (Prefab prefab = TutorialPrefab(data)) {
        // The address of the list being walked tells which one the record came from, and so
        // whether the tutorial is independent.
        manager.AddTutorial(prefab, list == &content.independentTutorials);
        // The lookup result is used without a null check, so a kind in FindMaker's table must also
        // be known to FindTutorialKind.
        authored.insert(FindTutorialKind(data.kind)->name);
      }
  // A feature is introduced by its tutorial only: one whose tutorial is not in the content (a file
  // missing or broken) would stay locked for good, so it is open from the start instead.
  for (const TutorialKind& kind : kTutorialKinds) {
    // Judged per kind, not per record: one usable record is enough to keep the kind's features
    // waiting for their tutorial.
    if (authored.count(kind.name)) continue;
    for (const std::string& feature : TutorialKindFeatures(kind.name)) {
      if (UnlockableFeature::IsFeatureUnlocked(feature)) continue;
      Debug::LogWarning("No " + std::string(kind.name) + " in the content: \"" + feature + "\" is open from the start");
      UnlockableFeature::UnlockFeature(feature);
    }
  }
}
