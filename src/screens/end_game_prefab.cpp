/*
 * Builds the end screen and its reward tile in code, as two templates whose lambdas run each time
 * an object is made from them. Each lambda lays out child rectangles from the end_screen
 * constants, adds pictures and texts, and hands the resulting pointers to the EndGameCanvas or
 * EndGameReward component that drives them later. The screen's template carries the tile's
 * template along, so tiles are made by the screen and not here. Parts for both outcomes are always
 * built, and nothing here depends on who won.
 */
#include "screens/end_game_prefab.h"

#include <string>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "content/currency_type.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_sprite_sheet.h"
#include "screens/canvas_close_effect.h"
#include "screens/end_game_canvas.h"
#include "screens/end_game_reward.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;
namespace layout = end_screen;

// Both dims stay slightly transparent (0.86 and 0.88), so the battle shows faintly through.
constexpr Color kDimVictory{0.03f, 0.04f, 0.10f, 0.86f};
constexpr Color kDimDefeat{0.10f, 0.03f, 0.05f, 0.88f};
constexpr Color kTitleColor = wardkeep::palette::gold;
constexpr Color kDefeatTitleColor{1.00f, 0.88f, 0.84f, 1};
constexpr Color kCream = wardkeep::palette::cream;
// This colour and those down to kHeartColor are passed as fallbacks beside a named picture; the
// remaining ones colour texts and the two dims directly.
constexpr Color kPanelColor = wardkeep::palette::Panel(0.96f);
constexpr Color kTileColor{0.23f, 0.20f, 0.35f, 1};
constexpr Color kVictoryRibbon{0.18f, 0.62f, 0.31f, 1};
constexpr Color kDefeatRibbon{0.56f, 0.16f, 0.13f, 1};
constexpr Color kContinueColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kVideoColor{0.97f, 0.66f, 0.17f, 1};
constexpr Color kBadgeColor{0.97f, 0.66f, 0.17f, 1};
constexpr Color kHeartColor{0.94f, 0.24f, 0.29f, 1};
constexpr Color kLabelDark = wardkeep::palette::ink;
constexpr Color kLifeTextColor{1.00f, 0.50f, 0.50f, 1};

Image* Art(RectTransform* rt, const char* name, Color fallback, Color tint = Color::white()) {
  return AddArtImage(rt, std::string("endscreen/") + name, fallback, tint);
}

Button* AddButton(RectTransform* rt, const char* art, Color fallback) {
  return AddArtButton(rt, std::string("endscreen/") + art, fallback);
}

// A header: the ribbon with the outcome's word and, below it, the battle's name.
RectTransform* AddHeader(const char* name, Transform* parent, const char* ribbon, Color ribbonColor, const char* title,
                         Color titleColor, Text*& info) {
  // Offsets count from the header's centre with y up: the ribbon covers -80 to 160 and the
  // battle's name -180 to -100, which leaves 20 units between them inside the 400-unit height.
  RectTransform* top = AddChildRect(name, parent, {0, 0}, {layout::ribbonSize.x, 400});
  Art(AddChildRect("Ribbon", top, layout::ribbonOffset, layout::ribbonSize), ribbon, ribbonColor);
  AddText(AddChildRect("Title", top, layout::titleOffset, layout::titleSize), title, 104, titleColor, true);
  // info is a reference to the caller's field, so the screen keeps this text and can fill it in
  // later; it starts empty.
  info = AddText(AddChildRect("Info", top, layout::infoOffset, layout::infoSize), "", 56, kCream, true);
  return top;
}

}  // namespace

Prefab EndGameRewardPrefab() {
  return Prefab("EndGameReward", [](Transform* parent) {
    RectTransform* root = AddChildRect("EndGameReward", parent, {0, 0}, layout::tileSize);
    auto* tile = root->gameObject()->AddComponent<EndGameReward>();
    tile->background = Art(root, "tile", kTileColor);
    // No sprite yet: LoadData chooses it from the three sprites loaded below. The picture covers
    // -25 to 65 and the amount -74 to -30, so they do not touch.
    tile->image = AddImage(AddChildRect("Picture", root, layout::tilePictureOffset, layout::tilePictureSize), nullptr);
    tile->image->preserveAspect = true;
    tile->amountTxt = AddText(AddChildRect("Amount", root, layout::tileAmountOffset, layout::tileAmountSize), "", 40,
                              Color::white(), true);
    // The badge hangs over the tile's top right corner: it reaches x 82 and y 94 where the tile
    // ends at 66 and 80.
    RectTransform* marker = AddChildRect("DoubleRewardIndicator", root, {44, 70}, {76, 48});
    Art(marker, "x2_badge", kBadgeColor);
    AddText(AddStretchedRect("Label", marker), "x2", 34, kLabelDark, true);
    marker->gameObject()->SetActive(false);
    tile->doubleRewardIndicator = marker->gameObject();
    tile->goldSprite = SpriteRef{"battle/coin"}.LoadForDrawing();
    tile->gemsSprite = SpriteRef{"ui/gems"}.LoadForDrawing();
    tile->expSprite = SpriteRef{"hud/xp"}.LoadForDrawing();
    return root->gameObject();
  });
}

// The end screen: a dimmed screen (golden rays behind a win), the outcome's ribbon with the
// battle's name, the rewards panel with its row of tiles, the lost-life marker, the video offer
// and the button on. EndGameCanvas::Show picks what shows and fills it.
Prefab EndGameCanvasPrefab() {
  // The parent is ignored, because the screen is a canvas of its own with its own sorting order.
  return Prefab("EndGameCanvas", [](Transform*) {
    Canvas* canvas = Canvas::Create("EndGameCanvas", kEndScreenSortingOrder);
    Transform* root = canvas->transform();
    // Inactive while wired, so that the screen's Awake sees its buttons.
    canvas->gameObject()->SetActive(false);
    auto* screen = canvas->gameObject()->AddComponent<EndGameCanvas>();
    screen->canvasGroup = canvas->gameObject()->AddComponent<CanvasGroup>();
    screen->endGameRewardObj = EndGameRewardPrefab();
    screen->closeEffect = CloseEffectPrefab(false);

    // The backgrounds take every touch so that nothing below the screen reacts.
    RectTransform* winBackground = AddStretchedRect("BackgroundVictory", root);
    AddImage(winBackground, Sprite::White(), kDimVictory)->raycastTarget = true;
    // A child of the winning background, so it shows and hides with it. Its fallback is fully
    // transparent, unlike the solid colours used elsewhere.
    Art(AddRect("Rays", winBackground, layout::headerCentre, {1400, 1400}), "rays", {0, 0, 0, 0});
    screen->backgroundVictory = winBackground->gameObject();
    RectTransform* lossBackground = AddStretchedRect("BackgroundDefeat", root);
    AddImage(lossBackground, Sprite::White(), kDimDefeat)->raycastTarget = true;
    screen->backgroundDefeat = lossBackground->gameObject();

    // Both headers are centred on this pivot and cover each other exactly, so only one may be
    // active at a time.
    RectTransform* topPivot = AddRect("TopPivot", root, layout::headerCentre, {900, 400});
    screen->topPivot = topPivot;
    screen->topVictory = AddHeader("TopVictory", topPivot, "ribbon_victory", kVictoryRibbon, "Victory!", kTitleColor,
                                   screen->infoTextVictory)
                             ->gameObject();
    screen->topDefeat = AddHeader("TopDefeat", topPivot, "ribbon_defeat", kDefeatRibbon, "Defeat", kDefeatTitleColor,
                                  screen->infoTextDefeat)
                            ->gameObject();

    RectTransform* panel = AddRect("RewardsPanel", root, layout::panelCentre, layout::panelSize);
    Art(panel, "panel", kPanelColor);
    AddText(AddChildRect("Caption", panel, {0, 158}, {320, 56}), "Rewards", 38, kLabelDark, true);
    screen->rewardsPanel = panel;
    // Six tiles take 6 x 132 + 5 x 10 = 842 of the 880 units; a seventh would need 984 and spill
    // over the row's ends.
    RectTransform* row = AddChildRect("RewardsPivot", panel, layout::rowOffset, {880, layout::tileSize.y + 20});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = layout::tileSpacing;
    group->childAlignment = TextAnchor::MiddleCenter;
    // Tiles keep their own size and are not spread out, so the gap stays at tileSpacing and the
    // centres agree with TileOffsetX: two tiles sit at -71 and 71.
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    screen->rewardsPivot = row;

    // This marker and the video button lie almost on the same spot (y 1290 and 1300), so showing
    // both would overlap them; the video is offered on a win only.
    RectTransform* life = AddRect("LoseLifeIndicator", root, layout::lifeMarkerCentre, {560, 170});
    Art(AddChildRect("BrokenHeart", life, {-150, 0}, {150, 150}), "broken_heart", kHeartColor);
    AddText(AddChildRect("Label", life, {70, 0}, {320, 100}), "-1 life", 60, kLifeTextColor, true);
    life->gameObject()->SetActive(false);
    screen->loseLifeIndicator = life->gameObject();

    RectTransform* video = AddRect("ExtraRewardButton", root, layout::videoButtonCentre, layout::videoButtonSize);
    screen->extraRewardBtn = AddButton(video, "button_video", kVideoColor);
    AddText(AddChildRect("Label", video, {0, 6}, {500, 120}),
            com::Velmo::Tools::CachedReferences::CurrencyGlyph(CurrencyType::RewardedVideo) + " x2", 72, kLabelDark,
            true);
    // Hidden by its own flag, so activating the canvas at the end does not reveal it; the same
    // holds for the life marker.
    video->gameObject()->SetActive(false);

    // At the reference size the button starts at y 1405, 20 below the video button's lower edge at
    // 1385.
    RectTransform* menu = AddRect("MenuButton", root, layout::menuButtonCentre, layout::menuButtonSize);
    screen->menuBtn = AddButton(menu, "button_continue", kContinueColor);
    AddText(AddChildRect("Label", menu, layout::menuLabelOffset, layout::menuLabelSize), "Continue", 62, Color::white(),
            true);

    screen->victoryFanfare = battle::PlayableClip(ClipRef{"victory_fanfare"});
    screen->defeatFanfare = battle::PlayableClip(ClipRef{"defeat_fanfare"});
    screen->itemSFX = battle::PlayableClip(ClipRef{"reward_item"});
    // Keep this after all the wiring: a field set later would still be null when Awake runs.
    canvas->gameObject()->SetActive(true);
    return canvas->gameObject();
  });
}

}  // namespace wardkeep
