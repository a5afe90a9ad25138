// The talents page: a title, then the two talent lines as a path of sockets climbing a vertical
// scroll view from the bottom. The small line winds up the left; the big line stands on the
// right, each big socket level with the small socket that follows the entries it needs (big k
// beside small 4k), so both lines read bottom to top in buying order. Dotted connectors join the
// sockets of each line. The socket pop-up lives on the page above the list.
#include "screens/menu/talents_page_prefab.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "content/content_database.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "progression/talents_manager.h"
#include "screens/effects/button_clicks.h"
#include "screens/menu/action_lines.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/talent_ui.h"
#include "screens/menu/talents_tab.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr Color kTitleColor = wardkeep::palette::gold;
constexpr Color kCream = wardkeep::palette::cream;
constexpr Color kPanelColor = wardkeep::palette::Panel(0.98f);
constexpr Color kPillColor = wardkeep::palette::Night(0.9f);
constexpr Color kRibbonColor{0.78f, 0.22f, 0.18f, 1};
constexpr Color kBuyColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kCheckColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kBadgeColor{0.91f, 0.20f, 0.17f, 1};
constexpr Color kHiddenColor{0.17f, 0.15f, 0.25f, 1};
constexpr Color kSparkColor{1.0f, 0.88f, 0.45f, 0.95f};
constexpr Color kLockedText{0.66f, 0.62f, 0.80f, 1};
constexpr Color kClear{0, 0, 0, 0};

// Page places, from the page's centre with y up (the page is 1080 × 1500).
constexpr Vector2 kTitle{0, 664};
constexpr Vector2 kTitleSize{580, 154};
constexpr Vector2 kProgress{388, 664};
constexpr Vector2 kScroll{0, -110};
constexpr Vector2 kScrollSize{1080, 1280};

// The path, in content units from the content's bottom centre.
constexpr float kBottom = 175;  // centre of the first row
constexpr float kRowStep = 190;
constexpr float kTopMargin = 470;  // room for the pop-up over the top socket
constexpr float kSmallSize = 150;
constexpr float kBigSize = 220;
constexpr float kBigX = 300;
constexpr float kSmallX[4] = {-40, -210, -380, -210};  // by position % 4: the small line's wave
constexpr float kDotSpacing = 34;

// The pop-up: the panel over its arrow, pivot at the arrow's tip.
constexpr Vector2 kPopupSize{660, 406};
constexpr Vector2 kPanelSize{660, 360};
constexpr float kPanelOffset = 23;
constexpr Vector2 kArrowSize{80, 60};
constexpr float kArrowOffset = -173;

std::string Art(const char* name) { return std::string("menu/talents/") + name; }

Vector2 SmallPlace(int n) { return {kSmallX[n % 4], kBottom + kRowStep * static_cast<float>(n)}; }
Vector2 BigPlace(int k) { return {kBigX, kBottom + kRowStep * 4.0f * static_cast<float>(k)}; }

// A rect under `parent` (a rect covering the content) centred `place` from its bottom centre.
RectTransform* AddPathRect(const char* name, Transform* parent, Vector2 place, Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(place);
  rt->SetSizeDelta(size);
  return rt;
}

// The dotted trail from one socket's edge to the next one's, as the connector object before the
// socket `to` among its siblings; its dots go to `dots`.
void AddConnector(Transform* line, Vector2 from, float fromRadius, Vector2 to, float toRadius, float dotSize,
                  std::vector<Image*>& dots) {
  const Vector2 d = to - from;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  RectTransform* connector = AddPathRect("Connector", line, (from + to) * 0.5f, {0, 0});
  if (length <= 1) return;
  const Vector2 dir = d / length;
  const float start = fromRadius + dotSize * 0.6f, end = length - toRadius - dotSize * 0.6f;
  if (end <= start) return;
  const int count = std::max(1, static_cast<int>(std::floor((end - start) / kDotSpacing)) + 1);
  const float step = count > 1 ? (end - start) / static_cast<float>(count - 1) : 0;
  const Vector2 centre = (from + to) * 0.5f;
  for (int i = 0; i < count; ++i) {
    const float along = count > 1 ? start + step * static_cast<float>(i) : (start + end) * 0.5f;
    const Vector2 p = from + dir * along - centre;
    dots.push_back(AddArtImage(AddChildRect("Dot", connector, p, {dotSize, dotSize}), Art("connector"),
                               TalentUI::kDarkTrail, TalentUI::kDarkTrail));
  }
}

TalentUI* AddSocket(const std::string& name, Transform* line, Vector2 place, bool big, TalentsTab* tab) {
  const float size = big ? kBigSize : kSmallSize;
  RectTransform* rt = AddPathRect(name.c_str(), line, place, {size, size});
  auto* socket = rt->gameObject()->AddComponent<TalentUI>();
  socket->talentsTab = tab;
  socket->bigLine = big;

  const float glowSize = size * (big ? 1.6f : 1.45f);
  RectTransform* glow = AddChildRect("Glow", rt, {0, 0}, {glowSize, glowSize});
  AddArtImage(glow, Art("socket_glow"), kClear, {1, 1, 1, 0.75f});
  socket->unlockedBackgroundObject = glow->gameObject();
  if (big) AddArtImage(AddChildRect("Plate", rt, {0, 0}, {size * 1.12f, size * 1.12f}), Art("socket_back_big"), kClear);

  Button* press = AddArtButton(AddChildRect("Border", rt, {0, 0}, {size * 0.9f, size * 0.9f}), Art("socket_base"),
                               TalentUI::kLockedBorder, TalentUI::kLockedBorder, &socket->border);
  press->onClick.AddListener([socket] {
    if (socket->talentsTab) socket->talentsTab->SelectTalentUI(socket);
  });

  const Vector2 picture{size * 0.78f, size * 0.78f};
  socket->imageLocked = AddImage(AddChildRect("ImageLocked", rt, {0, 0}, picture), nullptr);
  socket->imageLocked->preserveAspect = true;
  Image* fill = AddImage(AddChildRect("ImageUnlocked", rt, {0, 0}, picture), nullptr);
  fill->preserveAspect = true;
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillOrigin = 2;  // from the top, clockwise
  fill->SetFillAmount(0);
  socket->imageUnlocked = fill;
  socket->fill = fill;

  RectTransform* hidden = AddChildRect("Hidden", rt, {0, 0}, {size * 0.86f, size * 0.86f});
  AddArtImage(hidden, Art("hidden"), kHiddenColor);
  socket->hiddenImg = hidden->gameObject();

  socket->frame = AddArtImage(AddChildRect("Frame", rt, {0, 0}, {size, size}),
                              Art(big ? "socket_frame_big" : "socket_frame"), kClear, TalentUI::kLockedFrame);

  const float corner = size * (big ? 0.3f : 0.34f);
  const float mark = big ? 72 : 58;
  RectTransform* check = AddChildRect("Checkmark", rt, {corner, -corner}, {mark, mark});
  AddArtImage(check, Art("checkmark"), kCheckColor);
  socket->unlockedCheckmark = check->gameObject();

  RectTransform* badge = AddChildRect("Badge", rt, {corner, corner}, {mark * 0.8f, mark * 0.8f});
  AddArtImage(badge, "menu/badge", kBadgeColor);
  badge->gameObject()->SetActive(false);
  socket->notification = rt->gameObject()->AddComponent<NotificationContainer>();
  socket->notification->notificationObj = badge->gameObject();

  RectTransform* pill = AddChildRect("Price", rt, {0, -size * 0.5f - 14}, {big ? 170.0f : 150.0f, 54});
  AddArtImage(pill, Art("price_pill"), kPillColor);
  socket->priceText = AddLabel("Text", pill, {0, 1}, {150, 50}, "", big ? 36 : 32, Color::white());
  socket->pricePill = pill->gameObject();

  RectTransform* sparks = AddChildRect("UnlockParticles", rt, {0, 0}, {size, size});
  auto* lines = sparks->gameObject()->AddComponent<ActionLines>();
  lines->lineCount = big ? 16 : 12;
  lines->innerRadius = size * 0.5f;
  lines->outerRadius = size * (big ? 1.15f : 1.05f);
  lines->duration = 0.6f;
  lines->lineSize = {big ? 12.0f : 9.0f, size * 0.28f};
  lines->color = kSparkColor;
  socket->unlockParticles = lines;
  return socket;
}

// The two lines inside the scroll content; returns the content height they need.
float BuildLines(RectTransform* content, TalentsTab* tab, int smallCount, int bigCount) {
  RectTransform* small = AddStretchedRect("SmallTalents", content);
  RectTransform* big = AddStretchedRect("BigTalents", content);
  tab->smallTalentsParent = small;
  tab->bigTalentsParent = big;
  float top = 0;
  for (int n = 0; n < smallCount; ++n) {
    std::vector<Image*> dots;
    if (n > 0) AddConnector(small, SmallPlace(n - 1), kSmallSize * 0.5f, SmallPlace(n), kSmallSize * 0.5f, 22, dots);
    TalentUI* socket = AddSocket("SmallTalent" + std::to_string(n), small, SmallPlace(n), false, tab);
    socket->trailDots = std::move(dots);
    top = std::max(top, SmallPlace(n).y + kSmallSize * 0.5f);
  }
  for (int k = 0; k < bigCount; ++k) {
    std::vector<Image*> dots;
    if (k > 0) AddConnector(big, BigPlace(k - 1), kBigSize * 0.5f, BigPlace(k), kBigSize * 0.5f, 30, dots);
    TalentUI* socket = AddSocket("BigTalent" + std::to_string(k), big, BigPlace(k), true, tab);
    socket->trailDots = std::move(dots);
    top = std::max(top, BigPlace(k).y + kBigSize * 0.5f);
  }
  return top + kTopMargin;
}

void BuildPopup(RectTransform* root, TalentsTab* tab) {
  RectTransform* layer = AddStretchedRect("PopupLayer", root);
  GameObject* go = GameObject::CreateWith<RectTransform>("Popup", layer);
  auto* popup = static_cast<RectTransform*>(go->transform());
  popup->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  popup->SetPivot({0.5f, 0});
  popup->SetSizeDelta(kPopupSize);
  tab->popup = go;
  tab->popupRect = popup;

  RectTransform* panel = AddChildRect("Panel", popup, {0, kPanelOffset}, kPanelSize);
  tab->popupPanel = panel;
  // The panel takes presses, so a press on it does not reach the list under it.
  AddArtImage(panel, Art("popup"), kPanelColor)->raycastTarget = true;
  RectTransform* arrow = AddChildRect("Arrow", popup, {0, kArrowOffset}, kArrowSize);
  AddArtImage(arrow, Art("popup_arrow"), kClear);
  tab->popupArrow = arrow;

  tab->popupTitle = AddLabel("Title", panel, {0, 112}, {600, 70}, "", 46, kTitleColor);
  tab->popupText = AddLabel("Description", panel, {0, 24}, {560, 112}, "", 34, kCream);

  RectTransform* buy = AddChildRect("UpgradeButton", panel, {0, -112}, {320, 102});
  tab->popupUpgradeButton = AddArtButton(buy, "endscreen/button_continue", kBuyColor);
  tab->popupUpgradeButton->onClick.AddListener([tab] { tab->UpgradeTalent(); });
  tab->upgradeCostText = AddLabel("Cost", buy, {0, 5}, {290, 80}, "", 50, Color::white());

  RectTransform* bought = AddChildRect("UnlockedLabel", panel, {0, -112}, {300, 90});
  AddArtImage(bought, Art("bought_label"), kPillColor);
  AddArtImage(AddChildRect("Check", bought, {-100, 0}, {58, 58}), Art("checkmark"), kCheckColor);
  AddLabel("Text", bought, {30, 2}, {210, 70}, "Unlocked", 38, kCheckColor)->wrapping = false;
  tab->popupUnlockedLabel = bought->gameObject();

  RectTransform* locked = AddChildRect("LockedLabel", panel, {0, -112}, {300, 90});
  AddArtImage(locked, Art("locked_label"), kPillColor);
  AddArtImage(AddChildRect("Lock", locked, {-100, 2}, {64, 64}), Art("hidden"), kHiddenColor);
  AddLabel("Text", locked, {30, 2}, {210, 70}, "Locked", 38, kLockedText)->wrapping = false;
  tab->popupLockedLabel = locked->gameObject();

  go->SetActive(false);
}

}  // namespace

TalentsTab* BuildTalentsPage(RectTransform* page, RectTransform*) {
  if (!page) return nullptr;
  // The sockets, one per entry of each line.
  std::vector<const TalentData*> smallLine, bigLine;
  if (TalentsManager* talents = TalentsManager::Instance()) {
    smallLine = talents->smallTalents;
    bigLine = talents->bigTalents;
  } else {
    smallLine = ContentDatabase::Instance().smallTalents;
    bigLine = ContentDatabase::Instance().bigTalents;
  }

  // Wired while inactive: the tab collects its sockets and fills them when it wakes.
  RectTransform* root = AddStretchedRect("TalentsTab", page);
  root->gameObject()->SetActive(false);
  auto* tab = root->gameObject()->AddComponent<TalentsTab>();
  tab->upgradeTalentSFX = battle::PlayableClip(ClipRef{"reward_item"});

  RectTransform* title = AddChildRect("Title", root, kTitle, kTitleSize);
  AddArtImage(title, "cardscreen/title_ribbon", kRibbonColor);
  AddLabel("Text", title, {0, 11}, {420, 100}, "Talents", 66, Color::white());
  RectTransform* progress = AddChildRect("Progress", root, kProgress, {170, 64});
  AddArtImage(progress, Art("price_pill"), kPillColor);
  tab->progressText = AddLabel("Text", progress, {0, 1}, {160, 56}, "", 34, kCream);

  RectTransform* scroll = AddChildRect("Scroll", root, kScroll, kScrollSize);
  // Empty places of the list take the drag, and a tap there closes the pop-up.
  Image* catcher = AddImage(scroll, Sprite::White(), kClear);
  catcher->raycastTarget = true;
  auto* background = scroll->gameObject()->AddComponent<Button>();
  background->targetGraphic = Ref<Graphic>(catcher);
  background->onClick.AddListener([tab] { tab->HidePopup(); });
  scroll->gameObject()->AddComponent<ButtonClickIgnore>();
  auto* scrollRect = scroll->gameObject()->AddComponent<ScrollRect>();
  scrollRect->vertical = true;
  scrollRect->horizontal = false;
  tab->scrollRect = scrollRect;

  GameObject* contentObject = GameObject::CreateWith<RectTransform>("Content", scroll);
  auto* content = static_cast<RectTransform*>(contentObject->transform());
  const float height = BuildLines(content, tab, static_cast<int>(smallLine.size()), static_cast<int>(bigLine.size()));
  // Anchored at the top like any list; the path starts at the content's bottom.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetAnchoredPosition({0, 0});
  content->SetSizeDelta({0, std::max(height, kScrollSize.y)});
  scrollRect->content = content;

  BuildPopup(root, tab);
  root->gameObject()->SetActive(true);
  return tab;
}

}  // namespace wardkeep
