// The options panel's screen and the button that opens it.
#include <string>

#include "battle/game_manager.h"
#include "content/asset_ref.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/canvas_close_effect.h"
#include "screens/effects/button_clicks.h"
#include "screens/options_panel.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr int kSortingOrder = 60;
constexpr Color kPanelColor = wardkeep::palette::Panel(0.97f);
constexpr Color kTitleColor = wardkeep::palette::gold;
constexpr Color kLabelColor{0.96f, 0.92f, 0.82f, 1};
constexpr Color kResumeColor{0.39f, 0.83f, 0.13f, 1};
constexpr Color kLeaveColor{0.92f, 0.29f, 0.24f, 1};
constexpr Color kStayColor{0.62f, 0.60f, 0.72f, 1};
constexpr Color kButtonTextColor{0.14f, 0.11f, 0.17f, 1};
constexpr Color kLinkColor{0.55f, 0.78f, 1.00f, 1};
constexpr Color kIconFallback{0.85f, 0.80f, 0.70f, 1};

Image* AddOptionsArt(RectTransform* rt, const char* art, Color fallback, Color tint = Color::white()) {
  return AddArtImage(rt, std::string("options/") + art, fallback, tint);
}

// A labelled button with the light button art tinted `color`.
Button* AddLabelButton(const char* name, Transform* parent, Vector2 offset, Vector2 size, const char* label,
                       Color color) {
  RectTransform* rt = AddChildRect(name, parent, offset, size);
  Button* button = AddArtButton(rt, "options/button", color, color);
  AddText(AddStretchedRect("Label", rt), label, 58, kButtonTextColor, true);
  return button;
}

// One row of the options panel: icon, label and the round on/off button with its tick. The
// button's colour and the tick are the panel's to set (UpdateToggle).
Button* AddToggleRow(const char* name, Transform* panel, float y, const char* icon, const char* label,
                     ToggleOption& option) {
  RectTransform* row = AddChildRect(name, panel, {0, y}, {740, 130});
  AddOptionsArt(AddChildRect("Icon", row, {-300, 0}, {104, 104}), icon, kIconFallback);
  Text* text = AddText(AddChildRect("Label", row, {-5, 0}, {450, 100}), label, 54, kLabelColor, true);
  text->alignment = TextAnchor::MiddleLeft;
  RectTransform* toggle = AddChildRect("Toggle", row, {290, 0}, {118, 118});
  Button* button = AddArtButton(toggle, "options/toggle", Color::white(), Color::white(), &option.buttonImage);
  // The toggle plays its own sound.
  toggle->gameObject()->AddComponent<ButtonClickIgnore>();
  RectTransform* tick = AddChildRect("Tick", toggle, {0, 0}, {74, 74});
  AddOptionsArt(tick, "tick", Color::white());
  option.enabledTick = tick->gameObject();
  return button;
}

// A picture with a line of text under it, shown for one game mode on the exit panel.
GameObject* AddModeNotice(const char* name, Transform* panel, const char* icon, const char* line, Color fallback) {
  RectTransform* notice = AddChildRect(name, panel, {0, 60}, {200, 200});
  AddOptionsArt(notice, icon, fallback);
  AddText(AddChildRect("Text", notice, {0, -160}, {760, 80}), line, 52, kLabelColor, true);
  return notice->gameObject();
}

// Picks the button's icon once the scene is built: the pause bars over a battle, else the gear.
class OptionsButtonIcon : public Behaviour {
 public:
  Image* icon = nullptr;
  void Start() override {
    if (!icon || SceneManager::FindObjectOfType<GameManager>(true)) return;
    if (std::shared_ptr<Sprite> gear = SpriteRef{"options/gear"}.LoadForDrawing()) icon->sprite = gear;
  }
};

}  // namespace

OptionsPanel* BuildOptionsPanel(bool inBattle) {
  Canvas* canvas = Canvas::Create("OptionsCanvas", kSortingOrder);
  GameObject* root = canvas->gameObject();
  // Wired while inactive: the panel reads the settings and paints its toggles when it wakes.
  root->SetActive(false);
  auto* panel = root->AddComponent<OptionsPanel>();
  panel->closeEffect = CloseEffectPrefab(false);

  // The dim catches the pointer, so nothing under the panel can be touched while it is up.
  panel->background = AddImage(AddStretchedRect("Background", root->transform()), Sprite::White(), {0, 0, 0, 0});
  panel->background->raycastTarget = true;

  // The menu's panel has no leave button: it is shorter by that row, its rows keep their place
  // below the title (offsets are from the panel's centre, so they move up by half the cut).
  const float cut = inBattle ? 0.0f : 130.0f;
  const float top = cut / 2;
  RectTransform* options = AddRect("OptionsPanel", root->transform(), {540, 920}, {860, 1040 - cut});
  AddArtImage(options, "revive/panel", kPanelColor);  // the battle's dialog frame
  AddText(AddChildRect("Title", options, {0, 405 - top}, {760, 120}), inBattle ? "Paused" : "Options", 96, kTitleColor,
          true);
  AddToggleRow("Music", options, 255 - top, "music", "Music", panel->musicOption)->onClick.AddListener([panel] {
    panel->ToggleMusic();
  });
  AddToggleRow("Sound", options, 115 - top, "speaker", "Sound effects", panel->sfxOption)->onClick.AddListener([panel] {
    panel->ToggleSFX();
  });
  AddToggleRow("Vibration", options, -25 - top, "vibration", "Vibration", panel->vibrateOption)
      ->onClick.AddListener([panel] { panel->ToggleVibrate(); });
  AddLabelButton("ResumeButton", options, {0, -180 - top}, {480, 124}, "Resume", kResumeColor)
      ->onClick.AddListener([panel] { panel->Unpause(); });
  if (inBattle) {
    AddLabelButton("LeaveBattleButton", options, {0, -320}, {480, 116}, "Leave battle", kLeaveColor)
        ->onClick.AddListener([panel] { panel->OpenExitBattlePanel(); });
  }
  RectTransform* privacy =
      AddChildRect("PrivacyPolicyButton", options, {0, (inBattle ? -440.0f : -310.0f) - top}, {420, 70});
  Image* privacyHit = AddImage(privacy, Sprite::White(), {0, 0, 0, 0});
  privacyHit->raycastTarget = true;
  auto* privacyButton = privacy->gameObject()->AddComponent<Button>();
  privacyButton->targetGraphic =
      Ref<Graphic>(AddText(AddStretchedRect("Label", privacy), "Privacy policy", 40, kLinkColor));
  privacyButton->onClick.AddListener([panel] { panel->OpenPrivacyPolicy(); });
  panel->optionsPanel = options->gameObject();

  if (inBattle) {
    RectTransform* exit = AddRect("ExitBattlePanel", root->transform(), {540, 920}, {860, 760});
    AddArtImage(exit, "revive/panel", kPanelColor);
    AddText(AddChildRect("Title", exit, {0, 280}, {800, 110}), "Leave the battle?", 70, kTitleColor, true);
    panel->loseHeartImg =
        AddModeNotice("LoseHeart", exit, "broken_heart", "You will lose a life", {0.94f, 0.24f, 0.29f, 1});
    panel->loseBossTicketImg =
        AddModeNotice("LoseBossTicket", exit, "boss_ticket", "Your hunt ticket is spent", {0.94f, 0.71f, 0.16f, 1});
    AddLabelButton("LeaveButton", exit, {-200, -270}, {340, 124}, "Leave", kLeaveColor)->onClick.AddListener([panel] {
      panel->BackToMenu();
    });
    AddLabelButton("StayButton", exit, {200, -270}, {340, 124}, "Stay", kStayColor)->onClick.AddListener([panel] {
      panel->CloseExitBattlePanel();
    });
    panel->exitBattlePanel = exit->gameObject();
  }

  root->SetActive(true);  // Awake reads the settings, the first enable hides everything
  return panel;
}

Button* AddOptionsButton(Transform* parent, Vector2 centre, float size) {
  RectTransform* rt = AddRect("OptionsButton", parent, centre, {size, size});
  Image* icon = nullptr;
  Button* button = AddArtButton(rt, "options/pause", {0.16f, 0.13f, 0.20f, 0.9f}, Color::white(), &icon);
  rt->gameObject()->AddComponent<OptionsButtonIcon>()->icon = icon;
  button->onClick.AddListener([] {
    if (OptionsPanel* panel = OptionsPanel::Instance()) panel->Pause();
  });
  return button;
}

}  // namespace wardkeep
