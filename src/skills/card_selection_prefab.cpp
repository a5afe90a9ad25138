/*
 * Creates the game objects of the card choice and of the HUD's icon row in code, and stores
 * pointers to them in the fields that CardSelectionUI and SkillsManager work with later. Helpers
 * build one card, one icon row and one reroll button; BuildCardSelectionScreen joins them and
 * routes their clicks back to the CardSelectionUI it made. Parts that depend on the state of the
 * battle start hidden or with empty text, and CardSelectionUI fills them in once the screen is
 * switched on. The root must be inactive before that component is added.
 */
#include "skills/card_selection_prefab.h"

#include <functional>
#include <string>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "platform/core/game_object.h"
#include "platform/render/font.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/palette.h"
#include "screens/ui_build.h"
#include "services/ads_manager.h"
#include "skills/card_selection_ui.h"

namespace skills {
namespace {

using namespace platform;
using wardkeep::AddArtImage;
using wardkeep::AddChildRect;
using wardkeep::AddImage;
using wardkeep::AddRect;
using wardkeep::AddStretchedRect;
using wardkeep::AddText;

// Places in the 1080 × 1920 reference (y down) and sizes in canvas units.
constexpr Vector2 kTitleCentre{540, 430};
constexpr Vector2 kTitleSize{900, 240};
constexpr Vector2 kCardsCentre{540, 905};
constexpr Vector2 kCardSize{300, 470};
constexpr float kCardSpacing = 16;
constexpr Vector2 kTowerRowCentre{540, 1215};
constexpr Vector2 kPassiveRowCentre{540, 1320};
// Room for the largest castle's towers (eight slots) and the four passives a battle can hold.
constexpr float kRowIconSize = 64;
// Eight icons of kRowIconSize with BuildIconRow's spacing of 12 take 8 * 64 + 7 * 12 = 596 units,
// which just fits the 600-wide plate. A ninth needs a wider plate or smaller icons.
constexpr int kRowTowerIcons = 8;
constexpr int kRowPassiveIcons = 4;
constexpr Vector2 kRerollsCentre{540, 1480};
constexpr Vector2 kRerollSize{300, 130};
// BuildCard centres the stars with the fixed offset (k - 2), which suits exactly five holders;
// change both together.
constexpr int kStarHolders = 5;  // tower cards have five levels, passives at most as many

// HUD row of taken cards, under the top panel.
constexpr float kHudIconsY = 262;
constexpr float kHudIconsFirstX = 56;
constexpr float kHudIconSize = 72;
constexpr float kHudIconStep = 80;
// Towers and passives share one HUD row, so it has 8 + 4 = 12 slots.
constexpr int kHudIcons = kRowTowerIcons + kRowPassiveIcons;

constexpr Color kParchment{0.957f, 0.902f, 0.769f, 1};

Image* Art(RectTransform* rt, const char* name, Color fallback, Color tint = Color::white()) {
  return AddArtImage(rt, std::string("cardscreen/") + name, fallback, tint);
}

// Control and expansion are off, so the group places its children but leaves them the sizes they
// were built with.
HorizontalLayoutGroup* CentredRow(RectTransform* rt, float spacing) {
  auto* row = rt->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->spacing = spacing;
  row->childAlignment = TextAnchor::MiddleCenter;
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  return row;
}

// One card slot: glow, frame (the button's face), title band with the name, picture, description
// plate, level stars and the "NEW" marker. `index` is what the button picks.
SkillCard BuildCard(CardSelectionUI& ui, Transform* parent, int index, const char* name) {
  SkillCard card;
  RectTransform* rt = AddChildRect(name, parent, {0, 0}, kCardSize);
  card.rectTransform = rt;
  card.cardObject = rt->gameObject();
  card.cardCanvasGroup = card.cardObject->AddComponent<CanvasGroup>();

  // The glow is 44 units larger than the card both ways, so it shows 22 units beyond the frame on
  // each side.
  RectTransform* glow = AddChildRect("NewGlow", rt, {0, 0}, {kCardSize.x + 44, kCardSize.y + 44});
  Art(glow, "card_glow", {1, 0.85f, 0.3f, 0.35f});
  card.newCardGlow = glow->gameObject();

  // The frame picture set here is a starting value: each deal swaps the sprite between
  // newCardFrame and cardFrame. The frame takes the touches for the whole card, as the button's
  // target graphic.
  card.frameImg = Art(AddStretchedRect("Frame", rt), "card_frame_new", kParchment);
  card.frameImg->raycastTarget = true;
  card.cardButton = card.cardObject->AddComponent<Button>();
  card.cardButton->targetGraphic = Ref<Graphic>(card.frameImg);
  // The index is copied, while `ui` is held by reference and has to outlive the button; it does,
  // as the button sits below the object that carries the CardSelectionUI. Indices 0 to 2 pick from
  // the row and 3 picks the special slot.
  card.cardButton->onClick.AddListener([&ui, index] { ui.SelectCard(index); });

  RectTransform* band = AddChildRect("TitleBackground", rt, {0, 178}, {272, 72});
  card.titleBackground = Art(band, "title_band", Color::white());
  card.cardNameText = AddText(AddChildRect("Name", band, {0, 2}, {236, 60}), "", 31, Color::white(), true);
  card.cardNameText->wrapping = false;

  // Two pictures lie at the same place, one for towers and one for passives. Both start hidden,
  // and a deal shows the one that matches the card's kind.
  for (const char* picture : {"TowerPicture", "PassivePicture"}) {
    Image* image = AddImage(AddChildRect(picture, rt, {0, 72}, {164, 164}), nullptr);
    image->preserveAspect = true;
    image->gameObject()->SetActive(false);
    (picture[0] == 'T' ? card.cardTowerImage : card.cardPassiveImage) = image;
  }

  RectTransform* plate = AddChildRect("DescriptionPlate", rt, {0, -78}, {256, 160});
  Art(plate, "desc_plate", {0.23f, 0.18f, 0.16f, 1});
  card.cardDescriptionText = AddText(AddChildRect("Description", plate, {0, 0}, {232, 144}), "", 24);

  RectTransform* stars = AddChildRect("Stars", rt, {0, -193}, {250, 46});
  // The offsets run from (0 - 2) * 46 = -92 to (4 - 2) * 46 = 92. The filled star is a child of
  // the empty one, so hiding a holder for a card with fewer levels hides both.
  for (int k = 0; k < kStarHolders; ++k) {
    RectTransform* holder = AddChildRect("Star", stars, {(k - 2) * 46.0f, 0}, {42, 42});
    Art(holder, "star_empty", {0.42f, 0.36f, 0.29f, 1});
    card.cardLevelStarObjects.push_back(holder->gameObject());
    card.cardLevelStars.push_back(Art(AddStretchedRect("Filled", holder), "star_filled", {1, 0.82f, 0.25f, 1}));
  }

  RectTransform* marker = AddChildRect("NewMarker", rt, {104, 222}, {112, 56});
  marker->SetLocalEulerAngles({0, 0, -8});
  Art(marker, "new_marker", {0.89f, 0.25f, 0.23f, 1});
  AddText(AddChildRect("Label", marker, {0, 2}, {112, 50}), "NEW", 30, Color::white(), true);
  card.newCardIndicator = marker->gameObject();
  return card;
}

// A row of small icons on a plate; `badge` is the slot's background picture.
GameObject* BuildIconRow(Transform* parent, const char* name, Vector2 centre, int count, const char* badge,
                         Color badgeFallback, std::vector<SkillIcon>& icons) {
  // Slots are appended to `icons` in display order and start hidden; CardSelectionUI's FillRow
  // switches on as many as there are taken cards and hides the whole row when there are none.
  RectTransform* row = AddRect(name, parent, centre, {600, 104});
  Art(row, "row_plate", wardkeep::palette::Panel(0.85f));
  RectTransform* slots = AddStretchedRect("Icons", row);
  CentredRow(slots, 12);
  for (int k = 0; k < count; ++k) {
    RectTransform* slot = AddChildRect("Icon", slots, {0, 0}, {kRowIconSize, kRowIconSize});
    Art(slot, badge, badgeFallback);
    SkillIcon icon;
    icon.iconObject = slot->gameObject();
    icon.iconImage =
        AddImage(AddChildRect("Picture", slot, {0, 0}, {kRowIconSize * 0.78f, kRowIconSize * 0.78f}), nullptr);
    icon.iconImage->preserveAspect = true;
    icon.iconObject->SetActive(false);
    icons.push_back(icon);
  }
  return row->gameObject();
}

// A reroll button: its face, its label, the action.
GameObject* BuildRerollButton(Transform* parent, const char* name, const char* face, Color fallback, Text** label,
                              std::function<void()> onClick) {
  RectTransform* rt = AddChildRect(name, parent, {0, 0}, kRerollSize);
  Image* image = Art(rt, face, fallback);
  image->raycastTarget = true;
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(image);
  button->onClick.AddListener(std::move(onClick));
  Text* text = AddText(AddChildRect("Label", rt, {0, 4}, {kRerollSize.x - 20, kRerollSize.y - 20}), "Re-Roll", 40,
                       Color::white(), true);
  // Callers may pass null when they have no use for the label.
  if (label) *label = text;
  // Starts hidden because UpdateMulliganButton decides at each deal which rerolls are on offer.
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

}  // namespace

// Builds the hierarchy from back to front, dim first and then the panel, and fills the
// CardSelectionUI's fields as it goes. The caller gets a complete but inactive screen.
CardSelectionUI* BuildCardSelectionScreen() {
  Canvas* canvas = Canvas::Create("CardSelectionUI", kCardScreenSortingOrder);
  GameObject* root = canvas->gameObject();
  // Switched off before the component is added: CardSelectionUI::OnEnable pauses the battle and
  // deals cards, so it must not run until the fields below are set.
  root->SetActive(false);
  auto* ui = root->AddComponent<CardSelectionUI>();
  Transform* t = canvas->transform();

  // The dim over the battle; it also takes every touch meant for the HUD below while open.
  RectTransform* dim = AddStretchedRect("Dim", t);
  // The colour is opaque black; the strength the player sees comes from the CanvasGroup's alpha,
  // which OnEnable fades from 0 to kOverlayAlpha.
  AddImage(dim, Sprite::White(), {0, 0, 0, 1})->raycastTarget = true;
  ui->overlay = dim->gameObject()->AddComponent<CanvasGroup>();
  ui->overlay->alpha = 0;

  // The panel is a sibling of the dim, not its child, so the dim's alpha does not affect the
  // cards.
  RectTransform* panel = AddStretchedRect("CardSelectionPanel", t);
  ui->cardSelectionPanel = panel->gameObject();

  RectTransform* ribbon = AddRect("TitleRibbon", panel, kTitleCentre, kTitleSize);
  Art(ribbon, "title_ribbon", {0.78f, 0.22f, 0.18f, 1});
  ui->title = AddText(AddChildRect("Title", ribbon, {0, 14}, {680, 170}), "", 78, Color::white(), true);

  // Three cards and two gaps: 3 * 300 + 2 * 16 = 932 units.
  RectTransform* row = AddRect("Cards", panel, kCardsCentre, {kCardSize.x * 3 + kCardSpacing * 2, kCardSize.y});
  ui->cardLayoutGroup = CentredRow(row, kCardSpacing);
  for (int i = 0; i < 3; ++i) ui->cards[i] = BuildCard(*ui, row, i, "Card");

  // The special slot sits apart from the row (never dealt for now).
  ui->rvCard = BuildCard(*ui, panel, 3, "SpecialCard");
  ui->rvCard.cardObject->SetActive(false);

  RectTransform* current = AddStretchedRect("CurrentSkills", panel);
  // One parent for both rows lets the screen hide them together while the castle has no towers.
  ui->currentSkills = current->gameObject();
  ui->currentTowers = BuildIconRow(current, "CurrentTowers", kTowerRowCentre, kRowTowerIcons, "badge_tower",
                                   {0.12f, 0.62f, 0.42f, 1}, ui->currentTowerIcons);
  ui->currentPassives = BuildIconRow(current, "CurrentPassives", kPassiveRowCentre, kRowPassiveIcons, "badge_passive",
                                     {0.63f, 0.31f, 0.83f, 1}, ui->currentPassiveIcons);

  // Room for three buttons with two gaps of 30: 3 * 300 + 60 = 960 units.
  RectTransform* rerolls = AddRect("Rerolls", panel, kRerollsCentre, {kRerollSize.x * 3 + 60, kRerollSize.y});
  CentredRow(rerolls, 30);
  ui->mulliganButton = BuildRerollButton(rerolls, "RerollFree", "reroll_free", {0.25f, 0.75f, 0.37f, 1},
                                         &ui->mulliganText, [ui] { ui->Reroll(); });
  ui->mulliganPayButton = BuildRerollButton(rerolls, "RerollGems", "reroll_gems", {0.23f, 0.55f, 0.88f, 1},
                                            &ui->mulliganPayText, [ui] { ui->PaidReroll(); });
  // This label needs no field in CardSelectionUI because its text is fixed here, unlike the other
  // two, which show a count or a price.
  Text* videoLabel = nullptr;
  // The click just requests the video; the new deal is made in CardSelectionUI::AdReroll. The
  // placement is read through `ui` at the click, so it need not be set yet.
  ui->mulliganAdButton = BuildRerollButton(rerolls, "RerollVideo", "reroll_video", {0.95f, 0.61f, 0.15f, 1},
                                           &videoLabel, [ui] { AdsManager::ShowRV(ui->rerollPlacement); });
  videoLabel->SetText("Re-Roll\n<size=80%>(video)</size>");
  videoLabel->rectTransform()->SetAnchoredPosition({18, 4});

  // Both frames are loaded once here, so a deal just assigns one of them.
  ui->newCardFrame = SpriteRef{"cardscreen/card_frame_new"}.LoadForDrawing();
  ui->cardFrame = SpriteRef{"cardscreen/card_frame"}.LoadForDrawing();
  ui->openSFX = battle::PlayableClip(ClipRef{"card_open"});
  ui->selectedSFX = battle::PlayableClip(ClipRef{"card_pick"});
  ui->rerollSFX = battle::PlayableClip(ClipRef{"card_reroll"});
  return ui;
}

// Appends twelve hidden slots to skills.hudSkillIcons, so it should run once for a given
// SkillsManager.
void BuildHudSkillIcons(Transform* hud, SkillsManager& skills) {
  skills.towerBadge = SpriteRef{"cardscreen/badge_tower"}.LoadForDrawing();
  skills.passiveBadge = SpriteRef{"cardscreen/badge_passive"}.LoadForDrawing();
  // The badges are set before this check, so the manager has them even when there is no HUD to
  // build on.
  if (!hud) return;
  RectTransform* row = AddStretchedRect("HudSkillIcons", hud);
  for (int i = 0; i < kHudIcons; ++i) {
    // The slots go from x = 56 for the first to 56 + 80 * 11 = 936 for the twelfth, inside the
    // 1080-wide reference.
    RectTransform* slot =
        AddRect("SkillIcon", row, {kHudIconsFirstX + kHudIconStep * i, kHudIconsY}, {kHudIconSize, kHudIconSize});
    // The draft puts the tower or passive badge on this image when it shows a card here.
    AddImage(slot, skills.towerBadge ? skills.towerBadge : Sprite::White(),
             skills.towerBadge ? Color::white() : Color{0.12f, 0.62f, 0.42f, 1});
    SkillIcon icon;
    icon.iconObject = slot->gameObject();
    icon.iconImage =
        AddImage(AddChildRect("Picture", slot, {0, 0}, {kHudIconSize * 0.78f, kHudIconSize * 0.78f}), nullptr);
    icon.iconImage->preserveAspect = true;
    icon.iconObject->SetActive(false);
    skills.hudSkillIcons.push_back(icon);
  }
}

}  // namespace skills
