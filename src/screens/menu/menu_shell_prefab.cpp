/*
 * Builds the menu's bottom bar and the settings canvas in code. Both are assembled on an inactive
 * root and activated last, because their components act on the fields wired here as soon as they
 * wake. In the bar, button i and tab i belong together: a press passes its index to
 * BottomBar::SelectButton, and the pages start hidden so that the bar's own first enable picks the
 * one to show. The settings pop-up hands the privacy policy over to the options panel.
 */
#include "screens/menu/menu_shell_prefab.h"

#include <string>

#include "content/asset_ref.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu/notification_owner.h"
#include "screens/menu/settings.h"
#include "screens/menu/version_text.h"
#include "screens/options_panel.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr int kSettingsSortingOrder = 55;
constexpr Color kBarColor = wardkeep::palette::Night(0.96f);
constexpr Color kButtonFallback{0.22f, 0.20f, 0.32f, 1};
constexpr Color kIconFallback = wardkeep::palette::cream;
constexpr Color kLabelColor{0.96f, 0.92f, 0.82f, 1};
constexpr Color kLockFallback{0.62f, 0.60f, 0.72f, 1};
constexpr Color kBadgeColor{0.92f, 0.16f, 0.16f, 1};
constexpr Color kPanelColor = wardkeep::palette::Panel(0.97f);
constexpr Color kTitleColor = wardkeep::palette::gold;
constexpr Color kLinkColor{0.55f, 0.78f, 1.00f, 1};
constexpr Color kCloseFallback{0.92f, 0.29f, 0.24f, 1};
constexpr Color kVersionColor{0.80f, 0.78f, 0.88f, 1};

// Five buttons of 200 fill 1000 of the 1080; with one at 300 they would need 1100. Each may give
// up to 40 (the row's group shares out the shortfall between minimum and preferred widths), so
// the row always fits: 291 + 4 × 197 at the reference width.
constexpr float kMinButtonWidth = 160;

// Takes the name without its "menu/" prefix, unlike AddArtButton and AddArtImage, which are given
// the full path.
std::shared_ptr<Sprite> MenuSprite(const char* name) { return SpriteRef{std::string("menu/") + name}.LoadForDrawing(); }

// One button of the bar: background (swapped on selection), icon, label, lock and badge.
BottomBarButton* AddBarButton(Transform* row, const BottomBarEntry& entry, GameObject* page) {
  // The label and the other strings of an entry may be null, and building a std::string from null
  // is undefined, so each is tested before use.
  GameObject* go =
      GameObject::CreateWith<RectTransform>(std::string("Button_") + (entry.label ? entry.label : ""), row);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetPivot({0.5f, 0.5f});

  auto* element = go->AddComponent<LayoutElement>();
  element->minWidth = kMinButtonWidth;
  // The width the row's group aims for, with the minimum as the floor it may shrink to. The
  // element is also handed to the button, which knows its own widths.
  element->preferredWidth = BottomBarButton::kUnselectedWidth;

  Image* background = nullptr;
  // Also gives back the background image, which the button needs for swapping its two sprites.
  Button* press = AddArtButton(rt, "menu/button_unselected", kButtonFallback, Color::white(), &background);

  RectTransform* icon = AddChildRect("Icon", rt, {0, BottomBarButton::kUnselectedIconY}, {112, 112});
  // An entry without an icon gets a plain tinted square in the same place, so the button still has
  // an icon transform.
  if (entry.icon && *entry.icon)
    AddArtImage(icon, entry.icon, kIconFallback)->preserveAspect = true;
  else
    AddImage(icon, Sprite::White(), kIconFallback);

  RectTransform* label = AddChildRect("Label", rt, {0, -72}, {190, 52});
  Text* text = AddText(label, entry.label ? entry.label : "", 34, kLabelColor, true);

  RectTransform* lock = AddChildRect("Lock", rt, {0, 8}, {96, 96});
  AddArtImage(lock, "menu/lock", kLockFallback)->preserveAspect = true;
  // Starts hidden; the button receives the object as its lockImage.
  lock->gameObject()->SetActive(false);

  // The badge's group hides it on a locked button; the owner shows the dot while a container of
  // the button's page shows its own.
  RectTransform* badge = AddChildRect("Badge", rt, {56, 62}, {46, 46});
  auto* group = badge->gameObject()->AddComponent<CanvasGroup>();
  // The badge overlaps the button's corner, and a touch there must still reach the button.
  group->blocksRaycasts = false;
  RectTransform* dot = AddStretchedRect("Dot", badge);
  AddArtImage(dot, "menu/badge", kBadgeColor);
  // The dot is a child of its own, so that hiding it leaves the badge, and the NotificationOwner
  // on it, active.
  dot->gameObject()->SetActive(false);
  auto* owner = badge->gameObject()->AddComponent<NotificationOwner>();
  owner->notificationObj = dot->gameObject();
  // Null when the button has no page.
  owner->notificationsParent = page;

  auto* button = go->AddComponent<BottomBarButton>();
  button->featureID = entry.featureID ? entry.featureID : "";
  // With no feature to check there is nothing that could unlock the button later, so it counts as
  // unlocked from the start.
  button->isUnlockedFromStart = entry.unlockedFromStart || button->featureID.empty();
  button->background = background;
  button->icon = icon;
  button->text = text;
  button->label = label->gameObject();
  button->lockImage = lock->gameObject();
  button->notification = group;
  button->layoutElement = element;
  button->button = press;
  button->selectedSprite = MenuSprite("button_selected");
  button->unselectedSprite = MenuSprite("button_unselected");
  return button;
}

}  // namespace

BottomBar* BuildBottomBar(Transform* canvasRoot, const std::vector<BottomBarEntry>& buttons,
                          const std::vector<GameObject*>& pages) {
  // A mismatch is logged and the bar is built all the same: with 5 buttons and 4 pages the fifth
  // button gets a null page.
  if (buttons.size() != pages.size())
    Debug::LogError("BuildBottomBar: " + std::to_string(buttons.size()) + " buttons for " +
                    std::to_string(pages.size()) + " pages");

  // Built inactive: the feature ids are set before the buttons' first enable checks them, and
  // the bar's first enable (which selects its page) finds its buttons wired.
  GameObject* go = GameObject::CreateWith<RectTransform>("BottomBar", canvasRoot);
  go->SetActive(false);
  auto* rt = static_cast<RectTransform*>(go->transform());
  // The bottom strip of the screen, its top on the pages' bottom edge at every screen shape.
  rt->SetPlacement({0, 0}, {1, menu_layout::bottomBarHeight / 1920.0f}, {0, 0}, {0, 0});
  // The first child, so it is drawn under the buttons. It takes touches, so one that lands between
  // two buttons does not fall through to what lies behind the bar.
  AddArtImage(AddStretchedRect("Panel", rt), "menu/bottom_bar", kBarColor)->raycastTarget = true;

  RectTransform* row = AddStretchedRect("Buttons", rt);
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->childAlignment = TextAnchor::MiddleCenter;
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  // Spare width is not shared out: the buttons keep their preferred widths and stand centred in
  // the row, while the height is stretched to fill the bar.
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = true;

  auto* bar = go->AddComponent<BottomBar>();
  for (size_t i = 0; i < buttons.size(); ++i) {
    GameObject* page = i < pages.size() ? pages[i] : nullptr;
    BottomBarButton* button = AddBarButton(row, buttons[i], page);
    button->bottomBar = bar;
    const int index = static_cast<int>(i);
    // The index is captured by value, since the loop variable is gone by the time the button is
    // pressed.
    button->button->onClick.AddListener([bar, index] { bar->SelectButton(index); });
    bar->buttons.push_back(button);
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    GameObject* page = i < pages.size() ? pages[i] : nullptr;
    // A null page is pushed too, which keeps tabs and buttons aligned by index.
    bar->tabs.push_back(page);
    // Hidden before the bar is activated below; done after it, this would hide the page the bar
    // has just selected.
    if (page) page->SetActive(false);
  }
  go->SetActive(true);
  return bar;
}

Settings* BuildSettingsCanvas() {
  Canvas* canvas = Canvas::Create("SettingsCanvas", kSettingsSortingOrder);
  GameObject* root = canvas->gameObject();
  // Wired while inactive: Awake stops drawing the canvas and hides the panel.
  root->SetActive(false);
  auto* settings = root->AddComponent<Settings>();
  settings->canvas = canvas;
  settings->background = AddImage(AddStretchedRect("Background", root->transform()), Sprite::White(), {0, 0, 0, 0});
  // Fully transparent but it covers the screen and takes touches, so the menu behind does not
  // react while the settings are shown.
  settings->background->raycastTarget = true;

  RectTransform* panel = AddRect("Panel", root->transform(), {540, 920}, {820, 640});
  AddArtImage(panel, "revive/panel", kPanelColor);
  AddText(AddChildRect("Title", panel, {0, 220}, {600, 110}), "Settings", 90, kTitleColor, true);

  RectTransform* close = AddChildRect("CloseButton", panel, {340, 250}, {110, 110});
  AddArtButton(close, "menu/close", kCloseFallback)->onClick.AddListener([settings] { settings->Hide(); });

  RectTransform* privacy = AddChildRect("PrivacyPolicyButton", panel, {0, -30}, {520, 110});
  Button* privacyButton = AddArtButton(privacy, "options/button", kLinkColor, kLinkColor);
  AddText(AddStretchedRect("Label", privacy), "Privacy policy", 48, {0.14f, 0.11f, 0.17f, 1}, true);
  privacyButton->onClick.AddListener([] {
    // Looked up at the press and not at the build, so the options panel may be created after this
    // canvas.
    if (OptionsPanel* options = OptionsPanel::Instance())
      options->OpenPrivacyPolicy();
    else
      Debug::LogError("Settings: no options panel to open the privacy policy with");
  });

  AddVersionText(AddChildRect("Version", panel, {0, -220}, {600, 60}), 38);
  // Must be set before the activation below, since Awake hides the panel through this field.
  settings->panel = panel->gameObject();

  root->SetActive(true);
  return settings;
}

VersionText* AddVersionText(RectTransform* rt, float fontSize) {
  // The text starts empty, and the VersionText goes on the same object beside it.
  AddText(rt, "", fontSize, kVersionColor);
  return rt->gameObject()->AddComponent<VersionText>();
}

}  // namespace wardkeep
