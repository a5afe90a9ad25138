/*
 * Builds the console's object tree in code and wires its parts together with raw pointers and
 * button listeners. BuildConsoleWindow adds the Console component first, because the filter
 * buttons, the command line and the banner keep a pointer to it, and returns it at the end. Sizes
 * and positions are worked out once from the window's rect, while parts made with Stretched follow
 * their parent through anchors. Log rows are not created here: the console receives a Prefab whose
 * factory builds one on demand. The trace overlay goes inside the window, the error banner on the
 * debugger's canvas.
 */
#include "devtools/console/console_prefab.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/asset_ref.h"
#include "devtools/console/console.h"
#include "devtools/console/error_notification.h"
#include "devtools/console/log_element.h"
#include "devtools/console/switch_log_visibility.h"
#include "devtools/console/trace_log.h"
#include "devtools/panels/velmo_debugger.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/text_anchor.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using platform::Color;
using platform::RectTransform;
using platform::Vector2;

constexpr float kBarHeight = 84;  // the filter bar and the command line
constexpr float kGap = 10;
constexpr float kRowFontSize = 26;
const Color kTextColor{0.9f, 0.91f, 0.93f, 1};
const Color kDimTextColor{0.55f, 0.57f, 0.6f, 1};
const Color kInputColor{0.06f, 0.07f, 0.08f, 1};
const Color kButtonColor{0.27f, 0.27f, 0.27f, 1};
const Color kTracePanelColor{0.12f, 0.13f, 0.15f, 1};

std::string Art(const char* name) { return std::string("devtools/console/") + name; }

// Anchors a new rect to its parent's corners, so it resizes with the parent. The offsets are
// insets from the lower left and upper right corners, which makes right and top insets negative:
// {24, 24} with {-24, -88} leaves 24 at the left, bottom and right and 88 at the top.
RectTransform* Stretched(const char* name, platform::Transform* parent, Vector2 offsetMin, Vector2 offsetMax) {
  platform::GameObject* go = platform::GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetOffsetMin(offsetMin);
  rt->SetOffsetMax(offsetMax);
  return rt;
}

platform::Text* Label(RectTransform* rt, const std::string& value, float size, Color color,
                      platform::TextAnchor alignment) {
  platform::Text* text = AddText(rt, value, size, color);
  text->alignment = alignment;
  return text;
}

// One row: stripe (the button face that opens the trace), icon on the left, wrapped text.
platform::Prefab RowPrefab(float rowWidth) {
  // Loaded once per prefab and shared by its rows. A null sprite is tolerated:
  // LogElement::InitializeLog then shows the type's tint instead.
  auto logIcon = SpriteRef{Art("log")}.LoadForDrawing();
  auto warningIcon = SpriteRef{Art("warning")}.LoadForDrawing();
  auto errorIcon = SpriteRef{Art("error")}.LoadForDrawing();
  // Captures by value, since the factory runs after this function has returned.
  return platform::Prefab("LogElement", [=](platform::Transform* parent) {
    platform::GameObject* go = platform::GameObject::CreateWith<RectTransform>("LogElement", parent);
    auto* row = static_cast<RectTransform*>(go->transform());
    row->SetSizeDelta({rowWidth, Velmo::LogElement::kMinHeight});
    auto* element = go->AddComponent<Velmo::LogElement>();
    element->layoutElement = go->AddComponent<platform::LayoutElement>();
    // Only the starting height: InitializeLog raises it for long messages. Text 60 high gives 60 +
    // 2 * 16 = 92, while text up to 32 high stays at 64.
    element->layoutElement->preferredHeight = Velmo::LogElement::kMinHeight;
    element->background = AddImage(row, nullptr, Velmo::LogElement::kPlainColor);
    // The row's button needs a pointer target, and kPlainColor is fully transparent, so the flag
    // is set explicitly.
    element->background->raycastTarget = true;
    go->AddComponent<platform::Button>()->onClick.AddListener([element] { element->ShowTrace(); });

    RectTransform* icon = AddChildRect("Icon", row, {-rowWidth / 2 + 36, 0}, {40, 40});
    element->image = AddImage(icon, nullptr, Velmo::LogElement::kLogTint);
    element->logSprite = logIcon;
    element->warningSprite = warningIcon;
    element->errorSprite = errorIcon;

    // The left inset clears the icon, which is centred 36 from the row's left edge and 40 wide. It
    // spans 16 to 56, so text starting at 72 leaves a gap of 16.
    RectTransform* textRect =
        Stretched("Text", row, {72, Velmo::LogElement::kPadding}, {-16, -Velmo::LogElement::kPadding});
    element->text = Label(textRect, "", kRowFontSize, kTextColor, platform::TextAnchor::MiddleLeft);
    // InitializeLog derives the row height from the text's preferred height, which grows with the
    // message only if lines wrap.
    element->text->wrapping = true;
    return go;
  });
}

// Builds one filter button; `index` is the filter number that each click passes on to
// SwitchLogVisibility::Switch. The canvas group sits on the button's root, so switching the filter
// off fades face, icon and label together.
void FilterButton(Velmo::Console* console, RectTransform* bar, int index, const char* label, const char* icon,
                  Color iconTint, float x, float width) {
  RectTransform* rt = AddChildRect(label, bar, {x, 0}, {width, kBarHeight - 12});
  auto* group = rt->gameObject()->AddComponent<platform::CanvasGroup>();
  auto* filter = rt->gameObject()->AddComponent<Velmo::SwitchLogVisibility>();
  platform::Image* face = nullptr;
  // The face comes back through the last argument because Switch recolours it later.
  platform::Button* button = AddArtButton(rt, Art("filter_button"), filter->activeColor, Color::white(), &face);
  face->SetColor(filter->activeColor);
  filter->console = console;
  filter->group = group;
  filter->face = face;
  // With a width of 240 the icon spans -100 to -60 from the centre and the label, 160 wide and
  // shifted by 24, spans -56 to 104, so the two do not overlap.
  AddArtImage(AddChildRect("Icon", rt, {-width / 2 + 40, 0}, {40, 40}), Art(icon), iconTint);
  Label(AddChildRect("Label", rt, {24, 0}, {width - 80, kBarHeight - 12}), label, 28, kTextColor,
        platform::TextAnchor::MiddleCenter);
  button->onClick.AddListener([filter, index] { filter->Switch(index); });
}

// Builds the overlay in its closed state: backdrop alpha 0, panel scale 0 and the object inactive.
// HideTraceLog ends in the same state, so the first opening runs like later ones.
Velmo::TraceLog* BuildTraceOverlay(RectTransform* window, float width, float height) {
  RectTransform* overlay = Stretched("TraceLog", window, {0, 0}, {0, 0});
  auto* trace = overlay->gameObject()->AddComponent<Velmo::TraceLog>();

  // A sibling of the panel, not its parent, so the fade of its canvas group leaves the panel
  // opaque. It is created first to lie behind the panel. The image is solid black; the group's
  // alpha alone sets how dark the dimming gets.
  RectTransform* backdrop = Stretched("Background", overlay, {0, 0}, {0, 0});
  AddImage(backdrop, nullptr, {0, 0, 0, 1})->raycastTarget = true;
  trace->background = backdrop->gameObject()->AddComponent<platform::CanvasGroup>();
  trace->background->alpha = 0;
  backdrop->gameObject()->AddComponent<platform::Button>()->onClick.AddListener([trace] { trace->HideTraceLog(); });

  const Vector2 panelSize{width - 60, height - 120};
  RectTransform* panel = AddChildRect("Panel", overlay, {0, 0}, panelSize);
  // The panel takes the pointer itself, otherwise a click on it would reach the backdrop's button
  // and close the overlay.
  AddArtImage(panel, Art("trace_panel"), kTracePanelColor)->raycastTarget = true;
  panel->SetLocalScale({0, 0, 1});
  trace->main = panel;

  // For a panel 980 wide the title spans -450 to 370 from the centre and the close button 405 to
  // 475, so a long title stays clear of the button.
  Label(AddChildRect("Title", panel, {-40, panelSize.y / 2 - 44}, {panelSize.x - 160, 60}), "Stack trace", 32,
        kDimTextColor, platform::TextAnchor::MiddleLeft);
  RectTransform* close = AddChildRect("Close", panel, {panelSize.x / 2 - 50, panelSize.y / 2 - 44}, {70, 70});
  AddArtButton(close, Art("close_button"), kButtonColor, kButtonColor)->onClick.AddListener([trace] {
    trace->HideTraceLog();
  });
  Label(AddStretchedRect("Label", close), "X", 34, kTextColor, platform::TextAnchor::MiddleCenter);

  // The top inset of 88 starts the list below the header: the close button is centred 44 from the
  // top and 70 high, so it ends at 79.
  RectTransform* view = Stretched("Scroll", panel, {24, 24}, {-24, -88});
  platform::ScrollRect* scroll = nullptr;
  RectTransform* content = AddVerticalList(view, 8, 8, 0, &scroll);
  platform::GameObject* textObject = platform::GameObject::CreateWith<RectTransform>("Trace", content);
  auto* textRect = static_cast<RectTransform*>(textObject->transform());
  textRect->SetSizeDelta({panelSize.x - 60, 100});
  trace->text = textObject->AddComponent<platform::Text>();
  trace->text->fontSize = 26;
  trace->text->SetColor(kTextColor);
  trace->text->raycastTarget = false;
  trace->text->wrapping = true;
  // Kept so that ShowTraceLog can scroll a new trace back to its top.
  trace->scrollRect = scroll;

  // ShowTraceLog reads this flag to decide whether to animate from zero.
  overlay->gameObject()->SetActive(false);
  return trace;
}

// The banner under the top edge of the panel's canvas that leads to the console.
void BuildErrorNotification(Velmo::Console* console, platform::RectTransform* window) {
  Velmo::VelmoDebugger* debugger = window->gameObject()->GetComponentInParent<Velmo::VelmoDebugger>(true);
  // With no debugger above the window, or none with a canvas, there is no banner and both
  // errorNotification pointers keep their value.
  if (!debugger || !debugger->canvas) return;
  RectTransform* root = debugger->canvas->rectTransform();
  platform::GameObject* go = platform::GameObject::CreateWith<RectTransform>("ErrorNotification", root);
  auto* container = static_cast<RectTransform*>(go->transform());
  container->SetPlacement({0.1f, 1}, {0.9f, 1}, {0, 0}, {0, 96});
  // With the pivot on the top edge, moving the banner up by its own height puts its lower edge on
  // the canvas's top edge, which is the resting place HiddenY gives.
  container->SetPivot({0.5f, 1});
  auto* notification = go->AddComponent<Velmo::ErrorNotification>();
  notification->container = container;
  notification->velmoDebugger = debugger;
  AddArtButton(container, Art("trace_panel"), kTracePanelColor)->onClick.AddListener([notification] {
    notification->ClickError();
  });
  // Reads the container's width, so it has to come after SetPlacement.
  AddArtImage(AddChildRect("Icon", container, {-container->rect().width / 2 + 50, 0}, {48, 48}), Art("error"),
              Velmo::LogElement::kErrorTint);
  notification->text =
      Label(Stretched("Text", container, {96, 8}, {-16, -8}), "", 28, kTextColor, platform::TextAnchor::MiddleLeft);
  // Needs `container` and `velmoDebugger` set, as it skips placing or subscribing without them.
  // Its own guards make a repeated call harmless.
  notification->OnEnable();  // placed out of view now, even before the first frame
  debugger->errorNotification = notification;
  console->errorNotification = notification;
}

}  // namespace

Velmo::Console* BuildConsoleWindow(platform::RectTransform* window) {
  const platform::Rect area = window->rect();
  // Each dimension falls back separately when the rect has no size yet; the offsets below would
  // otherwise collapse or turn negative.
  const float width = area.width > 0 ? area.width : 1040;
  const float height = area.height > 0 ? area.height : 1110;
  auto* console = window->gameObject()->AddComponent<Velmo::Console>();

  // Filter bar: logs, warnings, errors, and the clear button on the right.
  RectTransform* bar = AddChildRect("Filters", window, {0, height / 2 - kBarHeight / 2}, {width, kBarHeight});
  const float filterWidth = 240;
  // The three arrays run in parallel, and the position is also the filter number, so their order
  // must match Console::FilterIndexOf: 0 logs, 1 warnings, others errors.
  const char* labels[] = {"Logs", "Warnings", "Errors"};
  const char* icons[] = {"log", "warning", "error"};
  const Color tints[] = {Velmo::LogElement::kLogTint, Velmo::LogElement::kWarningTint, Velmo::LogElement::kErrorTint};
  // At a width of 1040 the buttons are centred at -400, -150 and 100. The last ends at 220, well
  // before the clear button, which starts at 340.
  for (int i = 0; i < 3; ++i)
    FilterButton(console, bar, i, labels[i], icons[i], tints[i],
                 -width / 2 + filterWidth / 2 + i * (filterWidth + kGap), filterWidth);
  RectTransform* clear = AddChildRect("Clear", bar, {width / 2 - 90, 0}, {180, kBarHeight - 12});
  AddArtButton(clear, Art("filter_button"), kButtonColor, kButtonColor)->onClick.AddListener([console] {
    console->CleanAllLogs();
  });
  Label(AddStretchedRect("Label", clear), "Clear", 28, kTextColor, platform::TextAnchor::MiddleCenter);

  // The rows, between the bar and the command line.
  const float listHeight = height - 2 * (kBarHeight + kGap);
  RectTransform* list = AddChildRect("Log", window, {0, 0}, {width, listHeight});
  AddImage(list, nullptr, {0.05f, 0.055f, 0.065f, 1});
  platform::ScrollRect* scroll = nullptr;
  // Receives the list's content rect, as AddVerticalList returns it; the scroll rect comes back
  // through the last argument.
  console->viewport = AddVerticalList(list, 0, 0, 0, &scroll);
  console->scrollRect = scroll;
  console->logElementObj = RowPrefab(width);

  // The command line: Return submits, as does the run button.
  const float runWidth = 170;
  // Shares the bottom strip with the run button. At a width of 1040 the field is 860 wide and
  // spans -520 to 340, and the button spans 350 to 520, which leaves kGap between them.
  RectTransform* inputRect = AddChildRect("CommandLine", window, {-(runWidth + kGap) / 2, -height / 2 + kBarHeight / 2},
                                          {width - runWidth - kGap, kBarHeight - 8});
  AddArtImage(inputRect, Art("command_line"), kInputColor)->raycastTarget = true;
  auto* field = inputRect->gameObject()->AddComponent<platform::InputField>();
  field->textComponent =
      Label(Stretched("Text", inputRect, {64, 0}, {-20, 0}), "", 30, kTextColor, platform::TextAnchor::MiddleLeft);
  // Uses the same insets as the typed text, so the hint sits where typing begins.
  field->placeholder = Label(Stretched("Placeholder", inputRect, {64, 0}, {-20, 0}), "Type a command (ls lists them)",
                             30, kDimTextColor, platform::TextAnchor::MiddleLeft);
  // Ignores the submitted string and passes the field itself, so Return and the run button go
  // through the same call.
  field->onSubmit.Subscribe([console, field](const std::string&) { console->SendCommand(*field); });
  RectTransform* run =
      AddChildRect("Run", window, {width / 2 - runWidth / 2, -height / 2 + kBarHeight / 2}, {runWidth, kBarHeight - 8});
  AddArtButton(run, Art("filter_button"), kButtonColor, kButtonColor)->onClick.AddListener([console, field] {
    console->SendCommand(*field);
  });
  Label(AddStretchedRect("Label", run), "Run", 30, kTextColor, platform::TextAnchor::MiddleCenter);

  // Last, so that it draws over everything else of the window.
  console->traceLog = BuildTraceOverlay(window, width, height);
  BuildErrorNotification(console, window);
  return console;
}

}  // namespace wardkeep
