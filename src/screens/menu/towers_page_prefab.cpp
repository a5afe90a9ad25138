// The towers page: the two sub-tab buttons, each sub-tab a scrolling list of an unlocked header
// and grid and a locked header and grid of cards, and the detail pop-up above the bars.
#include "screens/menu/towers_page_prefab.h"

#include <algorithm>
#include <string>

#include "content/asset_ref.h"
#include "content/content_database.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/towers_manager.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/tower_upgrade_burst.h"
#include "screens/menu/tower_upgrade_card.h"
#include "screens/menu/towers_tab.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

// Three columns take 3 x 296 + 2 x 18 = 924 units, which fits the 960-wide grid made in AddGrid. A
// wider card or gap has to stay within that width.
constexpr Vector2 kCardSize{296, 420};
constexpr Vector2 kCardSpacing{18, 30};
constexpr int kColumns = 3;
constexpr Vector2 kHeaderSize{760, 110};
// The pop-up gets at least this many stat rows, even when no card has that many stats.
constexpr int kMinStatRows = 4;
constexpr int kSparks = 14;

constexpr Color kTitleColor = palette::gold;
constexpr Color kCream = palette::cream;
constexpr Color kInk = palette::ink;
constexpr Color kPanelColor = palette::Panel(0.97f);
constexpr Color kPictureBack{0.23f, 0.20f, 0.36f, 1};
constexpr Color kHeaderColor{0.78f, 0.26f, 0.23f, 1};
constexpr Color kLockedHeaderColor{0.36f, 0.35f, 0.47f, 1};
constexpr Color kLevelColor{0.94f, 0.71f, 0.16f, 1};
constexpr Color kBarBack = palette::Night(0.95f);
constexpr Color kBarFill{0.36f, 0.78f, 0.33f, 1};
constexpr Color kLockedDim{0.05f, 0.04f, 0.08f, 0.55f};
constexpr Color kUpgradeColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kCloseColor{0.85f, 0.27f, 0.23f, 1};
constexpr Color kPopupDim{0.02f, 0.02f, 0.05f, 0.72f};
constexpr Color kStatRow = palette::Night(0.85f);
constexpr Color kTabColor{0.36f, 0.35f, 0.47f, 1};
constexpr Color kLoreColor{0.80f, 0.74f, 0.92f, 1};

// Puts the page's art folder before a name, so "lock" becomes "menu/towers/lock". Art from other
// folders is passed to the helpers by its full path instead.
std::string Art(const char* name) { return std::string("menu/towers/") + name; }

// How many cards a group needs: every card of its kind could be in it.
struct Counts {
  // Starting at 1 leaves each grid with one card even when no content is found.
  int towers = 1;
  int passives = 1;
};
// Takes the counts from the manager's lists and turns to the content database for a kind whose
// list is empty or when there is no manager. Towers and passives fall back separately.
Counts CountCards() {
  Counts c;
  TowersManager* manager = SceneManager::FindObjectOfType<TowersManager>(true);
  size_t towers = manager ? manager->allTowers.size() : 0;
  size_t passives = manager ? manager->allPassives.size() : 0;
  if (towers == 0) towers = ContentDatabase::Instance().towerCards.size();
  if (passives == 0) passives = ContentDatabase::Instance().passiveCards.size();
  c.towers = std::max(c.towers, static_cast<int>(towers));
  c.passives = std::max(c.passives, static_cast<int>(passives));
  return c;
}
// Finds the longest stat list among the tower cards of both the database and the manager, because
// the pop-up's rows are built once and not added per card. If the longest list has 6 stats, 6 rows
// are made; if it has 2, the minimum of 4 stands.
int CountStatRows() {
  size_t rows = kMinStatRows;
  for (const TowerSkillCardData* card : ContentDatabase::Instance().towerCards)
    if (card) rows = std::max(rows, card->displayStats.size());
  if (TowersManager* manager = SceneManager::FindObjectOfType<TowersManager>(true))
    for (const TowerSkillCardData* card : manager->allTowers)
      if (card) rows = std::max(rows, card->displayStats.size());
  return static_cast<int>(rows);
}

// An experience bar: back, fill from the left, the card glyph and the "held/needed" text.
void AddExpBar(Transform* parent, Vector2 offset, Vector2 size, float fontSize, GameObject*& bar, Image*& fill,
               Text*& text) {
  RectTransform* rt = AddChildRect("ExpBar", parent, offset, size);
  AddArtImage(rt, Art("exp_bar_back"), kBarBack);
  // Leaves a rim of 6 units on each side: a 250 x 50 bar gets a 238 x 38 fill.
  RectTransform* fillRect = AddChildRect("Fill", rt, {0, 0}, {size.x - 12, size.y - 12});
  fill = AddArtImage(fillRect, Art("exp_bar_fill"), kBarFill);
  // The fill amount set by the cards cuts the image only in the Filled type; any other type would
  // draw the bar full whatever the experience.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  // The glyph sits over the left end and stands a little taller than the bar: for 250 x 50 it is
  // centred at x = -121 and is 57.5 high.
  AddArtImage(AddChildRect("Cards", rt, {-size.x / 2 + 4, 2}, {size.y * 0.95f, size.y * 1.15f}), Art("card_icon"),
              kCream);
  // Shifted right by a quarter of the bar's height and narrowed by its full height, which keeps
  // the numbers clear of the glyph.
  text = AddLabel("Text", rt, {size.y * 0.25f, 1}, {size.x - size.y, size.y}, "", fontSize, Color::white());
  bar = rt->gameObject();
}

// Builds one blank card and wires its widgets into the component. Name, picture and lock text stay
// empty until SetTowerData or SetSkillData fills them, so a new widget needs both a field set here
// and a line there.
TowerUpgradeCard* AddCard(const std::string& name, Transform* grid) {
  RectTransform* rt = AddChildRect(name.c_str(), grid, {0, 0}, kCardSize);
  Image* frame = nullptr;
  // The frame image is handed back through the last argument because ShowLook tints it grey for a
  // locked card.
  Button* button = AddArtButton(rt, Art("card_frame"), kPanelColor, Color::white(), &frame);
  auto* card = rt->gameObject()->AddComponent<TowerUpgradeCard>();
  card->button = button;
  card->frame = frame;

  AddArtImage(AddChildRect("PictureBack", rt, {0, 58}, {262, 262}), Art("picture_back"), kPictureBack);
  card->towerImage = AddImage(AddChildRect("Picture", rt, {0, 58}, {230, 230}), nullptr);
  card->towerImage->preserveAspect = true;
  // The greyscale effect acts on the picture itself, so both fields name the same image.
  card->towerImageEffect = card->towerImage;
  RectTransform* foil = AddChildRect("Foil", rt, {0, 58}, {262, 262});
  AddArtImage(foil, Art("foil"), {1, 1, 1, 0.15f});
  card->foilShine = foil->gameObject();
  foil->gameObject()->SetActive(false);

  RectTransform* badge = AddChildRect("Level", rt, {-92, 166}, {120, 60});
  AddArtImage(badge, Art("level_pill"), kLevelColor);
  card->towerLevel = AddLabel("Text", badge, {0, 1}, {110, 56}, "Lv.1", 34, kInk);
  card->levelBadge = badge->gameObject();

  card->towerName = AddLabel("Name", rt, {0, -108}, {290, 56}, "", 31, kCream);
  AddExpBar(rt, {8, -162}, {250, 50}, 30, card->expBar, card->experienceFill, card->experience);

  // Locked: the greyed picture under a veil with the padlock on it, and how to unlock it where
  // the experience bar would be.
  RectTransform* lock = AddStretchedRect("Locked", rt);
  AddArtImage(AddChildRect("Veil", lock, {0, 58}, {262, 262}), Art("picture_veil"), kLockedDim);
  AddArtImage(AddChildRect("Lock", lock, {0, 50}, {92, 108}), Art("lock"), kLevelColor);
  // Stands at the same height as the experience bar, -162. The two do not collide because a locked
  // tower hides its bar and a passive never shows one.
  RectTransform* lockPill = AddChildRect("Unlock", lock, {0, -162}, {270, 56});
  AddArtImage(lockPill, Art("lock_pill"), kBarBack);
  card->lockedText = AddLabel("Text", lockPill, {0, 1}, {260, 52}, "", 29, kCream);
  card->locked = lock->gameObject();
  // Must start inactive: IsLocked reads this object's active state, and an active marker would
  // make an unfilled card count as locked.
  lock->gameObject()->SetActive(false);

  // The badge sits on a marker that is always there, so the bar's badge finds its container.
  RectTransform* marker = AddChildRect("Notification", rt, {126, 182}, {64, 64});
  auto* container = marker->gameObject()->AddComponent<NotificationContainer>();
  RectTransform* dot = AddStretchedRect("Badge", marker);
  AddArtImage(dot, "menu/badge", kCloseColor);
  // The container switches this child rather than its own object, so the marker itself stays
  // active while the badge is hidden.
  container->notificationObj = dot->gameObject();
  dot->gameObject()->SetActive(false);
  card->notification = container;
  return card;
}

// Makes a ribbon with a caption for the vertical list. The LayoutElement tells the list the size
// to reserve, and the returned object lets the collection refer to the header as a whole.
GameObject* AddHeader(const char* name, Transform* content, const char* art, const std::string& label, Color fallback) {
  RectTransform* header = AddChildRect(name, content, {0, 0}, kHeaderSize);
  auto* element = header->gameObject()->AddComponent<LayoutElement>();
  element->preferredWidth = kHeaderSize.x;
  element->preferredHeight = kHeaderSize.y;
  AddArtImage(header, Art(art), fallback);
  AddLabel("Label", header, {0, 6}, {620, 80}, label, 50, Color::white());
  return header->gameObject();
}

// Makes an empty grid with a fixed column count, so more cards add rows and never widen it. Seven
// cards make rows of 3, 3 and 1. The starting height is that of a single row.
Transform* AddGrid(const char* name, Transform* content) {
  RectTransform* rt = AddChildRect(name, content, {0, 0}, {960, kCardSize.y});
  auto* grid = rt->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = kCardSize;
  grid->spacing = kCardSpacing;
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = kColumns;
  grid->childAlignment = TextAnchor::UpperCenter;
  grid->padding = {0, 0, 4, 4};
  return rt;
}

// One sub-tab's page: a scrolling list of the two groups.
void BuildCollection(Collection& c, Transform* root, const char* name, int cards, const std::string& noun) {
  // The page spans -750 to 594 vertically, and the tab buttons begin at 672 - 62 = 610, so 16
  // units stay free between them. Moving either one means checking this gap.
  RectTransform* tab = AddChildRect(name, root, {0, -78}, {1080, 1344});
  c.tab = tab->gameObject();
  RectTransform* content = AddVerticalList(tab, 18, 60, 24, &c.scrollRect);

  c.unlockedHeader = AddHeader("UnlockedHeader", content, "header_ribbon", "Your " + noun, kHeaderColor);
  c.unlockedParent = AddGrid("UnlockedCards", content);
  c.lockedHeader = AddHeader("LockedHeader", content, "header_ribbon_locked", "Locked " + noun, kLockedHeaderColor);
  c.lockedParent = AddGrid("LockedCards", content);
  // Both grids get the full number of cards, since all cards may be locked or all unlocked. Twelve
  // towers therefore make 24 card objects, enough for any split between the groups.
  for (int i = 0; i < cards; ++i) {
    AddCard("Card" + std::to_string(i), c.unlockedParent);
    AddCard("LockedCard" + std::to_string(i), c.lockedParent);
  }
}

Button* AddTabButton(Transform* root, const char* name, float x, const char* label) {
  // Two such buttons, 460 wide and centred at -236 and 236, leave a gap of 12 units in the middle.
  RectTransform* rt = AddChildRect(name, root, {x, 672}, {460, 124});
  Button* button = AddArtButton(rt, Art("tab_normal"), kTabColor);
  AddLabel("Label", rt, {0, 4}, {420, 90}, label, 50, kCream);
  return button;
}

// Builds the detail pop-up under the overlays and records its widgets in the tab's popup
// structure. It needs a non-null overlays parent, which BuildTowersPage checks, and leaves the
// pop-up closed.
void BuildPopup(Transform* overlays, TowersTab* tab, int statRows) {
  // Has to be a reference: a copy would collect the widgets and leave the tab's own fields null.
  SelectedTowerUpgradePopup& popup = tab->selectedTowerUpgradePopup;
  RectTransform* parent = AddStretchedRect("TowerPopup", overlays);
  // The dim takes the pointer, so the page under it cannot be pressed; pressing it closes.
  Image* dim = AddImage(parent, Sprite::White(), kPopupDim);
  dim->raycastTarget = true;
  auto* dimButton = parent->gameObject()->AddComponent<Button>();
  dimButton->targetGraphic = Ref<Graphic>(dim);
  // Keeps the dim from changing its tint when pressed, as it is a backdrop that merely acts as a
  // button.
  dimButton->colors.pressedColor = Color::white();
  // The pop-up hangs under the overlays, not under the tab, so the captured tab has to live as
  // long as this button can be pressed.
  dimButton->onClick.AddListener([tab] { tab->ClosePopup(); });
  popup.popupParent = parent->gameObject();

  RectTransform* panel = AddChildRect("Panel", parent, {0, -10}, {920, 1360});
  Image* panelFace = AddArtImage(panel, Art("popup_panel"), kPanelColor);
  panelFace->raycastTarget = true;  // presses on the panel do not reach the dim
  popup.popup = panel->gameObject();
  popup.popupTransform = panel;

  RectTransform* title = AddChildRect("Title", panel, {0, 604}, {760, 124});
  AddArtImage(title, Art("title_ribbon"), kHeaderColor);
  popup.towerName = AddLabel("Name", title, {0, 10}, {600, 90}, "", 54, Color::white());

  AddArtImage(AddChildRect("PictureBox", panel, {0, 330}, {470, 400}), Art("picture_box"), kPictureBack);
  AddArtImage(AddChildRect("Rays", panel, {0, 330}, {460, 460}), "endscreen/rays", {0, 0, 0, 0},
              {1, 0.85f, 0.4f, 0.35f});
  popup.towerImage = AddImage(AddChildRect("Picture", panel, {0, 336}, {340, 340}), nullptr);
  popup.towerImage->preserveAspect = true;
  RectTransform* foil = AddChildRect("Foil", panel, {0, 330}, {470, 400});
  AddArtImage(foil, Art("foil"), {1, 1, 1, 0.15f});
  popup.foilShine = foil->gameObject();
  foil->gameObject()->SetActive(false);

  // Centred on the picture box, because the sparks' flights are local positions around this rect.
  // Its own size does not limit how far they fly.
  RectTransform* burstRect = AddChildRect("UpgradeBurst", panel, {0, 330}, {10, 10});
  auto* burst = burstRect->gameObject()->AddComponent<TowerUpgradeBurst>();
  for (int i = 0; i < kSparks; ++i) {
    RectTransform* spark = AddChildRect("Spark", burstRect, {0, 0}, {70, 70});
    Image* image = AddArtImage(spark, Art("spark"), {1, 0.85f, 0.3f, 1});
    // Play derives a spark's angle from its index and the spacing from the list's size, so
    // changing kSparks spreads the burst anew without further edits.
    burst->sparks.push_back(image);
    // An active spark would make IsPlaying report a burst before the first Play.
    spark->gameObject()->SetActive(false);
  }
  tab->upgradeParticles = burst;

  RectTransform* level = AddChildRect("Level", panel, {0, 136}, {200, 74});
  AddArtImage(level, Art("level_pill"), kLevelColor);
  popup.towerLevel = AddLabel("Text", level, {0, 2}, {190, 70}, "Lv.1", 44, kInk);
  popup.levelDisplay = level->gameObject();

  // The same bar as on the cards at a larger size; here the fill comes out as 568 x 52.
  AddExpBar(panel, {14, 48}, {580, 64}, 38, popup.expBar, popup.experienceFill, popup.experience);

  popup.description = AddText(AddChildRect("Description", panel, {0, -46}, {800, 110}), "", 34, kCream);
  popup.description->alignment = TextAnchor::MiddleCenter;
  // Covers -120 to -280, the area where the first stat rows also stand, so lore and stats cannot
  // both be readable at the same time.
  popup.lore = AddText(AddChildRect("Lore", panel, {0, -200}, {760, 160}), "", 34, kLoreColor);
  popup.lore->alignment = TextAnchor::MiddleCenter;

  // Rows are 80 apart until they would need more than 340 units: 4 rows keep 80, 6 rows get about
  // 56.7. With 6 rows the last one ends near -454, just above the upgrade button's top at -455.
  // The inner maximum avoids dividing by zero.
  const float rowStep = std::min(80.0f, 340.0f / static_cast<float>(std::max(1, statRows)));
  for (int i = 0; i < statRows; ++i) {
    // The row is 8 units lower than the step, which leaves that much space between neighbours.
    RectTransform* row = AddChildRect("Stat", panel, {0, -146 - rowStep * static_cast<float>(i)}, {780, rowStep - 8});
    AddArtImage(row, Art("stat_row"), kStatRow);
    StatLabel label;
    label.labelObject = row->gameObject();
    label.labelText = AddLabel("Label", row, {-130, 0}, {420, rowStep - 10}, "", 34, kCream, TextAnchor::MiddleLeft);
    label.valueText =
        AddLabel("Value", row, {160, 0}, {400, rowStep - 10}, "", 36, Color::white(), TextAnchor::MiddleRight);
    // Rows are stored from top to bottom, so the index in the list is also the order on the
    // screen.
    popup.stats.push_back(label);
  }

  RectTransform* upgrade = AddChildRect("UpgradeButton", panel, {0, -540}, {540, 170});
  // This button and the close button are only handed over through the popup structure; the dim is
  // the one control given a listener here.
  popup.upgradeButton = AddArtButton(upgrade, "endscreen/button_continue", kUpgradeColor);
  // Blocked, the face is drawn grey (the pop-up sets it) and only a little darker.
  popup.upgradeButton->colors.disabledColor = {0.80f, 0.80f, 0.84f, 1};
  popup.upgradeButtonText = AddLabel("Label", upgrade, {0, 8}, {500, 150}, "", 44, Color::white());

  // Fits into the panel's upper right corner: its edges reach 459 and 675, against the panel's 460
  // and 680.
  RectTransform* close = AddChildRect("CloseButton", panel, {404, 620}, {110, 110});
  popup.closeButton = AddArtButton(close, Art("close_button"), kCloseColor);

  // Closed by switching off the parent, which hides the dim and the panel together and lets
  // presses reach the page again.
  parent->gameObject()->SetActive(false);
}

}  // namespace

TowersTab* BuildTowersPage(RectTransform* page, RectTransform* overlays) {
  // Without a page nothing is built and the caller gets null. Missing overlays are milder: the
  // page is still made, but its pop-up fields stay unset.
  if (!page) return nullptr;
  const Counts counts = CountCards();

  // Wired while inactive: the tab collects its cards and fills them when it wakes.
  RectTransform* root = AddStretchedRect("TowersTab", page);
  root->gameObject()->SetActive(false);
  auto* tab = root->gameObject()->AddComponent<TowersTab>();
  tab->tabButtonSelected = SpriteRef{Art("tab_selected")}.LoadForDrawing();
  tab->tabButtonNormal = SpriteRef{Art("tab_normal")}.LoadForDrawing();

  AddArtImage(AddChildRect("TabStrip", root, {0, 672}, {1000, 150}), Art("tab_strip"), palette::Night(0.8f));
  tab->towers.tabButton = AddTabButton(root, "TowersTabButton", -236, "Towers");
  tab->passives.tabButton = AddTabButton(root, "PassivesTabButton", 236, "Passives");
  BuildCollection(tab->towers, root, "TowersCollection", counts.towers, "Towers");
  BuildCollection(tab->passives, root, "PassivesCollection", counts.passives, "Passives");

  if (overlays) BuildPopup(overlays, tab, CountStatRows());
  // Must stay after the collections and the pop-up are built; switched on earlier, the tab would
  // wake with its cards and pop-up still unwired.
  root->gameObject()->SetActive(true);
  return tab;
}

}  // namespace wardkeep
