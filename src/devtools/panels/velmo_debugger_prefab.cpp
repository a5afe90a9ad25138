/*
 * Builds the debug panel in code: a sorted canvas with an opener button, a container with three
 * tabs and a window for each tab, plus the row templates given to the Actions and Watch windows.
 * BuildVelmoDebugger adds the debugger component first, fills its fields while the pieces are
 * made, and calls Initialize last, when those fields are set. Tabs and windows are tied by index
 * alone: the button made for index i calls SetActiveWindow(i), so tab names and windows must keep
 * the same order. The click handlers hold raw pointers to components in the same canvas hierarchy.
 */
#include "devtools/panels/velmo_debugger_prefab.h"

#include <string>

#include "content/asset_ref.h"
#include "devtools/console/console.h"
#include "devtools/console/console_prefab.h"
#include "devtools/panels/actions.h"
#include "devtools/panels/actions_function.h"
#include "devtools/panels/actions_variable.h"
#include "devtools/panels/boolean_ui.h"
#include "devtools/panels/debugging_variable.h"
#include "devtools/panels/debugging_variables.h"
#include "devtools/panels/vector2_ui.h"
#include "devtools/panels/vector3_ui.h"
#include "devtools/panels/velmo_debugger.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_anchor.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using platform::Color;
using platform::RectTransform;
using platform::Vector2;

constexpr float kPanelHeight = 1240;  // of the 1920 reference; the game stays visible below
// The windows start this far below the container's top. A tab is 110 - 24 = 86 high and centred in
// the bar, which leaves 12 above and below it.
constexpr float kTabBarHeight = 110;
constexpr float kRowWidth = 1020, kRowHeight = 88;
const Color kPanelColor{0.09f, 0.1f, 0.12f, 0.96f};
const Color kRowLight{0.2f, 0.21f, 0.25f, 1};
const Color kTextColor{0.9f, 0.91f, 0.93f, 1};
const Color kInputColor{0.06f, 0.07f, 0.08f, 1};
const char* const kArt = "devtools/panel/";

// For example, Art("input") gives "devtools/panel/input".
std::string Art(const char* name) { return std::string(kArt) + name; }

// The height is set twice on purpose: the size delta shapes the rectangle itself, while
// preferredHeight is what a layout list reads when it stacks the rows.
RectTransform* RowRoot(const char* name, platform::Transform* parent) {
  platform::GameObject* go = platform::GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetSizeDelta({kRowWidth, kRowHeight});
  go->AddComponent<platform::LayoutElement>()->preferredHeight = kRowHeight;
  return rt;
}

// x is the offset of the label's middle from the row's middle, so a label at -270 with width 440
// runs from -490 to -50.
platform::Text* Label(RectTransform* row, const std::string& value, float x, float width) {
  RectTransform* rt = AddChildRect("Label", row, {x, 0}, {width, kRowHeight});
  platform::Text* text = AddText(rt, value, 34, kTextColor);
  text->alignment = platform::TextAnchor::MiddleLeft;
  return text;
}

// The text rectangle is 24 narrower than the field and centred in it, which keeps 12 free at
// either end. The background is a raycast target so that a press beside the text still hits the
// field.
platform::InputField* Input(const char* name, RectTransform* parent, Vector2 offset, Vector2 size) {
  RectTransform* rt = AddChildRect(name, parent, offset, size);
  AddArtImage(rt, Art("input"), kInputColor)->raycastTarget = true;
  auto* field = rt->gameObject()->AddComponent<platform::InputField>();
  RectTransform* textRect = AddChildRect("Text", rt, {0, 0}, {size.x - 24, size.y});
  field->textComponent = AddText(textRect, "", 32, kTextColor);
  field->textComponent->alignment = platform::TextAnchor::MiddleLeft;
  return field;
}

// The label starts empty and is reached through variable->text. Its width of 1020 - 40 = 980
// leaves 20 at each end of the row.
platform::GameObject* BuildWatchRow(platform::Transform* parent) {
  RectTransform* row = RowRoot("DebuggingVariable", parent);
  auto* variable = row->gameObject()->AddComponent<Velmo::DebuggingVariable>();
  variable->text = Label(row, "", 0, kRowWidth - 40);
  return row->gameObject();
}

// The dot is created at kOffX, so a new toggle shows the off position. The click handler can hold
// ui as a raw pointer because the button and the BooleanUI sit on the same object.
Velmo::BooleanUI* Toggle(RectTransform* parent, Vector2 offset) {
  RectTransform* rt = AddChildRect("Toggle", parent, offset, {120, 60});
  platform::Button* button = AddArtButton(rt, Art("toggle_track"), {0.05f, 0.05f, 0.06f, 1});
  auto* ui = rt->gameObject()->AddComponent<Velmo::BooleanUI>();
  RectTransform* dot = AddChildRect("Dot", rt, {Velmo::BooleanUI::kOffX, 0}, {48, 48});
  ui->dotPosition = dot;
  ui->dotColor = AddArtImage(dot, Art("toggle_dot"), Color::white());
  button->onClick.AddListener([ui] { ui->SwitchBool(); });
  return ui;
}

// Builds all the editors into the same right-hand part of the row: the text input and both vector
// groups run from 10 to 490, and the toggle from 360 to 480. Showing two of them together would
// draw one over the other.
platform::GameObject* BuildFieldRow(platform::Transform* parent) {
  RectTransform* row = RowRoot("ActionsVariable", parent);
  auto* variable = row->gameObject()->AddComponent<Velmo::ActionsVariable>();
  variable->background = AddArtImage(row, Art("row_light"), kRowLight);
  // Loaded beside the light art that the background starts with; the builder itself does not apply
  // it.
  variable->darkSprite = SpriteRef{Art("row_dark")}.LoadForDrawing();
  variable->text = Label(row, "", -270, 440);
  variable->inputField = Input("Input", row, {250, 0}, {480, 64});

  variable->booleanUI = Toggle(row, {420, 0});

  // Three fields 150 wide, 160 apart: they run from -235 to 235 with gaps of 10, inside the
  // group's 480.
  RectTransform* v3 = AddChildRect("Vector3", row, {250, 0}, {480, 64});
  variable->vector3UI = v3->gameObject()->AddComponent<Velmo::Vector3UI>();
  variable->vector3UI->x = Input("X", v3, {-160, 0}, {150, 64});
  variable->vector3UI->y = Input("Y", v3, {0, 0}, {150, 64});
  variable->vector3UI->z = Input("Z", v3, {160, 0}, {150, 64});

  // Two fields 230 wide at -120 and 120 cover the same -235 to 235 as the three above, again with
  // a gap of 10.
  RectTransform* v2 = AddChildRect("Vector2", row, {250, 0}, {480, 64});
  variable->vector2UI = v2->gameObject()->AddComponent<Velmo::Vector2UI>();
  variable->vector2UI->x = Input("X", v2, {-120, 0}, {230, 64});
  variable->vector2UI->y = Input("Y", v2, {120, 0}, {230, 64});
  return row->gameObject();
}

// The row itself is the button, so a press anywhere on it runs the command. AddArtButton hands
// back the image it draws through face, which becomes the function's background.
platform::GameObject* BuildFunctionRow(platform::Transform* parent) {
  RectTransform* row = RowRoot("ActionsFunction", parent);
  auto* function = row->gameObject()->AddComponent<Velmo::ActionsFunction>();
  platform::Image* face = nullptr;
  platform::Button* button = AddArtButton(row, Art("row_light"), kRowLight, Color::white(), &face);
  function->background = face;
  function->darkSprite = SpriteRef{Art("row_dark")}.LoadForDrawing();
  function->text = Label(row, "", 0, kRowWidth - 40);
  // Label has already set MiddleLeft, so this has to come after it.
  function->text->alignment = platform::TextAnchor::MiddleCenter;
  button->onClick.AddListener([function] { function->ExecuteCommand(); });
  return row->gameObject();
}

// A window's scrolling list under the tab bar; a caption first, so that the rows follow it.
RectTransform* WindowList(RectTransform* window, const char* caption) {
  RectTransform* content = AddVerticalList(window, 10, 20, 6);
  RectTransform* header = RowRoot("Caption", content);
  platform::Text* text = AddText(header, caption, 30, {0.6f, 0.62f, 0.66f, 1});
  text->alignment = platform::TextAnchor::MiddleLeft;
  return content;
}

}  // namespace

// The builders are handed over as functions and not called here. Each prefab name repeats the one
// its builder gives to RowRoot.
platform::Prefab DebuggingVariableRowPrefab() { return platform::Prefab("DebuggingVariable", BuildWatchRow); }
platform::Prefab ActionsVariableRowPrefab() { return platform::Prefab("ActionsVariable", BuildFieldRow); }
platform::Prefab ActionsFunctionRowPrefab() { return platform::Prefab("ActionsFunction", BuildFunctionRow); }

Velmo::VelmoDebugger* BuildVelmoDebugger() {
  // An existing panel is returned as it is, so a repeated call builds nothing and registers no
  // second set of handlers.
  if (Velmo::VelmoDebugger::instance) return Velmo::VelmoDebugger::instance;
  platform::Canvas* canvas = platform::Canvas::Create("VelmoDebugger", Velmo::VelmoDebugger::kSortingOrder);
  RectTransform* root = canvas->rectTransform();
  auto* debugger = canvas->gameObject()->AddComponent<Velmo::VelmoDebugger>();
  debugger->canvas = canvas;

  // Under the panel: the shown panel covers it.
  RectTransform* buttonRect = AddRect("ConsoleButton", root, {54, 54}, {84, 84});
  debugger->consoleButton = AddArtButton(buttonRect, Art("console_button"), {0.12f, 0.13f, 0.16f, 0.85f});
  // Opening through this button ends on window 0, the console, whichever tab was used last.
  debugger->consoleButton->onClick.AddListener([debugger] {
    debugger->ShowDebugger();
    debugger->SetActiveWindow(0);
  });

  platform::GameObject* containerObject = platform::GameObject::CreateWith<RectTransform>("Container", root);
  auto* container = static_cast<RectTransform*>(containerObject->transform());
  // Laid out at the reference width; the panel scales it down to a narrower screen.
  container->SetPlacement({0.5f, 1}, {0.5f, 1}, {0, 0}, {Velmo::VelmoDebugger::kDesignWidth, kPanelHeight});
  // With anchors and pivot at the top centre the container hangs from the top edge, and scaling it
  // down keeps that edge in place.
  container->SetPivot({0.5f, 1});
  // A raycast target, so that presses between the controls land on the panel and not on the
  // console button beneath it.
  AddArtImage(container, Art("panel_background"), kPanelColor)->raycastTarget = true;
  debugger->container = container;

  const char* tabNames[] = {"Console", "Actions", "Watch"};
  const float tabWidth = 300;
  for (int i = 0; i < 3; ++i) {
    // The tab centres fall at -360, -40 and 280, 20 apart edge to edge. The last tab ends at 430,
    // just short of the hide button, which starts at 480 - 43 = 437. Vertically the bar's middle
    // is 620 - 55 = 565 above the container's middle.
    RectTransform* tab =
        AddChildRect(tabNames[i], container, {-360.0f + i * (tabWidth + 20), kPanelHeight / 2 - kTabBarHeight / 2},
                     {tabWidth, kTabBarHeight - 24});
    platform::Image* face = nullptr;
    platform::Button* button = AddArtButton(tab, Art("tab"), Color::white(), Color::white(), &face);
    AddText(AddStretchedRect("Label", tab), tabNames[i], 36, {0.08f, 0.08f, 0.1f, 1}, true);
    // i is captured by value so that each handler keeps its own index; a reference would dangle
    // once the loop is over.
    button->onClick.AddListener([debugger, i] { debugger->SetActiveWindow(i); });
    debugger->windowsButtons.push_back(face);
  }
  RectTransform* close = AddChildRect("Hide", container, {480, kPanelHeight / 2 - kTabBarHeight / 2}, {86, 86});
  AddArtButton(close, Art("tab"), {0.3f, 0.3f, 0.33f, 1}, {0.5f, 0.5f, 0.5f, 1})->onClick.AddListener([debugger] {
    debugger->HideDebugger();
  });
  AddText(AddStretchedRect("Label", close), "^", 40, {0.08f, 0.08f, 0.1f, 1}, true);

  // Stretches a window over the container, less 20 at the sides and bottom and the tab bar at the
  // top: 1240 - 20 - 110 = 1110 high. It also appends the window to debugger->windows, so the
  // order of the calls below decides the indices, and they must follow tabNames.
  auto window = [&](const char* name) {
    platform::GameObject* go = platform::GameObject::CreateWith<RectTransform>(name, container);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({20, 20});
    rt->SetOffsetMax({-20, -kTabBarHeight});
    debugger->windows.push_back(go);
    return rt;
  };

  RectTransform* consoleWindow = window("ConsoleWindow");
  debugger->console = BuildConsoleWindow(consoleWindow);

  RectTransform* actionsWindow = window("ActionsWindow");
  auto* actions = actionsWindow->gameObject()->AddComponent<Velmo::Actions>();
  actions->generalPivot = WindowList(actionsWindow, "Functions and editable fields");
  actions->fieldRowTemplate = ActionsVariableRowPrefab();
  actions->functionRowTemplate = ActionsFunctionRowPrefab();
  debugger->action = actions;

  RectTransform* watchWindow = window("WatchWindow");
  auto* watch = watchWindow->gameObject()->AddComponent<Velmo::DebuggingVariables>();
  watch->spawnPivot = WindowList(watchWindow, "Watched values");
  watch->debuggingVariableObj = DebuggingVariableRowPrefab();
  debugger->debuggingVariables = watch;

  debugger->Initialize();
  return debugger;
}

}  // namespace wardkeep
