/*
 * Builds the battle page and its two pop-ups in code, then returns the BattleTab that runs them.
 * The Build helpers create one block at a time and store its widgets in the component that will
 * drive it: WorldUIUpdater for the card and reward pill, ProgressMap for the map, WorldSelector
 * for the world list. BattleTab holds the arrows, start button, castle and lives panel. Control
 * enters through the click listeners. The page is put together under an inactive root and
 * activated at the end; the pop-ups hang from the overlay root instead and stay hidden until
 * opened.
 */
#include "screens/menu/battle_page_prefab.h"

#include <string>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "content/currency_type.h"
#include "content/world_data_scriptable.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "platform/render/font.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "progression/features/feature_ids.h"
#include "progression/features/unlockable_feature.h"
#include "screens/menu/action_lines.h"
#include "screens/menu/battle_chest_reward.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/progress_map.h"
#include "screens/menu/progress_map_island.h"
#include "screens/menu/start_button.h"
#include "screens/menu/world_selector.h"
#include "screens/menu/world_selector_option.h"
#include "screens/menu/world_ui_updater.h"
#include "screens/palette.h"
#include "screens/ui_build.h"
#include "toolkit/cached_references.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr Color kPanelColor = wardkeep::palette::Panel(1);
constexpr Color kPictureFallback{0.30f, 0.45f, 0.36f, 1};
constexpr Color kRibbonColor{0.78f, 0.22f, 0.18f, 1};
constexpr Color kTitleColor = wardkeep::palette::gold;
constexpr Color kCream = wardkeep::palette::cream;
constexpr Color kArrowColor{0.97f, 0.66f, 0.17f, 1};
constexpr Color kStartColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kBadgeColor{0.95f, 0.45f, 0.15f, 1};
constexpr Color kHardColor{0.80f, 0.16f, 0.12f, 1};
constexpr Color kPillColor = wardkeep::palette::Night(0.88f);
constexpr Color kDim{0.02f, 0.02f, 0.06f, 0.72f};
constexpr Color kCloseColor{0.80f, 0.22f, 0.18f, 1};
constexpr Color kIslandColor{0.49f, 0.76f, 0.36f, 1};
constexpr Color kLockColor{0.85f, 0.78f, 0.55f, 1};

// The page is laid out from its centre, y up; these are its reference places.
namespace place = battle_page;

std::string Battle(const char* name) { return std::string("menu/battle/") + name; }

Image* Art(RectTransform* rt, const char* name, Color fallback, Color tint = Color::white()) {
  return AddArtImage(rt, Battle(name), fallback, tint);
}

// The world picture of a card: the picture under a rounded frame.
Image* AddFramedPicture(RectTransform* parent, const char* name, Vector2 offset, Vector2 size) {
  RectTransform* picture = AddChildRect(name, parent, offset, size);
  Image* image = AddImage(picture, nullptr, Color::white());
  // The fallback colour is fully transparent: the frame lies over the picture, and a solid block
  // there would hide it.
  Art(AddStretchedRect("Frame", picture), "picture_frame", {0, 0, 0, 0});
  return image;
}

// The world card: frame, picture (and the previous world's over it), header ribbon, battle line
// with its hard marker, the typed words, the win-streak badge and the card's tap to the selector.
WorldUIUpdater* BuildWorldCard(RectTransform* root, RectTransform* tab, Button*& cardButton) {
  // Gives the button back through cardButton without a listener, because the world selector it
  // opens is built only after the card; BuildBattlePage connects the two.
  RectTransform* card = AddChildRect("WorldCard", root, place::card, place::cardSize);
  Art(card, "card_frame", kPanelColor);
  auto* ui = card->gameObject()->AddComponent<WorldUIUpdater>();
  ui->battleTab = tab;

  ui->worldIcon = AddFramedPicture(card, "WorldPicture", {0, 20}, {760, 300});
  // Same place and size as worldIcon and created after it, so while switched on it covers the
  // current picture. It starts off to leave worldIcon in view.
  ui->prevWorldIcon = AddFramedPicture(card, "PreviousWorldPicture", {0, 20}, {760, 300});
  ui->prevWorldIcon->gameObject()->SetActive(false);

  // The whole picture opens the world selector.
  RectTransform* tap = AddChildRect("OpenSelector", card, {0, 20}, {760, 300});
  // An invisible image is enough to take the tap: alpha 0 hides it, raycastTarget keeps it in
  // reach of the pointer.
  Image* tapArea = AddImage(tap, Sprite::White(), {0, 0, 0, 0});
  tapArea->raycastTarget = true;
  cardButton = tap->gameObject()->AddComponent<Button>();
  // The press feedback goes to the visible picture, since tinting the transparent tap area would
  // show nothing.
  cardButton->targetGraphic = Ref<Graphic>(ui->worldIcon);

  // The burst starts at this rect's centre and its radii come from ActionLines, so 10 x 10 is no
  // limit; its lines take no pointer and leave the tap area below them free.
  RectTransform* lines = AddChildRect("ActionLines", card, {0, 20}, {10, 10});
  ui->actionLinesParticles = lines->gameObject()->AddComponent<ActionLines>();

  RectTransform* words = AddChildRect("WorldComplete", card, {0, 20}, {760, 300});
  ui->worldComplete = AddText(words, "", 96, kTitleColor, true);

  RectTransform* ribbon = AddChildRect("HeaderRibbon", card, {0, 225}, {660, 176});
  AddArtImage(ribbon, "cardscreen/title_ribbon", kRibbonColor);
  ui->header = AddText(AddChildRect("Header", ribbon, {0, 12}, {540, 100}), "", 56, kTitleColor, true);
  ui->header->wrapping = false;

  RectTransform* battleLine = AddChildRect("BattleLine", card, {0, -175}, {520, 80});
  ui->level = AddText(battleLine, "", 54, Color::white(), true);
  ui->fontMaterialNormalBattle = Font::DefaultBold();
  ui->fontMaterialHardBattle = Font::DefaultBold();
  RectTransform* hard = AddChildRect("HardBattleMarker", card, {-300, -175}, {84, 84});
  Art(hard, "hard_marker", kHardColor);
  ui->hardBattleMarker = hard->gameObject();

  RectTransform* badge = AddChildRect("WinStreakBadge", card, {360, 170}, {180, 180});
  badge->SetLocalEulerAngles({0, 0, -12});
  Art(badge, "streak_badge", kBadgeColor);
  ui->winstreakText = AddText(AddChildRect("WinStreak", badge, {0, -2}, {140, 120}), "", 34, Color::white(), true);
  badge->gameObject()->SetActive(false);
  return ui;
}

// "Beat to get" / "in k more battles" with the reward's picture.
void BuildRewardIndicator(RectTransform* root, WorldUIUpdater* ui) {
  RectTransform* pill = AddChildRect("RewardIndicator", root, place::reward, place::rewardSize);
  Art(pill, "reward_pill", kPillColor);
  // Both texts stand at the same place in the pill, so whoever drives them must show one and hide
  // the other.
  ui->beatToRewardText = AddText(AddChildRect("BeatToGet", pill, {-70, 0}, {400, 80}), "Beat to get", 46, kCream, true);
  ui->rewardInSoManyText = AddText(AddChildRect("InSoMany", pill, {-70, 0}, {420, 80}), "", 42, kCream, true);
  RectTransform* picture = AddChildRect("RewardPicture", pill, {210, 4}, {110, 110});
  ui->rewardImage = AddImage(picture, nullptr);
  ui->rewardImage->preserveAspect = true;
  ui->rewardIndicator = pill->gameObject();
  pill->gameObject()->SetActive(false);
}

// One island of the map: its plate, the island, "W-B", the reward and the hard marker.
ProgressMapIsland* AddIsland(RectTransform* content, int i) {
  GameObject* go = GameObject::CreateWith<RectTransform>("Island" + std::to_string(i), content);
  auto* rt = static_cast<RectTransform*>(go->transform());
  // The same 210 x 150 goes into the rect and the layout element: the column does not control
  // widths, so the width comes from the rect. BuildProgressMap counts on the height of 150 for its
  // content length.
  rt->SetSizeDelta({210, 150});
  auto* layout = go->AddComponent<LayoutElement>();
  layout->preferredWidth = 210;
  layout->preferredHeight = 150;
  auto* island = go->AddComponent<ProgressMapIsland>();
  Art(AddChildRect("Plate", rt, {0, 0}, {200, 140}), "island_frame", kPanelColor);
  island->islandImage = AddArtImage(AddChildRect("Island", rt, {-20, 4}, {130, 130}), "islands/vale", kIslandColor);
  island->islandImage->preserveAspect = true;
  island->battleText = AddText(AddChildRect("Battle", rt, {-20, -46}, {140, 44}), "", 34, Color::white(), true);
  RectTransform* reward = AddChildRect("Reward", rt, {60, 28}, {70, 70});
  island->reward = AddImage(reward, nullptr);
  island->reward->preserveAspect = true;
  reward->gameObject()->SetActive(false);
  RectTransform* hard = AddChildRect("Difficult", rt, {62, -36}, {52, 52});
  Art(hard, "hard_marker", kHardColor);
  island->difficultBattle = hard->gameObject();
  return island;
}

// The next battles in a scrolling column, the furthest at the top.
ProgressMap* BuildProgressMap(RectTransform* root, Image* castleIsland) {
  RectTransform* view = AddChildRect("ProgressMap", root, place::map, place::mapSize);
  Art(view, "map_strip", kPillColor);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  GameObject* contentObject = GameObject::CreateWith<RectTransform>("Content", view);
  auto* content = static_cast<RectTransform*>(contentObject->transform());
  // Tied to the top edge over the full width with the pivot on top, the content hangs down from
  // there; position {0, 0} therefore shows the first islands, the furthest battles.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  constexpr int kIslands = 5;
  constexpr float kSpacing = 6, kPadding = 12;
  // Nothing fits the height to the children, so it is worked out here: 5 x 150 for the islands, 4
  // x 6 for the gaps and 2 x 12 for the padding make 798. A width of 0 means the view's own width.
  content->SetSizeDelta({0, kIslands * 150 + (kIslands - 1) * kSpacing + 2 * kPadding});
  content->SetAnchoredPosition({0, 0});
  auto* column = contentObject->AddComponent<VerticalLayoutGroup>();
  column->spacing = kSpacing;
  column->padding = {0, 0, kPadding, kPadding};
  column->childAlignment = TextAnchor::UpperCenter;
  column->childControlWidth = false;
  column->childForceExpandWidth = false;
  column->childForceExpandHeight = false;
  scroll->content = content;
  auto* map = view->gameObject()->AddComponent<ProgressMap>();
  map->content = content;
  map->scrollView = scroll;
  map->castleIsland = castleIsland;
  // The column stacks children in order of creation, from the top, so Island0 takes the highest
  // place.
  for (int i = 0; i < kIslands; ++i) AddIsland(content, i);
  return map;
}

// The dimmed lives pop-up: "Out of lives?", the refill for gems and the close button.
GameObject* BuildLivesPanel(Transform* overlayRoot, BattleTab* tab) {
  // Hangs from overlayRoot, not from the tab's own root, so hiding the tab does not hide an open
  // pop-up. The listeners keep a bare tab pointer, so the tab has to live as long as these
  // buttons.
  RectTransform* dim = AddStretchedRect("PurchaseLivesPanel", overlayRoot);
  AddImage(dim, Sprite::White(), kDim)->raycastTarget = true;  // nothing below takes the touch
  RectTransform* panel = AddRect("Panel", dim, {540, 900}, {780, 640});
  Art(panel, "popup_panel", kPanelColor);
  RectTransform* ribbon = AddChildRect("Ribbon", panel, {0, 300}, {700, 187});
  AddArtImage(ribbon, "cardscreen/title_ribbon", kRibbonColor);
  AddText(AddChildRect("Title", ribbon, {0, 12}, {520, 100}), "Out of lives?", 62, kTitleColor, true);
  const std::string life = com::Velmo::Tools::CachedReferences::CurrencyGlyph(CurrencyType::Lives);
  AddText(AddChildRect("Hearts", panel, {0, 110}, {600, 140}), life + life + life + life + life, 96, Color::white());
  AddText(AddChildRect("Caption", panel, {0, -10}, {620, 80}), "Refill lives", 52, kCream, true);
  RectTransform* refill = AddChildRect("RefillButton", panel, {0, -160}, {420, 140});
  tab->refillLivesButton = AddArtButton(refill, "endscreen/button_continue", kStartColor);
  AddText(
      AddChildRect("Price", refill, {0, 6}, {380, 110}),
      com::Velmo::Tools::CachedReferences::CurrencyGlyph(CurrencyType::Gems) + std::to_string(BattleTab::kRefillPrice),
      64, Color::white(), true);
  tab->refillLivesButton->onClick.AddListener([tab] { tab->RefillLives(); });
  RectTransform* close = AddChildRect("Close", panel, {350, 290}, {100, 100});
  AddArtButton(close, Battle("close_button"), kCloseColor)->onClick.AddListener([tab] {
    tab->ClosePurchaseLivesPanel();
  });
  dim->gameObject()->SetActive(false);
  return dim->gameObject();
}

// One card of the world selector.
Prefab WorldOptionPrefab() {
  // The lambda runs for each card that is instantiated, not here, and captures nothing, so the
  // prefab can outlive this builder. Cards come out with empty header and battle lines and with
  // the lock showing.
  return Prefab("WorldSelectorOption", [](Transform* parent) {
    RectTransform* root = AddChildRect("WorldOption", parent, {0, 0}, {560, 640});
    Art(root, "card_frame", kPanelColor);
    auto* option = root->gameObject()->AddComponent<WorldSelectorOption>();
    option->worldIcon = AddImage(AddChildRect("Picture", root, {0, 40}, {500, 420}), Sprite::White(),
                                 WorldSelectorOption::kUnselectedTint);
    Art(AddChildRect("Frame", root, {0, 40}, {500, 420}), "picture_frame", {0, 0, 0, 0});
    RectTransform* ribbon = AddChildRect("Ribbon", root, {0, 270}, {520, 139});
    AddArtImage(ribbon, "cardscreen/title_ribbon", kRibbonColor);
    option->header = AddText(AddChildRect("Header", ribbon, {0, 10}, {400, 80}), "", 42, kTitleColor, true);
    option->header->wrapping = false;
    option->level = AddText(AddChildRect("Battles", root, {0, -240}, {420, 70}), "", 50, Color::white(), true);
    // Centred on the picture and created after it, so the lock is drawn over it.
    RectTransform* lock = AddChildRect("Lock", root, {0, 40}, {150, 170});
    Art(lock, "lock", kLockColor);
    option->lockIcon = lock->gameObject();
    return root->gameObject();
  });
}

// The world selector pop-up: the snapping list of world cards, "Select" and close.
WorldSelector* BuildWorldSelector(Transform* overlayRoot, BattleTab* tab) {
  RectTransform* dim = AddStretchedRect("WorldSelector", overlayRoot);
  AddImage(dim, Sprite::White(), kDim)->raycastTarget = true;
  // Switched off before the component is added, so that its Awake and first enable wait until the
  // fields below are set. It is returned still off: the card's tap switches it on.
  dim->gameObject()->SetActive(false);
  auto* selector = dim->gameObject()->AddComponent<WorldSelector>();
  selector->battleTab = tab;
  selector->worldSelectorOptionObj = WorldOptionPrefab();

  RectTransform* frame = AddRect("Frame", dim, {540, 930}, {1000, 1080});
  selector->contentPivot = frame;
  RectTransform* ribbon = AddChildRect("Ribbon", frame, {0, 470}, {760, 203});
  AddArtImage(ribbon, "cardscreen/title_ribbon", kRibbonColor);
  AddText(AddChildRect("Title", ribbon, {0, 12}, {560, 110}), "Worlds", 70, kTitleColor, true);

  RectTransform* view = AddChildRect("List", frame, {0, 20}, {1000, 700});
  AddImage(view, Sprite::White(), {0, 0, 0, 0})->raycastTarget = true;  // drags between the cards
  auto* snap = view->gameObject()->AddComponent<HorizontalScrollSnap>();
  // One snap step is a card of 560 plus a gap of 60. In the 1000 wide view, cards 620 apart leave
  // 160 units of each neighbour in sight: its near edge is 620 - 280 = 340 from the centre, the
  // view's is 500.
  snap->pageWidth = 620;
  snap->content = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Content", view)->transform());
  selector->scrollSnap = snap;

  RectTransform* select = AddChildRect("Select", frame, {0, -430}, {440, 150});
  selector->selectBtn = AddArtButton(select, "endscreen/button_continue", kStartColor);
  AddText(AddChildRect("Label", select, {0, 6}, {400, 110}), "Select", 70, Color::white(), true);
  selector->selectBtn->onClick.AddListener([selector] { selector->SelectPressed(); });
  RectTransform* close = AddChildRect("Close", frame, {440, 460}, {110, 110});
  AddArtButton(close, Battle("close_button"), kCloseColor)->onClick.AddListener([selector] { selector->Close(); });
  return selector;
}

}  // namespace

BattleTab* BuildBattlePage(RectTransform* page, Transform* overlayRoot) {
  // Without a page there is nothing to build on and the result is null, so callers check it.
  // Without an overlay root the pop-ups become children of the page, beside the tab.
  if (!page) return nullptr;
  if (!overlayRoot) overlayRoot = page;
  RectTransform* root = AddStretchedRect("BattleTab", page);
  // Wired while inactive, so that the tab's first enable sees every part.
  root->gameObject()->SetActive(false);
  auto* tab = root->gameObject()->AddComponent<BattleTab>();

  Button* cardButton = nullptr;
  WorldUIUpdater* ui = BuildWorldCard(root, root, cardButton);
  tab->selectedLevelUI = ui;
  BuildRewardIndicator(root, ui);

  // The arrows sit in one group, so that the presentation can hide and restore them without
  // touching which of them UpdateWorldButtons shows.
  RectTransform* worldButtons = AddStretchedRect("WorldButtons", root);
  RectTransform* previous = AddChildRect("PreviousWorld", worldButtons, place::previousArrow, place::arrowSize);
  tab->previousWorldButton = AddArtButton(previous, Battle("arrow_left"), kArrowColor);
  tab->previousWorldButton->onClick.AddListener([tab] { tab->MovePreviousWorld(); });
  RectTransform* next = AddChildRect("NextWorld", worldButtons, place::nextArrow, place::arrowSize);
  tab->nextWorldButton = AddArtButton(next, Battle("arrow_right"), kArrowColor);
  tab->nextWorldButton->onClick.AddListener([tab] { tab->MoveNextWorld(); });

  // The castle on the last unlocked world's island; it grows upwards from the island's top.
  RectTransform* ground = AddChildRect("CastleIsland", root, place::castleGround, place::castleGroundSize);
  Image* castleIsland = AddArtImage(ground, "islands/vale", kIslandColor);
  castleIsland->preserveAspect = true;
  RectTransform* holder = AddChildRect("Castle", ground, {0, 10}, {10, 10});
  // The picture's size is divided by kCastleSizeDivisor while the holder multiplies by
  // castleScale, so on the page it is 540 / divisor x castleScale wide. Change one and the
  // castle's size moves with it.
  holder->SetLocalScale({place::castleScale, place::castleScale, 1});
  RectTransform* castle =
      AddChildRect("CastlePicture", holder, {0, 0}, Vector2{540, 275} / BattleTab::kCastleSizeDivisor);
  // With the pivot at the bottom centre, the castle's position means its foot, 10 units above the
  // middle of the ground, and a larger picture leaves the foot where it is.
  castle->SetPivot({0.5f, 0});
  tab->castleImage = AddArtImage(castle, "castle/size_1", {0.55f, 0.58f, 0.65f, 1});
  // Pushed in number order, so the index in castleSprites is the number in the art's name: entry 2
  // is castle/size_2. Keep the order, as the index is all that tells the sizes apart.
  for (int i = 0; i < 4; ++i)
    tab->castleSprites.push_back(SpriteRef{"castle/size_" + std::to_string(i)}.LoadForDrawing());

  ProgressMap* map = BuildProgressMap(root, castleIsland);

  // Named for the start-battle tutorial, which finds it by this name.
  RectTransform* start = AddChildRect("PlayButton", root, place::start, place::startSize);
  tab->battleButton = AddArtButton(start, Battle("start_button"), kStartColor);
  auto* starter = start->gameObject()->AddComponent<StartButton>();
  tab->battleButton->onClick.AddListener([starter] { starter->Pressed(); });
  AddText(AddChildRect("Label", start, {0, 8}, {520, 140}),
          "Battle " + com::Velmo::Tools::CachedReferences::CurrencyGlyph(CurrencyType::Lives), 84, Color::white(),
          true);

  // The milestone chest is hidden until a tutorial unlocks it: the id is set while the chest is
  // inactive, so that its first enable already checks the right feature.
  if (BattleChestReward* chest = BuildBattleChestReward(root, battle_chest::place, battle_chest::size)) {
    GameObject* chestObject = chest->gameObject();
    // activeSelf is the chest's own switch, which its builder left on. The root above it is still
    // inactive, so nothing of the chest has been enabled so far and switching it off here costs no
    // extra refresh.
    const bool shown = chestObject->activeSelf();
    chestObject->SetActive(false);
    chestObject->AddComponent<UnlockableFeature>()->featureID = kBattleChestFeature;
    chestObject->SetActive(shown);
  }

  // The parts the world presentation hides and brings back as a set. It is filled here, and not
  // with the card, because the map and the start button do not exist earlier. The chest is not
  // among them.
  ui->otherGameplayStuff = {worldButtons->gameObject(), map->gameObject(), start->gameObject()};
  tab->menuMusic = battle::PlayableClip(ClipRef{"music_menu"});
  // Both pop-ups are created after the page, so when overlayRoot is the page itself they are drawn
  // over the tab.
  tab->purchaseLivesPanel = BuildLivesPanel(overlayRoot, tab);
  WorldSelector* selector = BuildWorldSelector(overlayRoot, tab);
  // Completes the button BuildWorldCard handed back; switching the selector on is also what gives
  // it its first enable.
  cardButton->onClick.AddListener([selector] { selector->gameObject()->SetActive(true); });

  // From here the tab and its children can wake; if the page itself is inactive, they wait for it.
  root->gameObject()->SetActive(true);
  return tab;
}

}  // namespace wardkeep
