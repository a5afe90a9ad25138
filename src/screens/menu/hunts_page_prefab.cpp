// The hunts page: title, free-ticket timer, the scroll list of headers and banners, and the hunt
// pop-up above the bottom bar.
#include "screens/menu/hunts_page_prefab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "content/hunt.h"
#include "content/world_data_scriptable.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"
#include "screens/effects/button_clicks.h"
#include "screens/menu/hunt_banner_ui.h"
#include "screens/menu/hunts_tab.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

// Lower bounds: content with fewer hunts or enemies still gets this many banners and slots. The
// slot minimum also keeps the division in AddBanner away from zero.
constexpr int kMinBanners = 6;
constexpr int kMinEnemySlots = 3;
constexpr Vector2 kBannerSize{1000, 340};
constexpr Vector2 kHeaderSize{720, 110};

constexpr Color kTitleColor = wardkeep::palette::gold;
constexpr Color kCream = wardkeep::palette::cream;
constexpr Color kDarkText = wardkeep::palette::ink;
constexpr Color kPanelColor = wardkeep::palette::Panel(0.97f);
constexpr Color kBannerFill{0.20f, 0.17f, 0.30f, 1};
constexpr Color kHeaderColor{0.78f, 0.26f, 0.23f, 1};
constexpr Color kLockedHeaderColor{0.36f, 0.35f, 0.47f, 1};
constexpr Color kPillColor = wardkeep::palette::Night(0.9f);
constexpr Color kFeeColor{0.94f, 0.71f, 0.16f, 1};
constexpr Color kStartColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kCloseColor{0.85f, 0.27f, 0.23f, 1};
constexpr Color kStarEmpty{0.30f, 0.27f, 0.40f, 1};
constexpr Color kStarFill{1.00f, 0.82f, 0.25f, 1};
constexpr Color kCheckColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kLockedDim{0.05f, 0.04f, 0.08f, 0.62f};
constexpr Color kPopupDim{0.02f, 0.02f, 0.05f, 0.72f};

std::string Art(const char* name) { return std::string("menu/hunts/") + name; }

// How many banners and enemy slots the page needs: one per hunt of the content (at least a
// handful), as many slots as the hunt with the most enemies shows.
struct Counts {
  int banners = kMinBanners;
  int enemySlots = kMinEnemySlots;
};
// Reads the level manager's worlds first and falls back to the content database when there is no
// manager or its list is empty.
Counts CountHunts() {
  std::vector<const WorldDataScriptable*> worlds;
  if (LevelManager* levels = SceneManager::FindObjectOfType<LevelManager>(true)) worlds = levels->worlds;
  if (worlds.empty()) worlds = ContentDatabase::Instance().worlds;
  Counts c;
  int hunts = 0;
  for (const WorldDataScriptable* world : worlds) {
    if (!world) continue;
    hunts += static_cast<int>(world->hunts.size());
    for (const Hunt& hunt : world->hunts)
      c.enemySlots = std::max(c.enemySlots, static_cast<int>(hunt.enemyIcons.size()));
  }
  // Four hunts still give 6 banners, while nine give 9. Likewise, hunts with 2 and 5 enemies give
  // every banner 5 slots.
  c.banners = std::max(c.banners, hunts);
  return c;
}

// Builds a header row for the vertical list. The list arranges its rows, so the offset stays zero
// and the height is stated through the layout element.
GameObject* AddHeader(const char* name, Transform* content, const char* art, const char* label, Color fallback) {
  RectTransform* header = AddChildRect(name, content, {0, 0}, kHeaderSize);
  auto* element = header->gameObject()->AddComponent<LayoutElement>();
  element->preferredHeight = kHeaderSize.y;
  AddArtImage(header, Art(art), fallback);
  AddLabel("Label", header, {0, 6}, {600, 80}, label, 52, Color::white());
  return header->gameObject();
}

// One condition row of a locked banner: the box with its tick and the label.
HuntBannerUI::Condition AddConditionRow(const char* name, Transform* parent, Vector2 offset) {
  RectTransform* row = AddChildRect(name, parent, offset, {640, 80});
  AddArtImage(row, Art("condition_row"), kPillColor);
  RectTransform* box = AddChildRect("Box", row, {-276, 0}, {60, 60});
  AddArtImage(box, Art("check_box"), kCream);
  // The tick is a child of the box, so clearing a condition's check leaves the empty box visible.
  RectTransform* tick = AddChildRect("Check", box, {0, 4}, {60, 60});
  AddArtImage(tick, Art("check"), kCheckColor);
  HuntBannerUI::Condition c;
  c.obj = row->gameObject();
  c.check = tick->gameObject();
  // The label starts where the box ends: the box covers x -306 to -246 of the 640 wide row, and
  // the text runs from -240 to 312.
  c.text = AddLabel("Text", row, {36, 0}, {552, 70}, "", 30, kCream, TextAnchor::MiddleLeft);
  return c;
}

// Builds one empty banner; HuntBannerUI::AssignData supplies pictures and texts. Later children
// cover earlier ones, so the order here is the layering: background, shade, pictures and labels,
// then the locked cover, and the frame on top.
HuntBannerUI* AddBanner(int index, Transform* content, int enemySlots) {
  const std::string name = "HuntBanner" + std::to_string(index);
  RectTransform* rt = AddChildRect(name.c_str(), content, {0, 0}, kBannerSize);
  auto* element = rt->gameObject()->AddComponent<LayoutElement>();
  element->preferredHeight = kBannerSize.y;
  // The dark fill takes the press; the art on top lets it through.
  Image* fill = AddImage(rt, Sprite::White(), kBannerFill);
  fill->raycastTarget = true;
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(fill);
  rt->gameObject()->AddComponent<ButtonClickIgnore>();  // the banner plays its own sound
  auto* banner = rt->gameObject()->AddComponent<HuntBannerUI>();

  // No picture yet. AssignData disables this image when the hunt has no background, and the dark
  // fill then shows through.
  banner->background = AddImage(AddChildRect("Background", rt, {0, 0}, {980, 320}), nullptr);
  // The fallback colour is fully transparent, so without its art the shade does not cover the
  // background with a flat block.
  AddArtImage(AddChildRect("Shade", rt, {0, 0}, {980, 320}), Art("banner_shade"), {0, 0, 0, 0});
  banner->bossIcon = AddImage(AddChildRect("BossIcon", rt, {300, 6}, {300, 300}), nullptr);
  banner->bossIcon->preserveAspect = true;

  RectTransform* strip = AddChildRect("Enemies", rt, {-330, -108}, {330, 100});
  AddArtImage(strip, Art("enemy_strip"), kPillColor);
  // Shares 300 units of the strip evenly among the slots. Three slots give a step of 100, centres
  // at -100, 0 and 100, and icons 86 wide. Five give a step of 60, centres from -120 to 120, and
  // icons 54 wide, which keeps a gap of 6.
  const float step = 300.0f / static_cast<float>(enemySlots);
  for (int i = 0; i < enemySlots; ++i) {
    const float x = -150 + step * (static_cast<float>(i) + 0.5f);
    Image* icon = AddImage(AddChildRect("Enemy", strip, {x, 0}, {std::min(86.0f, step - 6), 86}), nullptr);
    icon->preserveAspect = true;
    banner->enemyIcons.push_back(icon);
  }

  // The text gets a holder of its own because HuntBannerUI hides the label's parent on a locked
  // banner. The fee pill below is built the same way, so the pill disappears with its text.
  RectTransform* title = AddChildRect("Title", rt, {-200, 74}, {540, 150});
  banner->titleText = AddLabel("Text", title, {0, 0}, {540, 150}, "", 40, kCream, TextAnchor::MiddleLeft);

  RectTransform* stars = AddChildRect("Stars", rt, {-380, -20}, {216, 64});
  banner->starsParent = stars->gameObject();
  // Three stars at x -72, 0 and 72. Only the fill on top is stored, so a star not yet won keeps
  // its empty picture.
  for (int i = 0; i < 3; ++i) {
    RectTransform* slot = AddChildRect("Star", stars, {-72.0f + 72.0f * static_cast<float>(i), 0}, {62, 62});
    AddArtImage(slot, "cardscreen/star_empty", kStarEmpty);
    RectTransform* starFill = AddChildRect("Fill", slot, {0, 0}, {62, 62});
    AddArtImage(starFill, "cardscreen/star_filled", kStarFill);
    banner->starFills.push_back(starFill->gameObject());
  }

  RectTransform* fee = AddChildRect("Fee", rt, {-50, -108}, {200, 72});
  AddArtImage(fee, Art("fee_pill"), kFeeColor);
  banner->admissionFeeText = AddLabel("Text", fee, {0, 2}, {180, 64}, "", 40, kDarkText);

  // Stretched over the banner and added after its contents, so the dimming covers all of them.
  // Lock and condition rows are its children and vanish with it on an unlocked hunt.
  RectTransform* locked = AddStretchedRect("Locked", rt);
  AddImage(locked, Sprite::White(), kLockedDim);
  AddArtImage(AddChildRect("Lock", locked, {300, 0}, {120, 140}), Art("lock"), kFeeColor);
  banner->lockedObject = locked->gameObject();
  // The order matters: AssignData writes the world condition to index 0 and the star condition to
  // index 1.
  banner->conditions[0] = AddConditionRow("WorldCondition", locked, {-150, 48});
  banner->conditions[1] = AddConditionRow("StarCondition", locked, {-150, -48});
  // Lies between the two rows above and overlaps both, at y 0 against 48 and -48 with rows 80
  // high. AssignData therefore shows either this row or the other two.
  banner->prevHuntCondition = AddConditionRow("PreviousHuntCondition", locked, {-150, 0});

  // A transparent fallback matters most here: a solid one would hide the whole banner when the art
  // is absent.
  AddArtImage(AddChildRect("Frame", rt, {0, 0}, kBannerSize), Art("banner_frame"), {0, 0, 0, 0});
  return banner;
}

// The pop-up under `overlayRoot`, hidden; its fields go to `popup`.
void BuildPopup(Transform* overlayRoot, HuntsTab* tab) {
  SelectedHuntPopup& popup = tab->popup;
  RectTransform* parent = AddStretchedRect("HuntPopup", overlayRoot);
  // The dim takes the pointer, so the page under it cannot be pressed; pressing it closes.
  Image* dim = AddImage(parent, Sprite::White(), kPopupDim);
  dim->raycastTarget = true;
  auto* dimButton = parent->gameObject()->AddComponent<Button>();
  dimButton->targetGraphic = Ref<Graphic>(dim);
  // The whole screen is this button's face, so the pressed tint is set to white to keep the dim
  // from changing colour under a press.
  dimButton->colors.pressedColor = Color::white();
  dimButton->onClick.AddListener([tab] { tab->ClosePopup(); });
  popup.popupParent = parent->gameObject();

  RectTransform* panel = AddChildRect("Panel", parent, {0, 20}, {900, 1240});
  Image* panelFace = AddArtImage(panel, Art("popup_panel"), kPanelColor);
  panelFace->raycastTarget = true;  // presses on the panel do not reach the dim
  popup.popupObject = panel->gameObject();
  popup.popupTransform = panel;

  // Added before the boss picture and centred on the same point, so the 560 wide rays show around
  // the 430 wide picture.
  AddArtImage(AddChildRect("Rays", panel, {0, 315}, {560, 560}), "endscreen/rays", {0, 0, 0, 0},
              {1, 0.85f, 0.4f, 0.45f});
  popup.bossImage = AddImage(AddChildRect("BossImage", panel, {0, 315}, {430, 430}), nullptr);
  popup.bossImage->preserveAspect = true;
  popup.bossName = AddLabel("BossName", panel, {0, 10}, {820, 170}, "", 50, kTitleColor);
  popup.description = AddText(AddChildRect("Description", panel, {0, -140}, {760, 160}), "", 36, kCream);

  for (int i = 0; i < 3; ++i) {
    RectTransform* slot = AddChildRect("Star", panel, {-120.0f + 120.0f * static_cast<float>(i), -280}, {100, 100});
    AddArtImage(slot, "cardscreen/star_empty", kStarEmpty);
    RectTransform* starFill = AddChildRect("Fill", slot, {0, 0}, {100, 100});
    // The pop-up keeps the fill images themselves, whereas a banner keeps the fills' objects.
    popup.starFills.push_back(AddArtImage(starFill, "cardscreen/star_filled", kStarFill));
  }

  RectTransform* start = AddChildRect("StartButton", panel, {0, -445}, {500, 160});
  // The popup record receives the button; no press action is attached here.
  popup.startButton = AddArtButton(start, "endscreen/button_continue", kStartColor);
  start->gameObject()->AddComponent<ButtonClickIgnore>();  // the start plays its own sound
  AddLabel("Label", start, {0, 28}, {440, 70}, "START", 56, Color::white());
  popup.admissionFee = AddLabel("Fee", start, {0, -32}, {440, 60}, "", 44, Color::white());

  RectTransform* close = AddChildRect("CloseButton", panel, {392, 572}, {110, 110});
  AddArtButton(close, Art("close_button"), kCloseColor)->onClick.AddListener([tab] { tab->ClosePopup(); });

  // Hidden only after everything is built; the panel is a child, so it is hidden along with the
  // dim.
  parent->gameObject()->SetActive(false);
}

}  // namespace

// Returns null without a page. Without an overlay root the page is still built, but the popup's
// fields stay unset.
HuntsTab* BuildHuntsPage(RectTransform* page, Transform* overlayRoot) {
  if (!page) return nullptr;
  // Counted up front because each banner's slot number depends on the hunt with the most enemies
  // anywhere in the content.
  const Counts counts = CountHunts();

  // Wired while inactive: the tab collects its banners and fills them when it wakes.
  RectTransform* root = AddStretchedRect("HuntsTab", page);
  root->gameObject()->SetActive(false);
  auto* tab = root->gameObject()->AddComponent<HuntsTab>();

  AddLabel("Title", root, {0, 680}, {900, 110}, "Boss Hunts", 84, kTitleColor);
  RectTransform* timer = AddChildRect("FreeTicketTimer", root, {0, 592}, {540, 84});
  AddArtImage(timer, Art("timer_pill"), kPillColor);
  tab->freeTicketTimer = AddLabel("Text", timer, {32, 0}, {440, 70}, "", 40, kCream);

  RectTransform* scroll = AddChildRect("Scroll", root, {0, -110}, {1080, 1280});
  RectTransform* content = AddVerticalList(scroll, 16, 48, 26);

  // Only the headers and the banners are children of the list: the tab orders them as siblings.
  tab->unlockedHuntsHeader = AddHeader("UnlockedHuntsHeader", content, "header_ribbon", "Unlocked Hunts", kHeaderColor);
  for (int i = 0; i < counts.banners; ++i) AddBanner(i, content, counts.enemySlots);
  tab->lockedHuntsHeader =
      AddHeader("LockedHuntsHeader", content, "header_ribbon_locked", "Locked Hunts", kLockedHeaderColor);
  // The tab is given the parent rather than a list of banners, and AddBanner's result is dropped
  // here.
  tab->huntBannersParent = content;

  if (overlayRoot) BuildPopup(overlayRoot, tab);
  // Waking the tab is the last step: headers, banner parent, timer and popup must all be assigned
  // by now.
  root->gameObject()->SetActive(true);
  return tab;
}

}  // namespace wardkeep
