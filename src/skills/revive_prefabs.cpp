/*
 * Assembles three pieces of UI in code: the revive screen, the ticket flourish on the HUD and the
 * rewarded-video tower offer. Each builder lays out the rectangles and art, adds the behaviour
 * component, hands it pointers to the parts it drives and connects the clicks. The two HUD
 * builders end with the component's Setup, which therefore sees the finished object. The revive
 * screen is returned as a prefab instead, and its maker completes it with SetReviveCost.
 */
#include "skills/revive_prefabs.h"

#include <string>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/palette.h"
#include "screens/ui_build.h"
#include "services/ads_manager.h"
#include "skills/opportunity_rv.h"
#include "skills/revive_animation.h"
#include "skills/revive_canvas.h"

namespace skills {

using namespace platform;
using wardkeep::AddArtImage;
using wardkeep::AddChildRect;
using wardkeep::AddImage;
using wardkeep::AddRect;
using wardkeep::AddStretchedRect;
using wardkeep::AddText;

namespace {

constexpr Color kPanelColor{0.10f, 0.09f, 0.16f, 0.96f};
constexpr Color kTitleColor = wardkeep::palette::gold;
constexpr Color kSubtitleColor{0.86f, 0.84f, 0.92f, 1};
constexpr Color kHeartColor{0.94f, 0.24f, 0.29f, 1};
constexpr Color kGemButtonColor{0.27f, 0.74f, 0.38f, 1};
constexpr Color kVideoButtonColor{0.98f, 0.66f, 0.18f, 1};
constexpr Color kCancelButtonColor{0.42f, 0.40f, 0.50f, 1};
constexpr Color kTicketColor{0.98f, 0.78f, 0.30f, 1};
constexpr Color kDiscColor{0.16f, 0.18f, 0.28f, 1};
constexpr Color kRingColor{0.98f, 0.66f, 0.18f, 1};
constexpr Color kStarColor{1.00f, 0.84f, 0.25f, 1};
constexpr Color kLabelDark = wardkeep::palette::ink;

// The pictures of the lost-item indicator. Loaded even in a headless run (reading the file is all
// Load does) so that the screen's choice between them is the same everywhere.
constexpr const char* kLifeSprite = "revive/life";
constexpr const char* kHuntTicketSprite = "revive/hunt_ticket";

// A button on `rt` whose face is the art `art` (the tinted square without it).
Button* AddButton(RectTransform* rt, const std::string& art, Color fallback) {
  // The face is both what the player touches and what the button tints, so it has to be a raycast
  // target for presses to arrive.
  Image* face = AddArtImage(rt, art, fallback);
  face->raycastTarget = true;
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(face);
  return button;
}

}  // namespace

// The parent passed to the builder is ignored, as the screen is a canvas of its own with its own
// sorting order.
platform::Prefab RevivePrefab() {
  return platform::Prefab("ReviveCanvas", [](Transform*) {
    Canvas* canvas = Canvas::Create("ReviveCanvas", kReviveScreenSortingOrder);
    Transform* root = canvas->transform();
    // The component's fields are filled in after it is added. That order works because its Awake
    // only subscribes to the reward event, while Start, the routine and SetReviveCost are what use
    // the parts.
    auto* screen = canvas->gameObject()->AddComponent<ReviveCanvas>();

    // The dim takes every touch so that nothing below the screen reacts.
    AddImage(AddStretchedRect("Dim", root), Sprite::White(), {0, 0, 0, 0.65f})->raycastTarget = true;
    // The children are placed by offsets from the panel's centre and have to fit its half height
    // of 570: the cancel button, the lowest, reaches 505 + 50 = 555.
    RectTransform* panel = AddRect("Panel", root, {540, 940}, {900, 1140});
    AddArtImage(panel, "revive/panel", kPanelColor);
    AddText(AddChildRect("Title", panel, {0, 470}, {840, 110}), "Revive your castle?", 66, kTitleColor, true);
    AddText(AddChildRect("Subtitle", panel, {0, 385}, {840, 60}), "The walls have fallen!", 44, kSubtitleColor);

    // Shares its y of 130 with the lost-item indicator: on the first cancel the heart slides from
    // x 0 to -700 while the indicator comes from 700 to 0, taking the place just vacated.
    RectTransform* heart = AddChildRect("Heart", panel, {0, 130}, {280, 280});
    AddArtImage(heart, "revive/heart", kHeartColor);
    screen->heartObject = heart->gameObject();

    // Waits off-screen until the first press of cancel slides it in.
    RectTransform* lost = AddChildRect("LifeLostIndicator", panel, {700, 130}, {300, 400});
    AddText(AddChildRect("Caption", lost, {0, 160}, {300, 60}), "You will lose", 40, kSubtitleColor, true);
    // The life art is only the initial picture. ReviveCanvas::Start replaces it with the life or
    // hunt ticket sprite according to the game mode, and keeps this one if the chosen sprite is
    // null.
    screen->lifeLostImage = AddArtImage(AddChildRect("Picture", lost, {0, -20}, {240, 240}), kLifeSprite, kHeartColor);
    screen->lifeLostIndicator = lost->gameObject();
    screen->lifeSprite = SpriteRef{kLifeSprite}.Load();
    screen->ticketSprite = SpriteRef{kHuntTicketSprite}.Load();

    RectTransform* gems = AddChildRect("ReviveGemsButton", panel, {0, -360}, {560, 150});
    // No click is connected here, since SetReviveCost calls EnableGemsRevive, which removes all
    // listeners before adding its own. A listener added at this point would be lost.
    screen->reviveGemsButton = AddButton(gems, "revive/gem_button", kGemButtonColor);
    AddText(AddChildRect("Label", gems, {-110, 4}, {280, 100}), "Revive", 58, Color::white(), true);
    // Stays empty until SetReviveCost writes the gem glyph and the price.
    screen->reviveCostLabel = AddText(AddChildRect("Cost", gems, {130, 4}, {220, 100}), "", 58, Color::white(), true);

    RectTransform* video = AddChildRect("ReviveRVButton", panel, {0, -190}, {560, 150});
    screen->reviveRVButton = AddButton(video, "revive/video_button", kVideoButtonColor);
    AddText(AddChildRect("Label", video, {45, 4}, {420, 100}), "Free revive", 56, kLabelDark, true);
    // The click only asks for the video. The revive follows when AdsManager raises its reward
    // event with this same placement, so closing the screen here would drop the reward. The
    // placement is read at the time of the click, so a value set after building still counts.
    screen->reviveRVButton->onClick.AddListener([screen] { AdsManager::ShowRV(screen->revivePlacement); });
    video->gameObject()->SetActive(false);  // shown by SetReviveCost when a video is possible

    RectTransform* cancel = AddChildRect("CancelButton", panel, {0, -505}, {360, 100});
    screen->cancelButton = AddButton(cancel, "revive/cancel_button", kCancelButtonColor);
    AddText(AddStretchedRect("Label", cancel), "No thanks", 46, Color::white(), true);
    // One handler serves both presses: the first advances cancelStep, the second gives up and
    // destroys the screen.
    screen->cancelButton->onClick.AddListener([screen] { screen->OnCancelButtonClick(); });
    return canvas->gameObject();
  });
}

ReviveAnimation* BuildReviveAnimation(platform::Transform* hud) {
  // The marker sits at the right end under the top panel; the ticket grows out of it to its place.
  RectTransform* indicator = AddRect("ReviveActiveIndicator", hud, {1030, 252}, {56, 38});
  AddArtImage(indicator, "revive/revive_ticket", kTicketColor);

  RectTransform* ticket = AddRect("ReviveAnimation", hud, {975, 300}, {160, 104});
  AddArtImage(ticket, "revive/revive_ticket", kTicketColor);
  // As a child of the ticket, the shine follows its movement and its scale without a tween of its
  // own.
  RectTransform* shine = AddChildRect("Shine", ticket, {0, 0}, {210, 150});
  AddArtImage(shine, "revive/ticket_shine", {1, 1, 1, 0.35f});

  auto* animation = ticket->gameObject()->AddComponent<ReviveAnimation>();
  animation->reviveActiveIndicator = indicator->gameObject();
  animation->shineEffect = shine->gameObject();
  animation->reviveSFX = battle::PlayableClip(ClipRef{"revive"});
  // Has to follow the wiring and the placement above, because it switches the marker and the shine
  // and stores the ticket's current position as the end of the flight.
  animation->Setup();
  return animation;
}

OpportunityRV* BuildOpportunityRV(platform::Transform* hud) {
  RectTransform* root = AddRect("OpportunityRV", hud, {110, 1200}, {170, 170});
  auto* offer = root->gameObject()->AddComponent<OpportunityRV>();
  // The button sits on the root itself, so the whole 170 by 170 disc takes the press.
  offer->button = AddButton(root, "revive/offer_disc", kDiscColor);
  offer->button->onClick.AddListener([offer] { AdsManager::ShowRV(offer->placementName); });

  // Starts without a sprite; the white tint leaves the colours of a sprite assigned later
  // unchanged.
  offer->towerImage = AddImage(AddChildRect("TowerImage", root, {0, 6}, {112, 112}), nullptr, Color::white());
  offer->fillImage = AddArtImage(AddStretchedRect("CountdownRing", root), "revive/countdown_ring", kRingColor);
  offer->fillImage->type = Image::Type::Filled;
  offer->fillImage->fillMethod = Image::FillMethod::Radial360;
  offer->fillImage->fillOrigin = 2;  // from the top
  AddArtImage(AddChildRect("VideoBadge", root, {58, 58}, {60, 60}), "revive/video_badge", kVideoButtonColor);

  RectTransform* row = AddChildRect("Stars", root, {0, -100}, {170, 34});
  constexpr int kStars = 5;
  constexpr float kStarSpacing = 33;
  for (int i = 0; i < kStars; ++i) {
    // Centres the row on its parent: for five stars the factor runs from -2 to 2, giving x = -66,
    // -33, 0, 33, 66. Dividing by 2.0f keeps the half step that an even count would need.
    const float x = (i - (kStars - 1) / 2.0f) * kStarSpacing;
    const std::string name = "Star" + std::to_string(i + 1);
    // Pushed from left to right, so stars[0] is the leftmost.
    offer->stars.push_back(AddArtImage(AddChildRect(name.c_str(), row, {x, 0}, {32, 32}), "revive/star", kStarColor));
  }
  offer->Setup();
  return offer;
}

}  // namespace skills
